// The error of the component stream (platform/vcl/stream): a page file or other
// component stream that cannot be read, or a record tree that cannot be written.
#pragma once

#include "platform/rtl/exceptions.h"

#include <QString>

class EStreamError : public Exception
{
public:
    // offset is the byte position in the stream where reading failed; -1 for writing.
    EStreamError(QString message, QString fileName, qint64 offset)
        : Exception(std::move(message))
        , m_fileName(std::move(fileName))
        , m_offset(offset)
    {}
    const QString& fileName() const { return m_fileName; }
    qint64 offset() const { return m_offset; }

private:
    QString m_fileName;
    qint64 m_offset;
};
