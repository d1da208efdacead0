// The CUPS spooler of the operating-system layer: each printRaw is one raw job
// (format application/vnd.cups-raw) on a CUPS destination, so the bytes reach the
// printer exactly as given. Empty data only checks the destination: CUPS takes no
// document without bytes.
//
// CUPS takes a job for a queue that is stopped, or whose printer cannot be
// reached, and keeps it; a register must not take that for a printed receipt. So
// the queue's state is checked before the job is made, and the job is watched for
// a short moment after it was sent: it must complete, or at least its printer
// must have begun taking it, before printRaw returns. A job that stops, or that
// the printer has not begun to take when the moment is over, is cancelled (it
// would otherwise print later, after the operator was told it did not) and
// reported.
#pragma once

#include "platform/os/spooler.h"

namespace tavro::os {

class CupsSpooler : public Spooler
{
public:
    // server: empty for the client's configured server (CUPS_SERVER,
    // client.conf, the local scheduler); otherwise a domain socket path or
    // "host[:port]".
    // How long a sent job is watched at most, in milliseconds.
    static constexpr int defaultSettleMs = 400;

    explicit CupsSpooler(QString server = {}, int settleMs = defaultSettleMs);

    bool destinationExists(const QString& name) override;
    QString defaultDestination() override;
    // Throws EPrinterNotFound for a missing destination; EPrinterError for a
    // server that cannot be reached, a queue that is stopped or not accepting
    // jobs (nothing sent), and a job that stopped, was cancelled or aborted, or
    // that the printer has not begun to take within the settle time (the job
    // is cancelled).
    void printRaw(const QString& destination, const QString& documentName,
                  const QByteArray& data) override;

private:
    QString m_server;
    int m_settleMs;
};

} // namespace tavro::os
