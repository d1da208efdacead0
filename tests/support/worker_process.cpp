// Starting a worker copy of the test program and reading its report lines.
#include "tests/support/worker_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tavro::test {

std::unique_ptr<QProcess> startWorker(const char* variable, const QString& mode)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), mode);
    process->setProcessEnvironment(env);
    process->setProgram(QCoreApplication::applicationFilePath());
    process->start();
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

bool waitForLine(QProcess& process, const QByteArray& line)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (process.canReadLine())
            return process.readLine().trimmed() == line;
        process.waitForReadyRead(200);
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            return false;
    }
    return false;
}

} // namespace tavro::test
