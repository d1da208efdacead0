// The Windows-1252 code page of the run-time library: the single-byte text of the
// page files' 8-bit strings and of every line that reaches the receipt, kitchen
// and pole devices. Latin-1 except for the block 0x80-0x9F, which holds
// typographic characters instead of C1 controls; written out here so that the
// result does not depend on the codecs of the machine.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavro::rtl {

// One character per byte; every byte decodes. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the
// same number, as Windows does, so that any byte string survives a decode and an
// encode unchanged.
QString decodeWindows1252(QByteArrayView bytes);

// One byte per character, or std::nullopt when some character has no byte in the
// code page (a stored text must not change behind the writer's back).
std::optional<QByteArray> encodeWindows1252(QStringView text);

// One byte per character, for devices: a character the code page lacks becomes
// '?', one per code point (a character outside the BMP is one '?').
QByteArray toWindows1252(QStringView text);

} // namespace tavro::rtl
