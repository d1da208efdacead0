// Windows-1252 text of the operating-system layer: the single-byte code page in
// which lines reach the receipt, kitchen and pole devices (never UTF-8).
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::os {

// One byte per character; a character the code page lacks becomes '?'.
QByteArray toWindows1252(const QString& text);

// One character per byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, so
// that a round trip keeps every byte.
QString fromWindows1252(const QByteArray& bytes);

} // namespace tavro::os
