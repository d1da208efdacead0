// Test support for tests that run a second terminal process: the test program
// re-runs itself as a worker chosen by an environment variable, and the test
// reads the lines the worker reports.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::test {

// Makes this test program a worker when `variable` is set in its environment:
// `worker` runs with the variable's value once main has made the application
// and every static object of the program exists, in place of the tests, and
// what it returns is the program's exit status; its standard output is the
// worker's alone. Call it to initialise a namespace-scope constant. (Defined
// with the test programs' main.)
bool runAsWorkerWhenAsked(const char* variable, std::function<int(const std::string&)> worker);

// runAsWorkerWhenAsked for a worker that may throw: an exception ends it with
// status 3 and its message on standard error.
bool runAsGuardedWorkerWhenAsked(const char* variable,
                                 std::function<int(const std::string&)> worker);

// In a worker: prints `line` for the test at once.
void say(const std::string& line);

// In a worker: reads the next line the test sends; true when it is `command`.
bool heard(const char* command);

// Starts this test program again with `variable`=`mode` in its environment.
std::unique_ptr<QProcess> startWorker(const char* variable, const QString& mode);

// Waits (at most 20 s) for the worker's next line; true when it is `line`.
bool waitForLine(QProcess& process, const QByteArray& line);

// Starts one worker for each of `modes` at once and waits (at most `timeoutMs`
// each) until all have ended; the lines each printed, in the order of `modes`.
// Told `together`, each first says "ready" and none goes on until all are
// ready and sent "go". A worker that does not start, get ready or end, or ends
// with another status than 0, fails the test and gives no lines.
std::optional<std::vector<QStringList>> runWorkers(const char* variable, const QStringList& modes,
                                                   int timeoutMs, bool together = false);

// Another terminal process holding rows of the store the test made, until the
// test lets each go. `mode` is "TABLE:INDEX:ROWS:FIELD": ROWS are the keys of
// the rows to hold, rows separated by ',' and the values of a row by ';' in
// the order of INDEX's fields; an empty INDEX holds the table's first row.
// When FIELD is named, a post adds one to it first, as a terminal taking a
// number does.
class RowHolder
{
public:
    explicit RowHolder(const QString& mode);

    // True once it holds every row; otherwise errors() says why.
    bool locked();
    // Posts the next row it holds; true once it is posted.
    bool post();
    // Lets the next row it holds go unchanged; true once it is.
    bool cancel();
    // True once it has ended (it ends after its last row).
    bool ended();
    QByteArray errors();
    QProcess& process() { return *m_process; }

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace tavro::test
