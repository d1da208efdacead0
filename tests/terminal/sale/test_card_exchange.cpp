// The card exchange's files: the request line on disk, the directory and logs
// for this user only, the request log's numbering, complete and half-written
// answers, stale and late answers, and the withdrawal of an untaken request.
#include "terminal/sale/card_exchange.h"
#include "terminal/sale/terminal_settings.h"

#include "platform/rtl/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Drives one CardExchange through real files in a temporary directory, with the tests playing the
// card program by writing answers and removing requests. The clock is stopped at 14:05 on 15 March
// 2024 so that log stamps can be compared exactly, and it is reset after each test because it is
// shared by the whole program. CCPath ends in a slash, as file names are appended to it directly,
// and its directory does not exist until put or the exchange makes it.
class CardExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 5)));
        settings.CCPath = dir.path() + QStringLiteral("/cc/");
        settings.CCTerminal = QStringLiteral("3");
    }
    void TearDown() override { tavro::rtl::resetClock(); }

    QString path(const QString& name) const { return settings.CCPath + name; }
    void put(const QString& name, const QByteArray& bytes) const
    {
        // Lets a test leave an answer or a log before the exchange has written anything.
        QDir().mkpath(settings.CCPath);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray bytesOf(const QString& name)
    {
        // A file that cannot be opened reads as empty, so a missing file fails the comparison in
        // the test.
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    TerminalSettings settings;
    CardExchange exchange;
};

// Every permission bit beyond the owner's; a path passes when it has none of them.
constexpr QFileDevice::Permissions groupOrOthers
    = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST_F(CardExchangeTest, WritesOneLineInADirectoryOfThisUserOnly)
{
    EXPECT_FALSE(exchange.busy());
    exchange.writeRequest(settings, QStringLiteral("\"C1\",\"Ä\""));
    EXPECT_TRUE(exchange.busy());
    // The letter Ä is the single byte C4 on disk, where UTF-8 would take two, and the line ends in
    // CR LF.
    EXPECT_EQ(bytesOf(path("ICVER3.REQ")), QByteArray("\"C1\",\"\xC4\"\r\n"));
    EXPECT_FALSE(QFileInfo(settings.CCPath).permissions() & groupOrOthers);
    EXPECT_FALSE(QFileInfo(path("ICVER3.REQ")).permissions() & groupOrOthers);
}

TEST_F(CardExchangeTest, LogsUnderTheFirstFreeNumberUntilTheNamesRunOut)
{
    settings.CCLog = true;
    for (const char* taken : {"cclog.001", "cclog.002", "cclog.003", "cclog.004"})
        put(QString::fromLatin1(taken), "x");
    EXPECT_EQ(exchange.writeLog(settings, QStringLiteral("masked")), path("cclog.005"));
    EXPECT_EQ(bytesOf(path("cclog.005")), QByteArray("masked\r\n"));
    EXPECT_FALSE(QFileInfo(path("cclog.005")).permissions() & groupOrOthers);

    // Number 005 was taken by the log just written, so filling 006 to 999 leaves no free name.
    for (int n = 6; n <= 999; ++n)
        put(QStringLiteral("cclog.%1").arg(n, 3, 10, QLatin1Char('0')), "x");
    EXPECT_TRUE(exchange.writeLog(settings, QStringLiteral("masked")).isEmpty());
    EXPECT_FALSE(exchange.logging(settings));
    // Freeing a number does not bring logging back: once the names have run out, this exchange
    // stays silent although CCLog is still set.
    QFile::remove(path("cclog.500"));
    EXPECT_TRUE(exchange.writeLog(settings, QStringLiteral("masked")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("cclog.500")));
}

TEST_F(CardExchangeTest, WaitsForTheLineBreakOfAHalfWrittenAnswer)
{
    exchange.writeRequest(settings, QStringLiteral("req"));
    EXPECT_EQ(exchange.poll(settings).state, CardExchange::AnswerState::None);
    // A file that exists but is empty already counts as an answer on its way, unlike no file at
    // all.
    put("ICVER3.ANS", "");
    EXPECT_EQ(exchange.poll(settings).state, CardExchange::AnswerState::Incomplete);
    put("ICVER3.ANS", "\"Y12");
    EXPECT_EQ(exchange.poll(settings).state, CardExchange::AnswerState::Incomplete);
    EXPECT_TRUE(exchange.busy());
    // Only the first line is handed over, its quotes kept. Taking it removes both files, including
    // the request that nobody picked up here, and frees the exchange for the next one.
    put("ICVER3.ANS", "\"Y123456\"\r\nsecond line\r\n");
    const CardExchange::Answer answer = exchange.poll(settings);
    EXPECT_EQ(answer.state, CardExchange::AnswerState::Ready);
    EXPECT_EQ(answer.line, QStringLiteral("\"Y123456\""));
    EXPECT_FALSE(QFileInfo::exists(path("ICVER3.ANS")));
    EXPECT_FALSE(QFileInfo::exists(path("ICVER3.REQ")));
    EXPECT_FALSE(exchange.busy());
}

TEST_F(CardExchangeTest, AStaleAnswerIsReadDeletedAndLogged)
{
    EXPECT_FALSE(exchange.removeStaleAnswer(settings));
    // A bare LF is enough to complete a line, although the exchange itself writes CR LF.
    put("ICVER3.ANS", "\"Y777\"\n");
    EXPECT_EQ(exchange.removeStaleAnswer(settings), QStringLiteral("\"Y777\""));
    EXPECT_FALSE(QFileInfo::exists(path("ICVER3.ANS")));
    EXPECT_EQ(bytesOf(path("cclate.log")),
              QByteArray("2024-03-15 14:05:00 ") + path("ICVER3.ANS").toUtf8() + ": \"Y777\"\r\n");
    EXPECT_FALSE(QFileInfo(path("cclate.log")).permissions() & groupOrOthers);
}

TEST_F(CardExchangeTest, AbandoningWithdrawsAnUntakenRequestAndKeepsALateAnswer)
{
    exchange.writeRequest(settings, QStringLiteral("req"));
    // The request file is still there, so nobody has taken it and it can be withdrawn.
    const CardExchange::Abandoned untaken = exchange.abandon(settings);
    EXPECT_TRUE(untaken.withdrawn);
    EXPECT_FALSE(untaken.lateAnswer);
    EXPECT_FALSE(QFileInfo::exists(path("ICVER3.REQ")));
    EXPECT_FALSE(exchange.busy());

    // The program took the request and answered just as the wait ended.
    exchange.writeRequest(settings, QStringLiteral("req"));
    // Removing the file stands for the card program taking the request. Nothing is left to
    // withdraw then, and the waiting answer must be returned and logged, since the program may
    // have acted on the card.
    QFile::remove(path("ICVER3.REQ"));
    put("ICVER3.ANS", "\"NDECLINED\"\r\n");
    const CardExchange::Abandoned taken = exchange.abandon(settings);
    EXPECT_FALSE(taken.withdrawn);
    EXPECT_EQ(taken.lateAnswer, QStringLiteral("\"NDECLINED\""));
    EXPECT_FALSE(QFileInfo::exists(path("ICVER3.ANS")));
    EXPECT_TRUE(bytesOf(path("cclate.log")).contains("NDECLINED"));
}

TEST_F(CardExchangeTest, TheMerchantIdIsFilledOnceFromTheCompany)
{
    settings.CCType = QStringLiteral("PC");
    int reads = 0;
    const auto company = [&reads] {
        ++reads;
        return QStringLiteral("88123");
    };
    // Asking for the current id does not run the lookup; only merchantId does, and just the first
    // time.
    EXPECT_TRUE(exchange.currentMerchantId(settings).isEmpty());
    EXPECT_EQ(exchange.merchantId(settings, company), QStringLiteral("88123"));
    EXPECT_EQ(exchange.merchantId(settings, company), QStringLiteral("88123"));
    EXPECT_EQ(exchange.currentMerchantId(settings), QStringLiteral("88123"));
    EXPECT_EQ(reads, 1);
    settings.CCMID = QStringLiteral("M1");
    // A new exchange is needed because the first one already holds 88123. An id in the settings
    // wins over the company's, so the count of lookups stays at 1.
    CardExchange other;
    EXPECT_EQ(other.merchantId(settings, company), QStringLiteral("M1"));
    EXPECT_EQ(reads, 1);
}

} // namespace
