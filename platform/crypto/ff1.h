// FF1, the format-preserving encryption mode of NIST SP 800-38G on AES: a text of
// numerals in a given radix encrypts to a text of the same length and radix, so
// a protected value fits the field that held the clear one. Part of the
// platform layer (platform/crypto).
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tavro::crypto {

class Ff1
{
public:
    // `key` is an AES key of 16, 24 or 32 bytes; `radix` 2 to 65536. Throws
    // ECryptoError otherwise.
    Ff1(const QByteArray& key, unsigned radix);
    ~Ff1();
    Ff1(const Ff1&) = delete;
    Ff1& operator=(const Ff1&) = delete;

    unsigned radix() const { return m_radix; }

    // The numerals (each below the radix) encrypted or decrypted under `tweak`.
    // Throws ECryptoError for a numeral out of range or a text whose domain
    // (radix to the power of its length) is below one million, which the
    // standard does not allow.
    std::vector<unsigned> encrypt(const std::vector<unsigned>& numerals,
                                  const QByteArray& tweak) const;
    std::vector<unsigned> decrypt(const std::vector<unsigned>& numerals,
                                  const QByteArray& tweak) const;

    // The same on a text whose characters are numerals of `alphabet` (its
    // length is the radix): "0123456789" for digits. Throws ECryptoError for a
    // character outside the alphabet.
    QString encrypt(const QString& text, const QString& alphabet, const QByteArray& tweak) const;
    QString decrypt(const QString& text, const QString& alphabet, const QByteArray& tweak) const;

private:
    std::vector<unsigned> run(bool encrypting, const std::vector<unsigned>& numerals,
                              const QByteArray& tweak) const;

    QByteArray m_key;
    unsigned m_radix;
};

} // namespace tavro::crypto
