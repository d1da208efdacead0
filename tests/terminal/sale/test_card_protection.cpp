// The stored card data of tips: encrypted with the key file's key and the
// transaction as tweak, read back, and never kept in the clear.
#include "terminal/sale/card_protection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tavro::terminal::CardProtection;

// Sends card numbers and expiry dates through CardProtection and back, using a key file written
// anew for each test. The file holds 64 letters and a line break and is open to its owner only,
// since wider permissions make the key unusable. The transaction number takes part in both
// directions, so a value reads back only with the number it was stored under. The directory is
// declared before keyFile because the path is built from it.
class CardProtectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(keyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'a') + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("card.key"));
};

TEST_F(CardProtectionTest, TheCardNumberIsStoredAsLettersAndReadBack)
{
    const CardProtection protection(keyFile);
    ASSERT_TRUE(protection.available());
    const QString stored = protection.protectNumber(QStringLiteral("4111111111111234"), 1052);
    EXPECT_EQ(stored.size(), 16);
    EXPECT_FALSE(stored.contains(QStringLiteral("1234")));
    // Stored numbers consist of the letters A to J alone, so they cannot be confused with a number
    // kept in clear digits.
    for (QChar c : stored)
        EXPECT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('J')) << stored.toStdString();
    EXPECT_EQ(protection.unprotectNumber(stored, 1052), QStringLiteral("4111111111111234"));
    EXPECT_NE(protection.unprotectNumber(stored, 1053), QStringLiteral("4111111111111234"));
    EXPECT_NE(protection.protectNumber(QStringLiteral("4111111111111234"), 1053), stored);
    // A value stored in the clear before is read as it stands.
    EXPECT_EQ(protection.unprotectNumber(QStringLiteral("4111111111111234"), 1052),
              QStringLiteral("4111111111111234"));
    // A number of five digits is refused with an empty result, not stored as it is.
    EXPECT_TRUE(protection.protectNumber(QStringLiteral("41111"), 1052).isEmpty());
}

TEST_F(CardProtectionTest, TheExpiryFillsItsTwoFieldsAndReadsBack)
{
    const CardProtection protection(keyFile);
    const auto stored = protection.protectExpiry(QStringLiteral("25"), QStringLiteral("12"), 1052);
    // Two digits of year and two of month become six characters, split to fit fields of four and
    // two.
    EXPECT_EQ(stored.year.size(), 4);
    EXPECT_EQ(stored.month.size(), 2);
    EXPECT_FALSE((stored.year + stored.month).contains(QStringLiteral("25")));
    const auto read = protection.unprotectExpiry(stored, 1052);
    EXPECT_EQ(read.year, QStringLiteral("25"));
    EXPECT_EQ(read.month, QStringLiteral("12"));
    const auto clear = protection.unprotectExpiry({QStringLiteral("25"), QStringLiteral("12")}, 1);
    EXPECT_EQ(clear.year, QStringLiteral("25"));
    EXPECT_TRUE(
        protection.protectExpiry(QStringLiteral("5"), QStringLiteral("12"), 1).year.isEmpty());
}

TEST_F(CardProtectionTest, WithoutAUsableKeyNothingIsStored)
{
    // The key itself is unchanged; the read permission for others is enough to make it
    // unavailable.
    QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ReadOther);
    const CardProtection open(keyFile);
    EXPECT_FALSE(open.available());
    EXPECT_TRUE(open.problem().contains(QStringLiteral("other users")));
    // The caller gets an empty text, so a missing key cannot lead to the clear number being
    // stored.
    EXPECT_TRUE(open.protectNumber(QStringLiteral("4111111111111234"), 1).isEmpty());
    const CardProtection none{QString()};
    EXPECT_FALSE(none.available());
}

} // namespace
