// The run-time library's exception types: every failure of the platform layer is
// reported as one of these, carrying the text an operator would see.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that does not convert to the number or date asked for.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};

// An arithmetic result that does not fit its type (a Currency beyond its range,
// a float too large to round to an integer).
class EOverflow : public Exception
{
public:
    using Exception::Exception;
};
