// tillbrook, the register terminal: the program block. Terminal layer; the
// start-up itself is in startup.cpp.
#include "platform/vcl/application.h"
#include "terminal/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application->setTitle(QStringLiteral("Tillbrook"));
    return tavro::terminal::runTillbrook();
}
