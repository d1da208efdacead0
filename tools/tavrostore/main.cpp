// tavrostore: creates store databases and the demo store. The program block of
// the store tool; the work is in command_line.cpp.
#include "tools/tavrostore/command_line.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tavro::storetool::runStoreTool(app.arguments().mid(1), out, err);
}
