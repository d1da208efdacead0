// CardProtection: the card number and expiry of a tip pre-authorisation are
// kept in KRCSTIPS encrypted with FF1 (format-preserving, so each fits its
// field), under the key of the key file named by the CreditCard setting
// KeyFile and the transaction number as tweak. A protected value is written in
// the letters A to J for the digits 0 to 9, so it is never mistaken for a clear
// number and a clear value stored earlier is still read as it stands.
// Terminal layer (the sale's core).
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::terminal {

class CardProtection
{
public:
    // Reads the key of `keyFile` (see platform/crypto/key_file.h).
    explicit CardProtection(const QString& keyFile);
    ~CardProtection();
    CardProtection(const CardProtection&) = delete;
    CardProtection& operator=(const CardProtection&) = delete;

    // False when there is no usable key; problem() says why.
    bool available() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // The stored form of a card number of digits. A number too short to
    // protect (under six digits: no real card) is stored empty, never clear.
    QString protectNumber(const QString& number, double tran) const;
    // The number of a stored value; a value that is not in the protected form
    // is returned unchanged.
    QString unprotectNumber(const QString& stored, double tran) const;

    // The stored EXP_YEAR (4) and EXP_MONTH (2) of a two-digit year and month;
    // both empty when they are not two digits each.
    struct StoredExpiry
    {
        QString year;
        QString month;
    };
    StoredExpiry protectExpiry(const QString& year, const QString& month, double tran) const;
    // The two-digit year and month of stored fields; fields that are not in
    // the protected form are returned unchanged.
    StoredExpiry unprotectExpiry(const StoredExpiry& stored, double tran) const;

private:
    QByteArray m_key;
    QString m_problem;
};

} // namespace tavro::terminal
