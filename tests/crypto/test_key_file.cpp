// Key files: the key is read only from a file of the reading user that nobody
// else may read or write.
#include "platform/crypto/key_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tavro::crypto::readKeyFile;

namespace {

class KeyFileTest : public ::testing::Test
{
protected:
    QString write(const QByteArray& text, QFileDevice::Permissions permissions)
    {
        const QString name = dir.filePath(QStringLiteral("card.key"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        file.setPermissions(permissions);
        return name;
    }
    QTemporaryDir dir;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};

TEST_F(KeyFileTest, ReadsKeysOfTheThreeAesSizes)
{
    for (int digits : {32, 48, 64}) {
        SCOPED_TRACE(digits);
        const QByteArray hex = QByteArray("0123456789abcdefABCDEF0123456789abcdef0123456789abcdef"
                                          "0123456789")
                                   .left(digits);
        const auto read = readKeyFile(write(hex + "\n", ownerOnly));
        EXPECT_TRUE(read.ok()) << read.problem.toStdString();
        EXPECT_EQ(read.key, QByteArray::fromHex(hex));
    }
}

TEST_F(KeyFileTest, RefusesMissingOpenAndMalformedFiles)
{
    const QByteArray key = QByteArray(64, 'a');
    const QString missing = dir.filePath(QStringLiteral("none.key"));
    EXPECT_EQ(readKeyFile(QString()).problem,
              QStringLiteral("no card key file is set up at this station"));
    EXPECT_TRUE(readKeyFile(missing).problem.endsWith(QStringLiteral(" does not exist")));
    for (auto permissions : {ownerOnly | QFileDevice::ReadGroup, ownerOnly | QFileDevice::ReadOther,
                             ownerOnly | QFileDevice::WriteOther}) {
        const auto read = readKeyFile(write(key, permissions));
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.key.isEmpty());
        EXPECT_TRUE(read.problem.endsWith(QStringLiteral(" may be read by other users")));
    }
    for (const QByteArray& bad :
         {QByteArray("abc"), QByteArray(63, 'a'), QByteArray(64, 'g'), QByteArray()}) {
        const auto read = readKeyFile(write(bad, ownerOnly));
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.problem.contains(QStringLiteral("does not hold a key")));
    }
}

} // namespace
