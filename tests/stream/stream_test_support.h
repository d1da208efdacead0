// Helpers of the component-stream tests (tests/stream): stream bytes written by hand
// from the format's description, and readable printing of values and records.
#pragma once

#include "platform/vcl/stream/component_stream.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <ostream>

// One piece of hand-written stream bytes: a byte value or a run of ASCII text.
struct BytePiece
{
    BytePiece(int byte)
        : bytes(1, char(byte))
    {}
    BytePiece(const char* text)
        : bytes(text)
    {}
    QByteArray bytes;
};

inline QByteArray cat(std::initializer_list<BytePiece> pieces)
{
    QByteArray out;
    for (const BytePiece& piece : pieces)
        out += piece.bytes;
    return out;
}

// A record "TTest"/"T1" holding one property "P" whose value is valueBytes.
inline QByteArray recordWithValue(const QByteArray& valueBytes)
{
    return cat({5, "TTest", 2, "T1", 1, "P"}) + valueBytes + cat({0, 0});
}

inline StreamRecord recordWith(const StreamValue& value)
{
    StreamRecord record;
    record.className = QStringLiteral("TTest");
    record.name = QStringLiteral("T1");
    record.properties.append({QStringLiteral("P"), value});
    return record;
}

inline QString testDataPath(const QString& relative)
{
    const QByteArray root = qgetenv("TAVRO_SOURCE_DIR");
    return QString::fromLocal8Bit(root.isEmpty() ? QByteArray(TAVRO_TEST_SOURCE_DIR) : root)
           + QStringLiteral("/tests/data/") + relative;
}

QString describe(const StreamValue& value);
QString describe(const StreamRecord& record);

void PrintTo(const StreamValue& value, std::ostream* os);
void PrintTo(const StreamRecord& record, std::ostream* os);
