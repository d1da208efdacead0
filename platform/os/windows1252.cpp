// Windows-1252 conversion of the operating-system layer: Latin-1 except for the
// block 0x80-0x9F, which holds typographic characters instead of C1 controls.
#include "platform/os/windows1252.h"

#include <QList>

#include <array>

namespace tavro::os {

namespace {

// Bytes 0x80-0x9F; the undefined ones map to the C1 control of the same value.
constexpr std::array<char16_t, 32> highBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char encode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (size_t i = 0; i < highBlock.size(); ++i) {
        if (highBlock[i] == c) {
            return char(0x80 + i);
        }
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Code points, not UTF-16 units: a character outside the BMP is one '?'.
    for (const uint c : text.toUcs4()) {
        out.append(encode(char32_t(c)));
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(u >= 0x80 && u <= 0x9F ? QChar(highBlock[u - 0x80]) : QChar(u));
    }
    return out;
}

} // namespace tavro::os
