// CardProtection: FF1 over the digits of the stored card data. Terminal layer
// (the sale's core).
#include "terminal/sale/card_protection.h"

#include "platform/crypto/ff1.h"
#include "platform/crypto/key_file.h"
#include "platform/rtl/numbers.h"

#include <QRandomGenerator>

#include <algorithm>

namespace tavro::terminal {

namespace {

// Both alphabets stand in the order of the digit values, and recoded relies on it to map by
// position in either direction: 4095 is written EAJF and reads back as 4095.
const QString digits = QStringLiteral("0123456789");
const QString letters = QStringLiteral("ABCDEFGHIJ");
// FF1 needs at least a million values: six digits.
constexpr int shortest = 6;

// Empty text fails the test, so text that passes has at least one character.
bool allOf(const QString& text, const QString& alphabet)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [&](QChar c) {
        return alphabet.contains(c);
    });
}

// Every character of the text must occur in the source alphabet: indexOf gives -1 for a stranger
// and at() would then read out of range. The callers test with allOf first or pass digits out of
// FF1.
QString recoded(const QString& text, const QString& from, const QString& to)
{
    QString out = text;
    for (QChar& c : out)
        c = to.at(from.indexOf(c));
    return out;
}

// The tweak of one field of one transaction.
QByteArray tweakOf(const char* field, double tran)
{
    // The field name makes the same digits encrypt differently as a card and as an expiry.
    // Decryption needs the same transaction number again.
    return QByteArray(field) + ':' + FloatToStr(tran).toLatin1();
}

} // namespace

CardProtection::CardProtection(const QString& keyFile)
{
    tavro::crypto::KeyFileContents read = tavro::crypto::readKeyFile(keyFile);
    m_key = read.key;
    m_problem = read.problem;
    read.key.fill('\0');
}

CardProtection::~CardProtection()
{
    m_key.fill('\0');
}

QString CardProtection::protectNumber(const QString& number, double tran) const
{
    if (!available() || number.size() < shortest || !allOf(number, digits))
        return {};
    const tavro::crypto::Ff1 ff1(m_key, 10);
    return recoded(ff1.encrypt(number, digits, tweakOf("card", tran)), digits, letters);
}

QString CardProtection::unprotectNumber(const QString& stored, double tran) const
{
    // Without a key a protected value also comes back as its letters, so a caller that needs the
    // clear number checks available() first, as CardTips::send does.
    if (!available() || stored.size() < shortest || !allOf(stored, letters))
        return stored;
    const tavro::crypto::Ff1 ff1(m_key, 10);
    return ff1.decrypt(recoded(stored, letters, digits), digits, tweakOf("card", tran));
}

CardProtection::StoredExpiry CardProtection::protectExpiry(const QString& year,
                                                           const QString& month, double tran) const
{
    if (!available() || year.size() != 2 || month.size() != 2 || !allOf(year + month, digits))
        return {};
    // Two random digits widen the four of the expiry to the six FF1 needs.
    const QString pad = QString::number(QRandomGenerator::system()->bounded(100))
                            .rightJustified(2, QLatin1Char('0'));
    const tavro::crypto::Ff1 ff1(m_key, 10);
    // Year 27, month 05 and pad 38 are encrypted together as 270538. The six letters are then
    // split four and two, so neither stored field holds the year or the month alone.
    const QString cipher = recoded(ff1.encrypt(year + month + pad, digits, tweakOf("expiry", tran)),
                                   digits, letters);
    return {cipher.left(4), cipher.mid(4)};
}

CardProtection::StoredExpiry CardProtection::unprotectExpiry(const StoredExpiry& stored,
                                                             double tran) const
{
    if (!available() || stored.year.size() != 4 || stored.month.size() != 2
        || !allOf(stored.year + stored.month, letters))
        return stored;
    const tavro::crypto::Ff1 ff1(m_key, 10);
    const QString plain = ff1.decrypt(recoded(stored.year + stored.month, letters, digits), digits,
                                      tweakOf("expiry", tran));
    // The last two digits are the random pad and are dropped.
    return {plain.left(2), plain.mid(2, 2)};
}

} // namespace tavro::terminal
