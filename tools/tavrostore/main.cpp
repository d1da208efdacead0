// tavrostore: creates store databases and the demo store with its pages. The
// program block of the store tool; the work is in command_line.cpp and
// demo_pages.cpp.
#include "platform/rtl/exceptions.h"
#include "tools/tavrostore/command_line.h"
#include "tools/tavrostore/demo_pages.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // The demo pages are built from widgets; no screen is needed for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    const int result = tavro::storetool::runStoreTool(arguments, out, err);
    const QString storeDir = tavro::storetool::demoStoreDir(arguments);
    if (result != tavro::storetool::exitOk || storeDir.isEmpty())
        return result;
    const qsizetype data = arguments.indexOf(QStringLiteral("--data"));
    const QString dataDir
        = data > 0 ? arguments.value(data + 1) : tavro::storetool::defaultDemoDataDir();
    try {
        for (const QString& page : tavro::storetool::writeDemoPages(
                 storeDir, QDir(dataDir).filePath(QStringLiteral("pages"))))
            out << "Wrote the page " << QDir::toNativeSeparators(page) << ".\n";
    } catch (const Exception& error) {
        err << "tavrostore: " << error.Message() << '\n';
        return tavro::storetool::exitFailed;
    }
    return tavro::storetool::exitOk;
}
