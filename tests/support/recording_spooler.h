// Test support: a spooler that records raw jobs instead of printing them. It puts
// itself in place as the current spooler for its lifetime and can be told that a
// destination does not exist or that jobs fail.
#pragma once

#include "platform/os/spooler.h"

#include <QList>
#include <QSet>

namespace tavro::test {

struct PrintJob
{
    QString destination; // as passed; empty for the default destination
    QString documentName;
    QByteArray data;
};

class RecordingSpooler : public tavro::os::Spooler
{
public:
    RecordingSpooler();
    ~RecordingSpooler() override;
    RecordingSpooler(const RecordingSpooler&) = delete;
    RecordingSpooler& operator=(const RecordingSpooler&) = delete;

    // Every destination exists unless marked missing.
    void markMissing(const QString& destination);
    // What an empty destination means; empty: there is no default printer.
    void setDefaultDestination(const QString& destination);
    // The first okJobs jobs from now on succeed, every later one throws
    // EPrinterError with message and is not recorded.
    void failJobsWith(const QString& message, int okJobs = 0);
    void stopFailing();

    const QList<PrintJob>& jobs() const { return m_jobs; }
    // The data of every job in order, joined; handy when the split does not matter.
    QByteArray allData() const;
    void clear() { m_jobs.clear(); }

    bool destinationExists(const QString& name) override;
    QString defaultDestination() override;
    void printRaw(const QString& destination, const QString& documentName,
                  const QByteArray& data) override;

private:
    tavro::os::Spooler* m_previous;
    QSet<QString> m_missing;
    QString m_default = QStringLiteral("receipt");
    QString m_failure;
    int m_okJobsLeft = -1; // -1: no failure armed
    QList<PrintJob> m_jobs;
};

} // namespace tavro::test
