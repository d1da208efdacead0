// Tests of the stream's Windows-1252 text encoding (tests/stream).
#include "platform/vcl/stream/windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(Windows1252, MapsTheCodePageCharacters)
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
    }
}

TEST(Windows1252, RefusesCharactersOutsideTheCodePage)
{
    // U+0080 and U+009F have no byte: 0x80 and 0x9F are the euro sign and Y-diaeresis.
    for (const char16_t c : {char16_t(0x0080), char16_t(0x009F), char16_t(0x0416), char16_t(0x4E2D),
                             char16_t(0xD83D)}) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(encodeWindows1252(QStringLiteral("ok") + QChar(c)), std::nullopt);
    }
}
