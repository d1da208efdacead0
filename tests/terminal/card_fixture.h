// Test support of the card tests: the real card-authorisation simulator
// (cardsim) run as a process on a request directory of the test's own, a key
// file for the stored card data, and the sale fixture's terminal with a
// CreditCard section pointing at both.
#pragma once

#include "tests/terminal/sale_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <functional>
#include <memory>

namespace cardtest {

// cardsim on `directory` with `options`, stopped when the object goes.
class Simulator
{
public:
    Simulator(const QString& directory, const QStringList& options)
    {
        m_process.setProgram(qEnvironmentVariable("TAVRO_BIN_DIR") + QStringLiteral("/cardsim"));
        m_process.setArguments(QStringList{directory} + options);
        m_process.start();
        // Ready once it says what it watches.
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            ADD_FAILURE() << "cardsim did not start";
    }
    ~Simulator()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

private:
    QProcess m_process;
};

// Waits up to `ms` for `done`, looking every 10 ms.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (done())
            return true;
        QThread::msleep(10);
    }
    return done();
}

inline QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CardTest : public saletest::SaleTest
{
protected:
    void SetUp() override
    {
        saletest::SaleTest::SetUp();
        ccDir = fixture.store().tempPath(QStringLiteral("cc"));
        keyFile = fixture.store().tempPath(QStringLiteral("card.key"));
        QFile key(keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n");
        key.close();
        key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The terminal with card settings (`extra` adds keys to [CreditCard]).
    void startWithCards(const QString& extra = QString(), const QString& sections = QString())
    {
        QDir().mkpath(ccDir);
        start(QStringLiteral("[CreditCard]\nPath=%1/\nTerminal=1\nTimeOut=%2\nKeyFile=%3\n%4\n%5")
                  .arg(ccDir)
                  .arg(timeOut)
                  .arg(keyFile, extra, sections));
    }
    QString ccFile(const QString& name) const { return ccDir + QLatin1Char('/') + name; }
    // "caption: text" of the message boxes shown since the last call.
    QStringList boxes()
    {
        QStringList texts;
        for (const tavro::test::ShownDialog& shown : fixture.host().shown())
            if (shown.className == QLatin1String("TwMessageOk"))
                texts << shown.caption + QStringLiteral(": ") + shown.text;
        fixture.host().clearRecord();
        return texts;
    }
    // The bytes of every file of the store (the database and its journal).
    QByteArray storeBytes()
    {
        QByteArray bytes;
        const QDir dir(fixture.store().dir());
        for (const QString& name : dir.entryList(QDir::Files))
            bytes += fileBytes(dir.filePath(name));
        return bytes;
    }

    QString ccDir;
    QString keyFile;
    int timeOut = 400;
};

} // namespace cardtest
