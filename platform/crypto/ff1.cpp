// FF1 on AES, written from the steps of NIST SP 800-38G: a ten-round Feistel
// network whose round function is a CBC-MAC of AES, with big-number arithmetic
// in the radix. AES and the big numbers come from OpenSSL. Part of the
// platform layer (platform/crypto).
#include "platform/crypto/ff1.h"

#include "platform/crypto/crypto_errors.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace tavro::crypto {

namespace {

constexpr int rounds = 10;
constexpr int blockSize = 16;
constexpr double minimumDomain = 1000000; // radix^length, revision 1 of the standard

using Block = std::array<unsigned char, blockSize>;

struct BnDeleter
{
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
struct BnCtxDeleter
{
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;
using BnCtx = std::unique_ptr<BN_CTX, BnCtxDeleter>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

[[noreturn]] void fail(const char* what)
{
    throw ECryptoError(QStringLiteral("FF1: %1").arg(QString::fromLatin1(what)));
}

Bn newBn()
{
    Bn bn(BN_new());
    if (!bn)
        fail("out of memory");
    return bn;
}

// AES on single blocks (the standard's CIPH), keyed once per operation.
class BlockCipher
{
public:
    explicit BlockCipher(const QByteArray& key)
        : m_ctx(EVP_CIPHER_CTX_new())
    {
        const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                                   : key.size() == 24 ? EVP_aes_192_ecb()
                                                      : EVP_aes_256_ecb();
        if (!m_ctx
            || EVP_EncryptInit_ex(m_ctx.get(), cipher, nullptr,
                                  reinterpret_cast<const unsigned char*>(key.constData()), nullptr)
                   != 1
            || EVP_CIPHER_CTX_set_padding(m_ctx.get(), 0) != 1)
            fail("the cipher could not be keyed");
    }

    Block encrypt(const Block& in) const
    {
        Block out{};
        int length = 0;
        if (EVP_EncryptUpdate(m_ctx.get(), out.data(), &length, in.data(), blockSize) != 1
            || length != blockSize)
            fail("the cipher failed");
        return out;
    }

private:
    CipherCtx m_ctx;
};

// NUM_radix: the numerals as one number, most significant first.
Bn numberOf(const unsigned* numerals, size_t count, unsigned radix)
{
    Bn x = newBn();
    BN_zero(x.get());
    for (size_t i = 0; i < count; ++i)
        if (BN_mul_word(x.get(), radix) != 1 || BN_add_word(x.get(), numerals[i]) != 1)
            fail("arithmetic failed");
    return x;
}

// STR^m_radix: the number as exactly m numerals.
std::vector<unsigned> numeralsOf(const BIGNUM* value, size_t m, unsigned radix)
{
    Bn x(BN_dup(value));
    if (!x)
        fail("out of memory");
    std::vector<unsigned> out(m);
    for (size_t i = m; i-- > 0;) {
        const BN_ULONG digit = BN_div_word(x.get(), radix);
        if (digit == static_cast<BN_ULONG>(-1))
            fail("arithmetic failed");
        out[i] = static_cast<unsigned>(digit);
    }
    return out;
}

// radix^m.
Bn powerOf(unsigned radix, size_t m, BN_CTX* ctx)
{
    Bn base = newBn();
    Bn exponent = newBn();
    Bn result = newBn();
    if (BN_set_word(base.get(), radix) != 1 || BN_set_word(exponent.get(), m) != 1
        || BN_exp(result.get(), base.get(), exponent.get(), ctx) != 1)
        fail("arithmetic failed");
    return result;
}

void appendBigEndian(QByteArray& out, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

Ff1::Ff1(const QByteArray& key, unsigned radix)
    : m_key(key)
    , m_radix(radix)
{
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        fail("the key must be 16, 24 or 32 bytes long");
    if (radix < 2 || radix > 65536)
        fail("the radix must be 2 to 65536");
}

Ff1::~Ff1()
{
    OPENSSL_cleanse(m_key.data(), static_cast<size_t>(m_key.size()));
}

std::vector<unsigned> Ff1::encrypt(const std::vector<unsigned>& numerals,
                                   const QByteArray& tweak) const
{
    return run(true, numerals, tweak);
}

std::vector<unsigned> Ff1::decrypt(const std::vector<unsigned>& numerals,
                                   const QByteArray& tweak) const
{
    return run(false, numerals, tweak);
}

std::vector<unsigned> Ff1::run(bool encrypting, const std::vector<unsigned>& numerals,
                               const QByteArray& tweak) const
{
    const size_t n = numerals.size();
    if (n < 2 || n > 0xffffffffu)
        fail("the text must be at least two numerals long");
    double domain = 1;
    for (size_t i = 0; i < n && domain < minimumDomain; ++i)
        domain *= m_radix;
    if (domain < minimumDomain)
        fail("the text is too short for its radix");
    for (unsigned numeral : numerals)
        if (numeral >= m_radix)
            fail("a numeral is out of the radix");

    const size_t u = n / 2;
    const size_t v = n - u;
    const auto t = static_cast<quint64>(tweak.size());

    BnCtx ctx(BN_CTX_new());
    if (!ctx)
        fail("out of memory");
    const Bn radixToU = powerOf(m_radix, u, ctx.get());
    const Bn radixToV = powerOf(m_radix, v, ctx.get());
    // b = ceil(ceil(v * log2(radix)) / 8): the bytes of the largest v-numeral number.
    Bn largest(BN_dup(radixToV.get()));
    if (!largest || BN_sub_word(largest.get(), 1) != 1)
        fail("arithmetic failed");
    const int b = (BN_num_bits(largest.get()) + 7) / 8;
    const int d = 4 * ((b + 3) / 4) + 4;

    QByteArray p;
    p.append(char(1)).append(char(2)).append(char(1));
    appendBigEndian(p, m_radix, 3);
    p.append(char(10)).append(static_cast<char>(u % 256));
    appendBigEndian(p, n, 4);
    appendBigEndian(p, t, 4);

    const BlockCipher cipher(m_key);
    std::vector<unsigned> a(numerals.begin(), numerals.begin() + static_cast<long>(u));
    std::vector<unsigned> bHalf(numerals.begin() + static_cast<long>(u), numerals.end());
    const size_t zeros = static_cast<size_t>((16 - (t + static_cast<quint64>(b) + 1) % 16) % 16);

    for (int step = 0; step < rounds; ++step) {
        const int i = encrypting ? step : rounds - 1 - step;
        // The half that feeds the round function: B when encrypting, A when decrypting.
        const std::vector<unsigned>& fed = encrypting ? bHalf : a;
        QByteArray q = tweak;
        q.append(QByteArray(static_cast<qsizetype>(zeros), '\0'));
        q.append(static_cast<char>(i));
        const Bn fedNumber = numberOf(fed.data(), fed.size(), m_radix);
        QByteArray fedBytes(b, '\0');
        if (BN_bn2binpad(fedNumber.get(), reinterpret_cast<unsigned char*>(fedBytes.data()), b)
            != b)
            fail("arithmetic failed");
        q.append(fedBytes);

        // R = PRF(P || Q), a CBC-MAC with a zero IV.
        const QByteArray pq = p + q;
        Block r{};
        for (qsizetype offset = 0; offset < pq.size(); offset += blockSize) {
            Block x{};
            for (int k = 0; k < blockSize; ++k)
                x[k]
                    = static_cast<unsigned char>(r[k] ^ static_cast<unsigned char>(pq[offset + k]));
            r = cipher.encrypt(x);
        }
        // S: R followed by CIPH(R xor [j]^16) for j = 1, 2 ..., cut to d bytes.
        QByteArray s(reinterpret_cast<const char*>(r.data()), blockSize);
        for (quint64 j = 1; s.size() < d; ++j) {
            Block x = r;
            for (int k = 0; k < 8; ++k)
                x[blockSize - 1 - k] ^= static_cast<unsigned char>((j >> (8 * k)) & 0xff);
            const Block e = cipher.encrypt(x);
            s.append(reinterpret_cast<const char*>(e.data()), blockSize);
        }
        s.truncate(d);
        Bn y(BN_bin2bn(reinterpret_cast<const unsigned char*>(s.constData()), d, nullptr));
        if (!y)
            fail("out of memory");

        const size_t m = i % 2 == 0 ? u : v;
        const BIGNUM* modulus = i % 2 == 0 ? radixToU.get() : radixToV.get();
        const std::vector<unsigned>& other = encrypting ? a : bHalf;
        Bn c = numberOf(other.data(), other.size(), m_radix);
        const int ok
            = encrypting ? BN_add(c.get(), c.get(), y.get()) : BN_sub(c.get(), c.get(), y.get());
        if (ok != 1 || BN_nnmod(c.get(), c.get(), modulus, ctx.get()) != 1)
            fail("arithmetic failed");
        std::vector<unsigned> result = numeralsOf(c.get(), m, m_radix);
        if (encrypting) {
            a = std::move(bHalf);
            bHalf = std::move(result);
        } else {
            bHalf = std::move(a);
            a = std::move(result);
        }
    }
    std::vector<unsigned> out = std::move(a);
    out.insert(out.end(), bHalf.begin(), bHalf.end());
    return out;
}

namespace {

std::vector<unsigned> numeralsOfText(const QString& text, const QString& alphabet)
{
    std::vector<unsigned> numerals;
    numerals.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const qsizetype at = alphabet.indexOf(c);
        if (at < 0)
            fail("a character is not in the alphabet");
        numerals.push_back(static_cast<unsigned>(at));
    }
    return numerals;
}

QString textOfNumerals(const std::vector<unsigned>& numerals, const QString& alphabet)
{
    QString text;
    text.reserve(static_cast<qsizetype>(numerals.size()));
    for (unsigned numeral : numerals)
        text.append(alphabet.at(numeral));
    return text;
}

} // namespace

QString Ff1::encrypt(const QString& text, const QString& alphabet, const QByteArray& tweak) const
{
    if (static_cast<unsigned>(alphabet.size()) != m_radix)
        fail("the alphabet does not match the radix");
    return textOfNumerals(encrypt(numeralsOfText(text, alphabet), tweak), alphabet);
}

QString Ff1::decrypt(const QString& text, const QString& alphabet, const QByteArray& tweak) const
{
    if (static_cast<unsigned>(alphabet.size()) != m_radix)
        fail("the alphabet does not match the radix");
    return textOfNumerals(decrypt(numeralsOfText(text, alphabet), tweak), alphabet);
}

} // namespace tavro::crypto
