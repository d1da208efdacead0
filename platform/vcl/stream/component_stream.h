// Reading and writing of the binary component stream (platform/vcl/stream): one
// component record with its properties and children, as page files hold it.
//
// A page file is exactly one record and nothing else: no "TPF0" signature in front,
// no data behind. Names and 8-bit strings are Windows-1252; text that the code page
// cannot hold is written as a wide string. Integers take the smallest tag that holds
// them; a value read from a stream keeps its tag when written again.
#pragma once

#include "platform/vcl/stream/stream_error.h"
#include "platform/vcl/stream/stream_record.h"

#include <QByteArray>
#include <QString>

namespace ComponentStream {
// Records and values (lists, collections) nested deeper than this are refused.
constexpr int kMaxDepth = 64;
} // namespace ComponentStream

// Throws EStreamError naming fileName, what was wrong and the byte offset.
StreamRecord readComponentStream(const QByteArray& data, const QString& fileName);

// Throws EStreamError when the tree cannot be stored (a name too long or with
// characters outside the code page, a Null inside a list, nesting too deep).
QByteArray writeComponentStream(const StreamRecord& record);

// The whole file at once: EInOutError when it cannot be opened or read, EStreamError
// when it is not a valid record. Since writeComponentFile replaces a file in one
// step, a reader sees either the old page or the new one, never half of one.
StreamRecord readComponentFile(const QString& path);

// Creates or replaces the file in one step, so a failed save leaves the old file
// whole: EStreamError as writeComponentStream (before the file is touched),
// EInOutError when it cannot be written.
void writeComponentFile(const QString& path, const StreamRecord& record);
