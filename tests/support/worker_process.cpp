// Starting a worker copy of the test program and reading its report lines,
// and the worker that holds rows of the store.
#include "tests/support/worker_process.h"

#include "platform/db/tbtable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <utility>

namespace tavro::test {

namespace {

// Carries a line-by-line talk between a test and copies of its own executable, each started with
// an environment variable that picks the worker's role and holds its arguments. The worker prints
// through say and reads commands from standard input, while the test writes commands and waits for
// the answering line. RowHolder drives holdRows this way: "locked" comes first, then one post or
// cancel for each held row, taken in the order the rows were named.
constexpr char rowHolderVariable[] = "TAVRO_ROW_HOLDER";

// Uses one table object per row, so each keeps its own edit open while the others are worked on.
// Returns 4 when the mode has not exactly four parts and 2 when a key is not found.
int holdRows(const std::string& mode)
{
    // "T:A;B:1;2,3;4:N" gives table T, index A;B, the two keys 1;2 and 3;4, and field N.
    const QStringList words = QString::fromStdString(mode).split(QLatin1Char(':'));
    if (words.size() != 4)
        return 4;
    const QString& index = words[1];
    const QString& field = words[3];
    // A single empty key makes the loop below run once for the table's first row.
    const QStringList keys
        = index.isEmpty() ? QStringList{QString()} : words[2].split(QLatin1Char(','));
    std::vector<std::unique_ptr<TtbTable>> held;
    for (const QString& key : keys) {
        auto row = std::make_unique<TtbTable>();
        row->setTableName(words[0]);
        if (!index.isEmpty())
            row->setIndexFieldNames(index);
        row->Open();
        if (index.isEmpty()) {
            row->First();
        } else {
            QVariantList values;
            for (const QString& value : key.split(QLatin1Char(';')))
                values << value;
            if (!row->FindKey(values))
                return 2;
        }
        row->Edit();
        held.push_back(std::move(row));
    }
    // Said only after the last Edit, so the test can rely on every row being held.
    say("locked");
    for (auto& row : held) {
        std::string line;
        // Input that ends, as when the test goes away, ends the worker instead of leaving it
        // waiting.
        if (!std::getline(std::cin, line))
            break;
        if (line == "post") {
            if (!field.isEmpty()) {
                TField& number = row->FieldByName(field);
                number.setAsFloat(number.AsFloat() + 1);
            }
            row->Post();
            say("posted");
        } else if (line == "cancel") {
            row->Cancel();
            say("cancelled");
        } else {
            break;
        }
    }
    return 0;
}

[[maybe_unused]] const bool rowHolder = runAsGuardedWorkerWhenAsked(rowHolderVariable, holdRows);

} // namespace

bool runAsGuardedWorkerWhenAsked(const char* variable,
                                 std::function<int(const std::string&)> worker)
{
    // Status 3 stays apart from the 2 and 4 that holdRows returns.
    return runAsWorkerWhenAsked(variable, [worker = std::move(worker)](const std::string& mode) {
        try {
            return worker(mode);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "worker: %s\n", e.what());
            return 3;
        }
    });
}

void say(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered, so without the flush the test would wait for a line still held
    // here.
    std::fflush(stdout);
}

bool heard(const char* command)
{
    std::string line;
    return std::getline(std::cin, line) && line == command;
}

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
    // Waiting in slices of 200 ms lets an ended process be noticed early. The second canReadLine
    // keeps a last line that arrived just before the end. A different line is consumed and gives
    // false at once.
    while (timer.elapsed() < 20000) {
        if (process.canReadLine())
            return process.readLine().trimmed() == line;
        process.waitForReadyRead(200);
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            return false;
    }
    return false;
}

std::optional<std::vector<QStringList>> runWorkers(const char* variable, const QStringList& modes,
                                                   int timeoutMs, bool together)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QString& mode : modes)
        workers.push_back(startWorker(variable, mode));
    // Two passes are needed: no worker may get "go" before the last one is ready.
    if (together) {
        for (auto& worker : workers) {
            if (!waitForLine(*worker, "ready")) {
                ADD_FAILURE() << "a worker did not get ready: "
                              << worker->readAllStandardError().constData();
                return std::nullopt;
            }
        }
        for (auto& worker : workers)
            worker->write("go\n");
    }
    std::vector<QStringList> lines;
    for (auto& worker : workers) {
        // The limit applies to each wait in turn, so three workers may take up to three times
        // timeoutMs.
        if (!worker->waitForFinished(timeoutMs)) {
            ADD_FAILURE() << "a worker did not end: " << worker->readAllStandardError().constData();
            return std::nullopt;
        }
        if (worker->exitCode() != 0) {
            ADD_FAILURE() << "a worker ended with " << worker->exitCode() << ": "
                          << worker->readAllStandardError().constData();
            return std::nullopt;
        }
        QStringList printed;
        // Blank lines are dropped, and "ready" was already consumed above, so neither reaches the
        // test.
        for (const QByteArray& line : worker->readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                printed << QString::fromLatin1(line.trimmed());
        }
        lines.push_back(printed);
    }
    return lines;
}

RowHolder::RowHolder(const QString& mode)
    : m_process(startWorker(rowHolderVariable, mode))
{}

bool RowHolder::locked()
{
    return waitForLine(*m_process, "locked");
}

bool RowHolder::post()
{
    m_process->write("post\n");
    return waitForLine(*m_process, "posted");
}

bool RowHolder::cancel()
{
    m_process->write("cancel\n");
    return waitForLine(*m_process, "cancelled");
}

bool RowHolder::ended()
{
    // waitForFinished gives false for a process that has already ended, so the state is looked at
    // first.
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(10000);
}

QByteArray RowHolder::errors()
{
    return m_process->readAllStandardError();
}

} // namespace tavro::test
