// Tests of weighed items sold through the real sale screen with the scale reader
// stand-in (tools/scalesim) started as the terminal starts the reader: found as
// "scale.exe" on the search path, without a shell, the scale file as its one
// argument; on time, late, empty first or never writing.
#include "platform/os/sleeper.h"
#include "tests/terminal/sale_fixture.h"

#include <QDir>
#include <QFile>

namespace {

using saletest::SaleTest;

// Sets an environment variable while it lives.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

class ScaleReaderTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        previousDir = QDir::currentPath();
        workDir = fixture.store().tempPath(QStringLiteral("register"));
        readerDir = fixture.store().tempPath(QStringLiteral("reader"));
        QDir().mkpath(workDir);
        QDir().mkpath(readerDir);
        QDir::setCurrent(workDir);
        // The reader is installed as "scale" on the search path.
        ASSERT_TRUE(QFile::link(QStringLiteral(TAVRO_SCALESIM), readerDir + "/scale"));
        path.emplace("PATH", (readerDir + ":" + qgetenv("PATH")).toLocal8Bit());
        fixture.addRow("KRINMAIN", {{"CODE", "SALAD"},
                                    {"DESC", "Salad Bar"},
                                    {"UOM", "##"},
                                    {"WEIGHT", 0.05},
                                    {"PRICE_LVLS1", 8.00},
                                    {"PRICE_HOW", "F"},
                                    {"TYPE", "I"}});
        fixture.addRow("KRINSTOR", {{"CODE", "SALAD"}, {"NUM", "     "}});
        fixture.addRow("KRINMAIN", {{"CODE", "BEEF"},
                                    {"DESC", "Ground Beef"},
                                    {"UOM", "#LB"},
                                    {"PRICE_LVLS1", 4.00},
                                    {"PRICE_HOW", "F"},
                                    {"TYPE", "I"}});
        fixture.addRow("KRINSTOR", {{"CODE", "BEEF"}, {"NUM", "     "}});
        fixture.addRow("KRCSOPER", {{"CODE", "A B"}, {"PASS", "22"}});
    }
    void TearDown() override
    {
        path.reset();
        QDir::setCurrent(previousDir);
        SaleTest::TearDown();
    }
    // The polls wait for real: the reader is another process.
    static void waitForReal() { tavro::os::setSleeper(nullptr); }
    double soldQuantity(double ref) { return line(1000, ref)["BD_QUAN"].toDouble(); }

    QString previousDir;
    QString workDir;
    QString readerDir;
    std::optional<EnvironmentValue> path;
};

TEST_F(ScaleReaderTest, ATaredItemSellsItsWeightLessTheTare)
{
    EnvironmentValue weight("SCALESIM_WEIGHT", "1.25");
    start();
    waitForReal();
    // A file left from the last weighing is not read as this one.
    QFile stale(QStringLiteral("OP1.SCL"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("9.99\r\n");
    stale.close();
    Form1->AddItem("SALAD", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Weigh Item: Place item on scale to be weighed, then click OK")});
    EXPECT_NEAR(soldQuantity(5), 1.20, 1e-9);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_EXT"].toDouble(), 9.60);
    EXPECT_EQ(receipt().mid(8), (QStringList{"SALAD                      $9.60", "Salad Bar",
                                             "       1.20 @       $8.00"}));
}

TEST_F(ScaleReaderTest, TheScaleFileIsOneArgumentWhateverTheOperatorCode)
{
    EnvironmentValue weight("SCALESIM_WEIGHT", "2.5");
    start(QStringLiteral("[Hardware]\nScale=0\n"));
    waitForReal();
    tavro::test::acceptOperator(QStringLiteral("A B"));
    Form1->AddItem("BEEF", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_DOUBLE_EQ(soldQuantity(5), 2.5);
    EXPECT_TRUE(QFile::exists(QStringLiteral("A B.SCL")));
}

TEST_F(ScaleReaderTest, AReaderThatWritesLateOrEmptyFirstIsWaitedFor)
{
    start(QStringLiteral("[Hardware]\nScale=0\n"));
    waitForReal();
    const struct
    {
        const char* mode;
        const char* delay;
        const char* weight;
    } cases[] = {{"ontime", "1200", "0.75"}, {"empty-first", "800", "1.5"}};
    double ref = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EnvironmentValue mode("SCALESIM_MODE", c.mode);
        EnvironmentValue delay("SCALESIM_DELAY_MS", c.delay);
        EnvironmentValue weight("SCALESIM_WEIGHT", c.weight);
        Form1->AddItem("BEEF", "1", "", "Y", "Y", 0);
        ref += 5;
        EXPECT_EQ(messages(), QStringList());
        EXPECT_DOUBLE_EQ(soldQuantity(ref), QString::fromLatin1(c.weight).toDouble());
    }
}

TEST_F(ScaleReaderTest, NoScaleFileSellsNothingAfterItsMessage)
{
    EnvironmentValue mode("SCALESIM_MODE", "none");
    start(QStringLiteral("[Hardware]\nScale=0\n"));
    // The polls are counted, not waited: the reader never writes.
    Form1->AddItem("BEEF", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Scale Error: Scale file not found OP1.SCL")});
    EXPECT_EQ(sleeper.waits, QList<int>(10, 500));
    // The line stays with quantity 0, for the operator to delete.
    EXPECT_DOUBLE_EQ(soldQuantity(5), 0);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_EXT"].toDouble(), 0);
}

TEST_F(ScaleReaderTest, AReturnOfAWeighedItemIsNotWeighed)
{
    start();
    Form1->AddItem("BEEF", "-2", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_DOUBLE_EQ(soldQuantity(5), -2);
    EXPECT_FALSE(QFile::exists(QStringLiteral("OP1.SCL")));
}

} // namespace
