// Test support for tests that run a second terminal process: the test program
// re-runs itself as a worker chosen by an environment variable, and the test
// reads the lines the worker reports.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace tavro::test {

// Makes this test program a worker when `variable` is set in its environment:
// `worker` runs with the variable's value once main has made the application
// and every static object of the program exists, in place of the tests, and
// what it returns is the program's exit status; its standard output is the
// worker's alone. Call it to initialise a namespace-scope constant. (Defined
// with the test programs' main.)
bool runAsWorkerWhenAsked(const char* variable, std::function<int(const std::string&)> worker);

// Starts this test program again with `variable`=`mode` in its environment.
std::unique_ptr<QProcess> startWorker(const char* variable, const QString& mode);

// Waits (at most 20 s) for the worker's next line; true when it is `line`.
bool waitForLine(QProcess& process, const QByteArray& line);

} // namespace tavro::test
