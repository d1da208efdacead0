// The 8-bit text encoding of the component stream (platform/vcl/stream): strings,
// identifiers and names are stored in the Windows-1252 code page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Every byte decodes; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) decode to the control characters of the same number, as Windows does,
// so that any stored byte string survives a read and a write unchanged.
QString decodeWindows1252(QByteArrayView bytes);

// std::nullopt when some character has no byte in the code page.
std::optional<QByteArray> encodeWindows1252(QStringView text);
