// Tests of the Windows-1252 code page: decoding, the strict encoding of stored
// text and the replacing encoding of device lines.
#include "platform/rtl/windows1252.h"

#include <gtest/gtest.h>

using tavro::rtl::decodeWindows1252;
using tavro::rtl::encodeWindows1252;
using tavro::rtl::toWindows1252;

namespace {

QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode)
{
    const QByteArray all = everyByte();
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), all);
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Windows1252, MapsTheCodePageCharactersBothWays)
{
    const struct
    {
        unsigned char byte;
        char16_t character;
    } cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160},
                 {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x0081}, {0x9D, 0x009D},
                 {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(decodeWindows1252(byte), QString(QChar(c.character)));
        EXPECT_EQ(encodeWindows1252(QString(QChar(c.character))), byte);
        EXPECT_EQ(toWindows1252(QString(QChar(c.character))), byte);
    }
    EXPECT_EQ(decodeWindows1252(QByteArrayLiteral("\x80\x8a\x9f\xe9")),
              QStringLiteral("\u20AC\u0160\u0178\u00E9"));
}

TEST(Windows1252, StrictEncodingRefusesCharactersOutsideTheCodePage)
{
    // U+0080 and U+009F have no byte: 0x80 and 0x9F are the euro sign and Y-diaeresis.
    for (const char16_t c : {char16_t(0x0080), char16_t(0x009F), char16_t(0x0416), char16_t(0x4E2D),
                             char16_t(0xD83D)}) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(encodeWindows1252(QStringLiteral("ok") + QChar(c)), std::nullopt);
    }
    EXPECT_EQ(encodeWindows1252(QString()), QByteArray());
}

TEST(Windows1252, DeviceEncodingGivesOneByteForEachCharacter)
{
    struct Case
    {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ascii", QStringLiteral("TOTAL   12.50"), QByteArrayLiteral("TOTAL   12.50")},
        {"control codes pass", QString(QChar(27)) + QChar('p') + QChar(0),
         QByteArray("\x1bp\0", 3)},
        {"euro sign", QStringLiteral("\u20AC 5"), QByteArrayLiteral("\x80 5")},
        {"typographic quotes and dashes", QStringLiteral("\u201Chi\u201D \u2013 \u2014 \u2026"),
         QByteArrayLiteral("\x93hi\x94 \x96 \x97 \x85")},
        {"caron and ligature letters", QStringLiteral("\u0160\u0161\u017D\u017E\u0152\u0153\u0178"),
         QByteArrayLiteral("\x8a\x9a\x8e\x9e\x8c\x9c\x9f")},
        {"trade mark and florin", QStringLiteral("\u2122\u0192"), QByteArrayLiteral("\x99\x83")},
        {"latin-1 letters", QStringLiteral("caf\u00E9 \u00D1\u00FF\u00A0"),
         QByteArrayLiteral("caf\xe9 \xd1\xff\xa0")},
        {"C1 control with a glyph in the code page", QString(QChar(0x80)), QByteArrayLiteral("?")},
        {"undefined byte round-trips", QString(QChar(0x81)) + QChar(0x9D),
         QByteArrayLiteral("\x81\x9d")},
        {"outside the code page", QStringLiteral("\u0100\u4E2D\u2603"), QByteArrayLiteral("???")},
        {"astral character is one question mark", QStringLiteral("a\U0001F600b"),
         QByteArrayLiteral("a?b")},
        {"lone surrogate", QString(QChar(0xD800)), QByteArrayLiteral("?")},
        {"high surrogate before a letter", QString(QChar(0xD800)) + QChar('x'),
         QByteArrayLiteral("?x")},
        {"low surrogate alone", QString(QChar(0xDC00)) + QChar('x'), QByteArrayLiteral("?x")},
        {"empty", QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
    }
}

} // namespace
