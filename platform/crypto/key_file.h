// Key files: an AES key kept as hexadecimal text in a file of its own, which
// must belong to the user that reads it and be readable by nobody else. Part of
// the platform layer (platform/crypto).
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::crypto {

// A key read from its file, or why there is none.
struct KeyFileContents
{
    QByteArray key;  // 16, 24 or 32 bytes; empty when `problem` says why not
    QString problem; // empty when the key was read
    bool ok() const { return problem.isEmpty(); }
};

// Reads the key in the first line of `fileName`: 32, 48 or 64 hexadecimal
// digits (an AES-128, -192 or -256 key). A file that another user owns, or
// that its group or others may read or write, is refused unread.
KeyFileContents readKeyFile(const QString& fileName);

} // namespace tavro::crypto
