// Tests of the operating-system layer's Windows-1252 conversion, both directions.
#include "platform/os/windows1252.h"

#include <gtest/gtest.h>

using tavro::os::fromWindows1252;
using tavro::os::toWindows1252;

TEST(Windows1252, EncodesEachCharacterAsOneByte)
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
        {"empty", QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
    }
}

TEST(Windows1252, DecodesTheHighBlockAndLatin1)
{
    EXPECT_EQ(fromWindows1252(QByteArrayLiteral("\x80\x8a\x9f\xe9")),
              QStringLiteral("\u20AC\u0160\u0178\u00E9"));
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
    }
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}
