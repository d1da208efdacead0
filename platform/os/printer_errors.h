// Errors of raw printing in the operating-system layer: a spooler that cannot be
// reached or refuses a job raises EPrinterError; a destination that does not exist
// raises EPrinterNotFound, whose text is the one the operator sees.
#pragma once

#include "platform/rtl/exceptions.h"

namespace tavro::os {

class EPrinterError : public Exception
{
public:
    using Exception::Exception;
};

class EPrinterNotFound : public EPrinterError
{
public:
    explicit EPrinterNotFound(QString destination)
        : EPrinterError(QStringLiteral("Printer not found"))
        , m_destination(std::move(destination))
    {}
    // The name asked for; empty when the default destination was asked for.
    const QString& destination() const { return m_destination; }

private:
    QString m_destination;
};

} // namespace tavro::os
