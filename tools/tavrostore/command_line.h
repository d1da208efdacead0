// The tavrostore command line: parses the arguments, runs the store tool's
// operation and reports it. Part of the store tool; main.cpp only calls it.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace tavro::storetool {

constexpr int exitOk = 0;
constexpr int exitFailed = 1; // the operation was refused or failed; nothing overwritten
constexpr int exitUsage = 2;

// arguments without the program name.
int runStoreTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Where the demo data is read from when --data is not given: $TAVRO_DEMO_DIR,
// else the demo folder the tool was built from.
QString defaultDemoDataDir();

QString usageText();

} // namespace tavro::storetool
