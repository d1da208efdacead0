// Test support for tests that run a second terminal process: the test program
// re-runs itself as a worker chosen by an environment variable, and the test
// reads the lines the worker reports.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

namespace tavro::test {

// Starts this test program again with `variable`=`mode` in its environment.
std::unique_ptr<QProcess> startWorker(const char* variable, const QString& mode);

// Waits (at most 20 s) for the worker's next line; true when it is `line`.
bool waitForLine(QProcess& process, const QByteArray& line);

} // namespace tavro::test
