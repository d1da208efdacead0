// The CUPS spooler of the operating-system layer: one connection per call, one raw
// job per printRaw, every handle released on every path.
#include "platform/os/cups_spooler.h"

#include "platform/os/printer_errors.h"

#include <cups/cups.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>

namespace tavro::os {

namespace {

constexpr int connectTimeoutMs = 30000;
constexpr qsizetype writeChunk = 64 * 1024;

struct HttpCloser
{
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer
{
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFreer>;

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

QString serverLabel(const QString& server)
{
    return server.isEmpty() ? QString::fromUtf8(cupsServer()) : server;
}

// Connects to the given server, or to the client's configured one.
Http connectTo(const QString& server)
{
    QByteArray host;
    int port = ippPort();
    if (server.isEmpty()) {
        host = cupsServer();
    } else {
        host = server.toUtf8();
        const qsizetype colon = host.lastIndexOf(':');
        if (!host.startsWith('/') && colon > 0 && !host.endsWith(']')) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok && p > 0 && p < 65536) {
                port = p;
                host.truncate(colon);
            }
        }
    }
    return Http(httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             connectTimeoutMs, nullptr));
}

Http connectOrThrow(const QString& server)
{
    Http http = connectTo(server);
    if (!http) {
        throw EPrinterError(QStringLiteral("Cannot connect to the print server %1: %2")
                                .arg(serverLabel(server), lastCupsError()));
    }
    return http;
}

Dest lookUp(http_t* http, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return Dest(cupsGetNamedDest(http, name.isEmpty() ? nullptr : utf8.constData(), nullptr));
}

// Cancels a job that was created but not finished, so none is left pending.
void cancelJob(http_t* http, const char* destName, int jobId)
{
    cupsCancelJob2(http, destName, jobId, 0);
}

struct IppDeleter
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

QString ippText(ipp_t* ipp, const char* name)
{
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

int ippInteger(ipp_t* ipp, const char* name, int otherwise)
{
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    return attr ? ippGetInteger(attr, 0) : otherwise;
}

// ": message" after a state, or nothing when CUPS gave no message.
QString because(const QString& message)
{
    return message.isEmpty() ? QString() : QStringLiteral(": ") + message;
}

// The printer-uri of a destination, for the state requests.
QByteArray printerUri(cups_dest_t* dest)
{
    if (const char* given
        = cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) {
        return given;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", dest->name);
    return uri;
}

Ipp ask(http_t* http, ipp_t* request, const QString& shownName)
{
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    Ipp answer(cupsDoRequest(http, request, "/"));
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        throw EPrinterError(QStringLiteral("Cannot ask the print server about %1: %2")
                                .arg(shownName, lastCupsError()));
    }
    return answer;
}

struct QueueState
{
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
};

QueueState queueState(http_t* http, const QByteArray& uri, const QString& shownName)
{
    static const char* const wanted[]
        = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp answer = ask(http, request, shownName);
    QueueState queue;
    queue.state = ippInteger(answer.get(), "printer-state", IPP_PSTATE_IDLE);
    ipp_attribute_t* accepting
        = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    queue.accepting = !accepting || ippGetBoolean(accepting, 0);
    queue.message = ippText(answer.get(), "printer-state-message");
    return queue;
}

struct JobState
{
    int state = IPP_JSTATE_PENDING;
    int impressionsCompleted = 0;
    QString message;
};

JobState jobState(http_t* http, const QByteArray& uri, int jobId, const QString& shownName)
{
    static const char* const wanted[]
        = {"job-state", "job-impressions-completed", "job-printer-state-message"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp answer = ask(http, request, shownName);
    JobState job;
    job.state = ippInteger(answer.get(), "job-state", IPP_JSTATE_PENDING);
    job.impressionsCompleted = ippInteger(answer.get(), "job-impressions-completed", 0);
    job.message = ippText(answer.get(), "job-printer-state-message");
    return job;
}

// A queue that would keep the job instead of printing it.
void refuseStoppedQueue(const QueueState& queue, const QString& shownName)
{
    if (queue.state == IPP_PSTATE_STOPPED) {
        throw EPrinterError(QStringLiteral("The print queue %1 is stopped%2")
                                .arg(shownName, because(queue.message)));
    }
    if (!queue.accepting) {
        throw EPrinterError(QStringLiteral("The print queue %1 is not accepting jobs%2")
                                .arg(shownName, because(queue.message)));
    }
}

// What became of a job sent a moment ago: done (printed, or the printer has begun
// taking it when the moment is over) or trouble (why it will not be printed now).
struct Outcome
{
    bool done = false;
    QString trouble;
};

Outcome lookAtJob(http_t* http, const QByteArray& uri, int jobId, const QString& shownName,
                  bool pastDeadline)
{
    const JobState job = jobState(http, uri, jobId, shownName);
    const QString said = because(job.message);
    switch (job.state) {
    case IPP_JSTATE_COMPLETED:
        return {true, {}};
    case IPP_JSTATE_STOPPED:
        return {true, QStringLiteral("The print job on %1 stopped%2").arg(shownName, said)};
    case IPP_JSTATE_CANCELED:
        return {true, QStringLiteral("The print job on %1 was cancelled%2").arg(shownName, said)};
    case IPP_JSTATE_ABORTED:
        return {true, QStringLiteral("The print job on %1 was aborted%2").arg(shownName, said)};
    case IPP_JSTATE_HELD:
        return {true, QStringLiteral("The print job on %1 is held%2").arg(shownName, said)};
    default:
        break;
    }
    // Pending or processing: a queue stopped meanwhile (a failing backend stops
    // it) keeps the job.
    const QueueState queue = queueState(http, uri, shownName);
    if (queue.state == IPP_PSTATE_STOPPED) {
        return {true, QStringLiteral("The print queue %1 is stopped%2")
                          .arg(shownName, queue.message.isEmpty() ? said : because(queue.message))};
    }
    if (!pastDeadline) {
        return {};
    }
    // The backend counts an impression once the printer takes the data; a job
    // still without one waits for a printer that does not answer.
    if (job.impressionsCompleted > 0) {
        return {true, {}};
    }
    return {true, QStringLiteral("The printer %1 cannot be reached%2")
                      .arg(shownName, job.message.isEmpty() ? because(queue.message) : said)};
}

// Watches a sent job for at most settleMs, returning as soon as it completed;
// throws, after cancelling the job, when it will not be printed now.
void settle(http_t* http, cups_dest_t* dest, const QByteArray& uri, int jobId,
            const QString& shownName, int settleMs)
{
    const QDeadlineTimer deadline(std::max(settleMs, 0));
    int pauseMs = 5;
    for (;;) {
        const Outcome outcome = lookAtJob(http, uri, jobId, shownName, deadline.hasExpired());
        if (!outcome.trouble.isEmpty()) {
            // A job that completed meanwhile cannot be cancelled: then it printed.
            if (cupsCancelJob2(http, dest->name, jobId, 0) != IPP_STATUS_OK
                && jobState(http, uri, jobId, shownName).state == IPP_JSTATE_COMPLETED) {
                return;
            }
            throw EPrinterError(outcome.trouble);
        }
        if (outcome.done) {
            return;
        }
        const qint64 left = std::max<qint64>(deadline.remainingTime(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(pauseMs, left)));
        pauseMs = std::min(pauseMs * 2, 40);
    }
}

} // namespace

CupsSpooler::CupsSpooler(QString server, int settleMs)
    : m_server(std::move(server))
    , m_settleMs(settleMs)
{}

bool CupsSpooler::destinationExists(const QString& name)
{
    Http http = connectTo(m_server);
    return http && lookUp(http.get(), name);
}

QString CupsSpooler::defaultDestination()
{
    Http http = connectTo(m_server);
    if (!http) {
        return {};
    }
    Dest dest = lookUp(http.get(), {});
    return dest ? QString::fromUtf8(dest->name) : QString();
}

void CupsSpooler::printRaw(const QString& destination, const QString& documentName,
                           const QByteArray& data)
{
    Http http = connectOrThrow(m_server);
    Dest dest = lookUp(http.get(), destination);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) {
            throw EPrinterError(QStringLiteral("Cannot reach the print server %1: %2")
                                    .arg(serverLabel(m_server), lastCupsError()));
        }
        throw EPrinterNotFound(destination);
    }
    const char* destName = dest->name;
    const QString shownName = QString::fromUtf8(destName);
    const QByteArray uri = printerUri(dest.get());
    refuseStoppedQueue(queueState(http.get(), uri, shownName), shownName);
    if (data.isEmpty()) {
        // CUPS refuses a document without bytes; the printer would get none anyway.
        return;
    }
    const QByteArray title = documentName.toUtf8();

    const int jobId = cupsCreateJob(http.get(), destName, title.constData(), 0, nullptr);
    if (jobId <= 0) {
        throw EPrinterError(
            QStringLiteral("Cannot start a print job on %1: %2").arg(shownName, lastCupsError()));
    }
    if (cupsStartDocument(http.get(), destName, jobId, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        cancelJob(http.get(), destName, jobId);
        throw EPrinterError(
            QStringLiteral("Cannot start the document on %1: %2").arg(shownName, reason));
    }
    for (qsizetype offset = 0; offset < data.size(); offset += writeChunk) {
        const size_t length = size_t(std::min(writeChunk, data.size() - offset));
        if (cupsWriteRequestData(http.get(), data.constData() + offset, length)
            != HTTP_STATUS_CONTINUE) {
            const QString reason = lastCupsError();
            cupsFinishDocument(http.get(), destName);
            cancelJob(http.get(), destName, jobId);
            throw EPrinterError(
                QStringLiteral("Cannot send the job to %1: %2").arg(shownName, reason));
        }
    }
    if (cupsFinishDocument(http.get(), destName) != IPP_STATUS_OK) {
        const QString reason = lastCupsError();
        cancelJob(http.get(), destName, jobId);
        throw EPrinterError(
            QStringLiteral("The print server refused the job for %1: %2").arg(shownName, reason));
    }
    settle(http.get(), dest.get(), uri, jobId, shownName, m_settleMs);
}

} // namespace tavro::os
