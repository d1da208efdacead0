// The CUPS spooler of the operating-system layer: one connection per call, one raw
// job per printRaw, every handle released on every path.
#include "platform/os/cups_spooler.h"

#include "platform/os/printer_errors.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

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

} // namespace

CupsSpooler::CupsSpooler(QString server)
    : m_server(std::move(server))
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
    if (data.isEmpty()) {
        // CUPS refuses a document without bytes; the printer would get none anyway.
        return;
    }
    const char* destName = dest->name;
    const QString shownName = QString::fromUtf8(destName);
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
}

} // namespace tavro::os
