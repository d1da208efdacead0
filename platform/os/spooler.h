// The print spooler seam of the operating-system layer: every raw job of the
// programs goes through the process-wide current Spooler, which is the CUPS
// spooler unless a test has put its own in place.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::os {

class Spooler
{
public:
    virtual ~Spooler();

    virtual bool destinationExists(const QString& name) = 0;
    // The name of the default destination, or empty when there is none.
    virtual QString defaultDestination() = 0;
    // Sends data unchanged as one raw job; an empty destination means the
    // default one. Throws EPrinterNotFound or EPrinterError (a stopped queue, a
    // job that stopped or that the printer does not take included); returns once
    // the spooler holds the whole job and the printer has begun to take it.
    virtual void printRaw(const QString& destination, const QString& documentName,
                          const QByteArray& data)
        = 0;
};

// The current spooler (the CUPS one by default).
Spooler& spooler();

// Makes s current and returns the one it replaces; nullptr restores the CUPS
// spooler. The caller keeps ownership of s.
Spooler* setSpooler(Spooler* s);

} // namespace tavro::os
