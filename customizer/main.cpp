// Panelwright's program block: the application, the main window and the about
// box, then the message loop. Part of the page customizer (customizer/).
#include "customizer/About.h"
#include "customizer/Main.h"
#include "platform/vcl/application.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application->Initialize();
    Application->setTitle(QStringLiteral("Panelwright"));
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutBox);
    // At the screen's left, so the inspector and align palette fit beside it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        MainForm->move(screen->availableGeometry().topLeft() + QPoint(8, 8));
    Application->Run();
    Application->DestroyForms();
    return 0;
}
