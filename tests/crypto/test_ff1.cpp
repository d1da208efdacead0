// FF1 against the sample vectors NIST publishes for SP 800-38G, both ways, and
// the texts the cipher refuses.
#include "platform/crypto/crypto_errors.h"
#include "platform/crypto/ff1.h"

#include <gtest/gtest.h>

using tavro::crypto::ECryptoError;
using tavro::crypto::Ff1;

namespace {

const QString digits = QStringLiteral("0123456789");
const QString base36 = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
const QByteArray key128 = QByteArray::fromHex("2B7E151628AED2A6ABF7158809CF4F3C");
const QByteArray key192 = QByteArray::fromHex("2B7E151628AED2A6ABF7158809CF4F3CEF4359D8D580AA4F");
const QByteArray key256
    = QByteArray::fromHex("2B7E151628AED2A6ABF7158809CF4F3CEF4359D8D580AA4F7F036D6F04FC6A94");
const QByteArray tweak10 = QByteArray::fromHex("39383736353433323130");
const QByteArray tweak11 = QByteArray::fromHex("3737373770717273373737");

struct Sample
{
    const char* name;
    QByteArray key;
    QByteArray tweak;
    const QString& alphabet;
    QString plain;
    QString cipher;
};

TEST(Ff1, EncryptsAndDecryptsTheNistSamples)
{
    const Sample samples[] = {
        {"sample 1", key128, {}, digits, "0123456789", "2433477484"},
        {"sample 2", key128, tweak10, digits, "0123456789", "6124200773"},
        {"sample 3", key128, tweak11, base36, "0123456789abcdefghi", "a9tv40mll9kdu509eum"},
        {"sample 4", key192, {}, digits, "0123456789", "2830668132"},
        {"sample 5", key192, tweak10, digits, "0123456789", "2496655549"},
        {"sample 6", key192, tweak11, base36, "0123456789abcdefghi", "xbj3kv35jrawxv32ysr"},
        {"sample 7", key256, {}, digits, "0123456789", "6657667009"},
        {"sample 8", key256, tweak10, digits, "0123456789", "1001623463"},
        {"sample 9", key256, tweak11, base36, "0123456789abcdefghi", "xs8a0azh2avyalyzuwd"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        const Ff1 ff1(s.key, static_cast<unsigned>(s.alphabet.size()));
        EXPECT_EQ(ff1.encrypt(s.plain, s.alphabet, s.tweak).toStdString(), s.cipher.toStdString());
        EXPECT_EQ(ff1.decrypt(s.cipher, s.alphabet, s.tweak).toStdString(), s.plain.toStdString());
    }
}

TEST(Ff1, RoundTripsEveryLengthOfACardNumberAndDependsOnTheTweak)
{
    const Ff1 ff1(key256, 10);
    QString card = QStringLiteral("4111111111111111111");
    for (int length = 6; length <= 19; ++length) {
        const QString plain = card.left(length);
        const QString cipher = ff1.encrypt(plain, digits, "1052");
        EXPECT_EQ(cipher.size(), length);
        EXPECT_NE(cipher, plain);
        EXPECT_EQ(ff1.decrypt(cipher, digits, "1052"), plain);
        EXPECT_NE(ff1.decrypt(cipher, digits, "1053"), plain);
    }
}

TEST(Ff1, RefusesKeysRadixesAndTextsTheStandardDoesNotAllow)
{
    EXPECT_THROW(Ff1(QByteArray(15, 'k'), 10), ECryptoError);
    EXPECT_THROW(Ff1(key128, 1), ECryptoError);
    EXPECT_THROW(Ff1(key128, 65537), ECryptoError);
    const Ff1 ff1(key128, 10);
    // Five digits give fewer than a million values.
    EXPECT_THROW(ff1.encrypt(QStringLiteral("12345"), digits, {}), ECryptoError);
    EXPECT_THROW(ff1.encrypt(QStringLiteral("12345a"), digits, {}), ECryptoError);
    EXPECT_THROW(ff1.encrypt(std::vector<unsigned>{1, 2, 3, 4, 5, 10}, {}), ECryptoError);
    EXPECT_NO_THROW(ff1.encrypt(QStringLiteral("123456"), digits, {}));
}

} // namespace
