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
    // As tall as the screen allows (room kept for a title bar), so a page window
    // can show a whole page of the sale screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        MainForm->move(free.topLeft() + QPoint(8, 8));
        MainForm->resize(MainForm->width(), qMax(MainForm->height(), free.height() - 48));
    }
    Application->Run();
    Application->DestroyForms();
    return 0;
}
