// The Windows-1252 code page of the run-time library.
#include "platform/rtl/windows1252.h"

#include <QList>

#include <array>

namespace tavro::rtl {

namespace {

// Characters of the bytes 0x80-0x9F; the undefined ones map to the C1 control of
// the same value.
constexpr std::array<char16_t, 32> highBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

std::optional<char> encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (std::size_t i = 0; i < highBlock.size(); ++i) {
        if (highBlock[i] == c) {
            return char(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = (u >= 0x80 && u <= 0x9F) ? QChar(highBlock[u - 0x80]) : QChar(u);
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    // UTF-16 units: a surrogate, paired or not, has no byte.
    for (const QChar c : text) {
        const std::optional<char> b = encodeChar(c.unicode());
        if (!b) {
            return std::nullopt;
        }
        *out++ = *b;
    }
    return bytes;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    // Code points, not UTF-16 units: a character outside the BMP is one '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        *to++ = encodeChar(c).value_or('?');
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace tavro::rtl
