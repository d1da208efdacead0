// Test support: the recording spooler.
#include "tests/support/recording_spooler.h"

#include "platform/os/printer_errors.h"

namespace tavro::test {

RecordingSpooler::RecordingSpooler()
    : m_previous(tavro::os::setSpooler(this))
{}

RecordingSpooler::~RecordingSpooler()
{
    tavro::os::setSpooler(m_previous);
}

void RecordingSpooler::markMissing(const QString& destination)
{
    m_missing.insert(destination);
}

void RecordingSpooler::setDefaultDestination(const QString& destination)
{
    m_default = destination;
}

void RecordingSpooler::failJobsWith(const QString& message, int okJobs)
{
    m_failure = message;
    m_okJobsLeft = okJobs;
}

void RecordingSpooler::stopFailing()
{
    m_failure.clear();
    m_okJobsLeft = -1;
}

QByteArray RecordingSpooler::allData() const
{
    QByteArray all;
    for (const PrintJob& job : m_jobs) {
        all += job.data;
    }
    return all;
}

bool RecordingSpooler::destinationExists(const QString& name)
{
    const QString resolved = name.isEmpty() ? m_default : name;
    return !resolved.isEmpty() && !m_missing.contains(resolved);
}

QString RecordingSpooler::defaultDestination()
{
    return destinationExists(m_default) ? m_default : QString();
}

void RecordingSpooler::printRaw(const QString& destination, const QString& documentName,
                                const QByteArray& data)
{
    if (!destinationExists(destination)) {
        throw tavro::os::EPrinterNotFound(destination);
    }
    if (m_okJobsLeft == 0) {
        throw tavro::os::EPrinterError(m_failure);
    }
    if (m_okJobsLeft > 0) {
        --m_okJobsLeft;
    }
    m_jobs.append({destination, documentName, data});
}

} // namespace tavro::test
