// Page-file bytes written by hand from the component-stream format's description,
// for the tests of the page layer: short strings, typed values, properties, records.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace pagebytes {

inline QByteArray shortString(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return char(bytes.size()) + bytes;
}

inline QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

inline QByteArray integer(qint64 v)
{
    if (v >= -128 && v <= 127)
        return QByteArray("\x02") + char(qint8(v));
    if (v >= -32768 && v <= 32767) {
        QByteArray out("\x03");
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
        return out;
    }
    return QByteArray("\x04") + le32(quint32(qint32(v)));
}

inline QByteArray string(const QString& text)
{
    return QByteArray("\x06") + shortString(text);
}
inline QByteArray ident(const QString& name)
{
    return QByteArray("\x07") + shortString(name);
}
inline QByteArray boolean(bool v)
{
    return QByteArray(1, v ? '\x09' : '\x08');
}
inline QByteArray binary(const QByteArray& data)
{
    return QByteArray("\x0A") + le32(quint32(data.size())) + data;
}
inline QByteArray set(const QStringList& members)
{
    QByteArray out("\x0B");
    for (const QString& m : members)
        out += shortString(m);
    return out + '\0';
}
inline QByteArray list(const QList<QByteArray>& items)
{
    QByteArray out("\x01");
    for (const QByteArray& item : items)
        out += item;
    return out + '\0';
}
// A picture property's data: graphic class name, 4-byte length, the file.
inline QByteArray picture(const QString& className, const QByteArray& file)
{
    return shortString(className) + le32(quint32(file.size())) + file;
}

inline QByteArray prop(const QString& name, const QByteArray& value)
{
    return shortString(name) + value;
}

inline QByteArray record(const QString& className, const QString& name,
                         const QList<QByteArray>& properties,
                         const QList<QByteArray>& children = {})
{
    QByteArray out = shortString(className) + shortString(name);
    for (const QByteArray& p : properties)
        out += p;
    out += '\0';
    for (const QByteArray& c : children)
        out += c;
    return out + '\0';
}

inline QList<QByteArray> bounds(int left, int top, int width, int height)
{
    return {prop("Left", integer(left)), prop("Top", integer(top)), prop("Width", integer(width)),
            prop("Height", integer(height))};
}

} // namespace pagebytes
