// Running the real terminal in a worker copy of the test program.
#include "tests/support/terminal/terminal_worker.h"

#include "terminal/startup.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/recording_spooler.h"

#include <QtGlobal>

#include <cstdio>
#include <exception>

namespace tavro::test {

// Starts the real terminal in this process against a scripted modal host and turns each way the
// run can go wrong into its own exit status. Forms the host does not expect are only counted by
// the reporter, so the run goes on. They decide the status last, after a refused sign-on, the
// status of the work or an exception.
int refused(const ScriptedModalHost& host)
{
    std::fprintf(stderr, "worker: %s\n", qPrintable(host.transcript().join('\n')));
    return 2;
}

int runTerminalWorker(const char* programVariable,
                      const std::function<int(ScriptedModalHost&)>& work)
{
    int failures = 0;
    ScriptedModalHost host;
    host.setReporter([&failures](const QString& failure) {
        ++failures;
        std::fprintf(stderr, "worker: %s\n", qPrintable(failure));
    });
    host.answerAlways(QStringLiteral("TwMessageOk"), mrOk);
    RecordingSpooler spooler;
    tavro::terminal::setProgramFileName(qEnvironmentVariable(programVariable));
    try {
        tavro::terminal::runStartup();
        if (!Form1->ValidOperator(QStringLiteral("11")))
            return refused(host);
        // Leaving here skips endRun, and failures counted so far no longer change the status.
        if (const int status = work(host))
            return status;
        std::fflush(stdout);
        tavro::terminal::endRun();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker: %s\n", e.what());
        return 5;
    }
    return failures == 0 ? 0 : 6;
}

} // namespace tavro::test
