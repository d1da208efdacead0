// Key files with the owner and permission checks that keep a key to the user
// it belongs to. Part of the platform layer (platform/crypto).
#include "platform/crypto/key_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <openssl/crypto.h>

#include <unistd.h>

namespace tavro::crypto {

namespace {

constexpr QFileDevice::Permissions othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;

QString named(const QString& fileName)
{
    return QStringLiteral("the card key file ") + fileName;
}

} // namespace

KeyFileContents readKeyFile(const QString& fileName)
{
    KeyFileContents result;
    if (fileName.trimmed().isEmpty()) {
        result.problem = QStringLiteral("no card key file is set up at this station");
        return result;
    }
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) {
        result.problem = named(fileName) + QStringLiteral(" does not exist");
        return result;
    }
    if (info.ownerId() != ::geteuid()) {
        result.problem = named(fileName) + QStringLiteral(" belongs to another user");
        return result;
    }
    if (info.permissions() & othersMay) {
        result.problem = named(fileName) + QStringLiteral(" may be read by other users");
        return result;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = named(fileName) + QStringLiteral(" can not be read");
        return result;
    }
    QByteArray text = file.readLine(1024).trimmed();
    const bool hex = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (hex && (text.size() == 32 || text.size() == 48 || text.size() == 64))
        result.key = QByteArray::fromHex(text);
    else
        result.problem
            = named(fileName)
              + QStringLiteral(" does not hold a key of 32, 48 or 64 hexadecimal digits");
    OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()));
    return result;
}

} // namespace tavro::crypto
