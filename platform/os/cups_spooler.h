// The CUPS spooler of the operating-system layer: each printRaw is one raw job
// (format application/vnd.cups-raw) on a CUPS destination, so the bytes reach the
// printer exactly as given. Empty data only checks the destination: CUPS takes no
// document without bytes.
#pragma once

#include "platform/os/spooler.h"

namespace tavro::os {

class CupsSpooler : public Spooler
{
public:
    // server: empty for the client's configured server (CUPS_SERVER,
    // client.conf, the local scheduler); otherwise a domain socket path or
    // "host[:port]".
    explicit CupsSpooler(QString server = {});

    bool destinationExists(const QString& name) override;
    QString defaultDestination() override;
    void printRaw(const QString& destination, const QString& documentName,
                  const QByteArray& data) override;

private:
    QString m_server;
};

} // namespace tavro::os
