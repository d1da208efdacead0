// Tests of the tavrostore command line on real stores: every table created,
// tables left out, the demo rows loaded and registered, and every refusal leaving
// what was there untouched.
#include "tools/tavrostore/command_line.h"

#include "platform/db/db_errors.h"
#include "platform/db/dictionary.h"
#include "platform/db/store.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbsession.h"
#include "platform/os/registry.h"
#include "tests/support/pg_server.h"
#include "tools/tavrostore/demo_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavro::storetool;

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("TAVRO_SOURCE_DIR", QStringLiteral(TAVRO_TEST_SOURCE_DIR));
}

// A valid SQLite database of one empty page: a database, but not a store.
QByteArray emptySqliteDatabase()
{
    QByteArray page(512, '\0');
    const QByteArray magic("SQLite format 3", 16); // with its terminating zero
    page.replace(0, 16, magic);
    auto put16 = [&](int at, int v) {
        page[at] = char(v >> 8);
        page[at + 1] = char(v);
    };
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            page[at + i] = char(v >> (24 - 8 * i));
    };
    put16(16, 512); // page size
    page[18] = 1;   // legacy write and read versions
    page[19] = 1;
    page[21] = 64; // payload fractions
    page[22] = 32;
    page[23] = 32;
    put32(24, 1); // change counter
    put32(28, 1); // pages
    put32(44, 4); // schema format
    put32(56, 1); // UTF-8
    put32(92, 1); // version-valid-for
    put32(96, 3040000);
    page[100] = 0x0D; // an empty leaf: the schema table has no rows
    put16(105, 512);
    return page;
}

class StoreTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_hadRegistry = qEnvironmentVariableIsSet("TAVRO_REGISTRY");
        m_previousRegistry = qgetenv("TAVRO_REGISTRY");
        qputenv("TAVRO_REGISTRY", path(QStringLiteral("registry.ini")).toLocal8Bit());
        // On the server engine every store is made on a schema of the test's own.
        if (tavro::test::testsOnServer()) {
            m_schema = tavro::test::PgServer::shared().createSchema();
            m_conninfo = tavro::test::PgServer::shared().conninfo(m_schema);
        }
    }
    void TearDown() override
    {
        TtbSession::defaultSession().closeUnusedConnections();
        if (!m_schema.isEmpty())
            tavro::test::PgServer::shared().dropSchema(m_schema);
        if (m_hadRegistry)
            qputenv("TAVRO_REGISTRY", m_previousRegistry);
        else
            qunsetenv("TAVRO_REGISTRY");
    }

    QString path(const QString& name) const { return QDir(m_temp.path()).filePath(name); }
    QString storeDir() const { return path(QStringLiteral("store")); }
    QString storeFile() const
    {
        return QDir(storeDir()).filePath(QString::fromLatin1(tavro::db::storeFileName));
    }

    // The store the commands make: the file, or the server file.
    QString madeStoreFile() const
    {
        return m_conninfo.isEmpty()
                   ? storeFile()
                   : QDir(storeDir()).filePath(QString::fromLatin1(tavro::db::serverFileName));
    }

    // Runs the tool; create and demo go to the test's server on the server engine.
    int run(QStringList arguments)
    {
        if (!m_conninfo.isEmpty()
            && (arguments.value(0) == QLatin1String("create")
                || arguments.value(0) == QLatin1String("demo")))
            arguments = arguments.mid(0, 1) + QStringList{QStringLiteral("--server"), m_conninfo}
                        + arguments.mid(1);
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return runStoreTool(arguments, out, err);
    }

    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int rowCount(const QString& table) const
    {
        TtbTable t;
        t.setDatabaseName(storeDir());
        t.setTableName(table);
        t.Open();
        const int count = t.RecordCount();
        t.Close();
        return count;
    }
    bool opens(const QString& table) const
    {
        try {
            rowCount(table);
            return true;
        } catch (const EDatabaseError&) {
            return false;
        }
    }

    QString m_out;
    QString m_err;
    QString m_schema;
    QString m_conninfo;

private:
    QTemporaryDir m_temp;
    QByteArray m_previousRegistry;
    bool m_hadRegistry = false;
};

TEST_F(StoreTool, CreateMakesEveryTableWithItsFields)
{
    ASSERT_EQ(run({QStringLiteral("create"), storeDir()}), exitOk) << m_err.toStdString();
    for (const tavro::db::TableDef& def : tavro::db::storeDictionary()) {
        SCOPED_TRACE(def.name.toStdString());
        TtbTable table;
        table.setDatabaseName(storeDir());
        table.setTableName(def.name);
        ASSERT_NO_THROW(table.Open());
        EXPECT_EQ(table.FieldCount(), def.fields.size());
        EXPECT_EQ(table.RecordCount(), 0);
        for (const tavro::db::IndexDef& index : def.indexes)
            EXPECT_NO_THROW(table.setIndexName(index.name)) << index.name.toStdString();
        table.Close();
    }
}

TEST_F(StoreTool, WithoutLeavesTheNamedTablesOut)
{
    ASSERT_EQ(run({QStringLiteral("create"), storeDir(), QStringLiteral("--without"),
                   QStringLiteral("KRSTMAIN"), QStringLiteral("krkdhead")}),
              exitOk)
        << m_err.toStdString();
    EXPECT_FALSE(opens(QStringLiteral("KRSTMAIN")));
    EXPECT_FALSE(opens(QStringLiteral("KRKDHEAD")));
    EXPECT_TRUE(opens(QStringLiteral("KRKDBODY")));
    EXPECT_TRUE(opens(QStringLiteral("KRCSHEAD")));
}

TEST_F(StoreTool, WithoutAnUnknownTableCreatesNothing)
{
    EXPECT_EQ(run({QStringLiteral("create"), storeDir(), QStringLiteral("--without"),
                   QStringLiteral("KRNOSUCH")}),
              exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("KRNOSUCH"))) << m_err.toStdString();
    EXPECT_FALSE(QFile::exists(madeStoreFile()));
}

TEST_F(StoreTool, UsageErrorsPrintTheUsageAndExitTwo)
{
    const struct
    {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"nothing", {}},
        {"unknown command", {QStringLiteral("frobnicate"), QStringLiteral("x")}},
        {"no directory", {QStringLiteral("create")}},
        {"unknown option",
         {QStringLiteral("create"), QStringLiteral("x"), QStringLiteral("--bogus")}},
        {"without on demo",
         {QStringLiteral("demo"), QStringLiteral("x"), QStringLiteral("--without"),
          QStringLiteral("KRSTMAIN")}},
        {"without nothing",
         {QStringLiteral("create"), QStringLiteral("x"), QStringLiteral("--without")}},
        {"two directories", {QStringLiteral("create"), QStringLiteral("x"), QStringLiteral("y")}},
        {"data without directory",
         {QStringLiteral("demo"), QStringLiteral("x"), QStringLiteral("--data")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = c.arguments;
        for (QString& argument : arguments) {
            if (argument == QLatin1String("x") || argument == QLatin1String("y"))
                argument = path(argument);
        }
        EXPECT_EQ(run(arguments), exitUsage);
        EXPECT_TRUE(m_err.contains(QStringLiteral("Usage:")));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
    }
}

TEST_F(StoreTool, DemoLoadsEveryDataRowAndRegistersTheStore)
{
    ASSERT_EQ(run({QStringLiteral("demo"), storeDir()}), exitOk) << m_err.toStdString();
    const QList<DemoTable> data = readDemoData(QDir(sourceDir()).filePath(QStringLiteral("demo")));
    ASSERT_FALSE(data.isEmpty());
    for (const DemoTable& table : data) {
        SCOPED_TRACE(table.table->name.toStdString());
        EXPECT_EQ(rowCount(table.table->name), table.rows.size());
    }
    EXPECT_EQ(rowCount(QStringLiteral("KRCSHEAD")), 0);
    EXPECT_EQ(
        tavro::os::readMachineValue(QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\Tavro"),
                                    QStringLiteral("PhysicalName")),
        QDir(storeDir()).absolutePath());
}

TEST_F(StoreTool, DemoValuesArriveTyped)
{
    ASSERT_EQ(run({QStringLiteral("demo"), storeDir()}), exitOk) << m_err.toStdString();
    TtbTable items;
    items.setDatabaseName(storeDir());
    items.setTableName(QStringLiteral("KRINMAIN"));
    items.Open();
    items.setIndexFieldNames(QStringLiteral("CODE"));
    ASSERT_TRUE(items.FindKey({QStringLiteral("COFFEE")}));
    EXPECT_EQ(items.FieldByName(QStringLiteral("DESC")).AsString(),
              QStringLiteral("Coffee, House Blend 12oz"));
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("PRICE_LVLS1")).AsFloat(), 1.95);
    EXPECT_EQ(items.FieldByName(QStringLiteral("PRICE_HOW")).AsString(), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("SALES13")).AsFloat(), 0);
}

TEST_F(StoreTool, DemoReplacesAStoreOnlyWithForce)
{
    ASSERT_EQ(run({QStringLiteral("demo"), storeDir()}), exitOk) << m_err.toStdString();
    const int items = rowCount(QStringLiteral("KRINMAIN"));
    EXPECT_EQ(run({QStringLiteral("demo"), storeDir()}), exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("--force"))) << m_err.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("KRINMAIN")), items);
    ASSERT_EQ(run({QStringLiteral("demo"), storeDir(), QStringLiteral("--force")}), exitOk)
        << m_err.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("KRINMAIN")), items);
}

TEST_F(StoreTool, BadDemoDataLeavesTheExistingStoreAlone)
{
    ASSERT_EQ(run({QStringLiteral("demo"), storeDir()}), exitOk) << m_err.toStdString();
    const int items = rowCount(QStringLiteral("KRINMAIN"));
    writeFile(path(QStringLiteral("bad/KRINMAIN.csv")), "CODE,PRICE\nA,1\n");
    EXPECT_EQ(run({QStringLiteral("demo"), storeDir(), QStringLiteral("--force"),
                   QStringLiteral("--data"), path(QStringLiteral("bad"))}),
              exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("no field PRICE"))) << m_err.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("KRINMAIN")), items);
}

// A new store is loaded while its files are read; a bad row late in a file
// leaves no store behind, and the message names the file and line.
TEST_F(StoreTool, BadDemoDataLeavesNoNewStore)
{
    const QString data = path(QStringLiteral("bad"));
    QDir().mkpath(data);
    for (const QFileInfo& info :
         QDir(QDir(sourceDir()).filePath(QStringLiteral("demo"))).entryInfoList(QDir::Files))
        QFile::copy(info.filePath(), QDir(data).filePath(info.fileName()));
    writeFile(QDir(data).filePath(QStringLiteral("KRMNMENU.csv")),
              "FUNC,NAME,SEC\nAA,First,1\nAB,Second,x\n");
    const QString target = path(QStringLiteral("fresh"));
    EXPECT_EQ(run({QStringLiteral("demo"), target, QStringLiteral("--data"), data}), exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("KRMNMENU.csv:3:"))) << m_err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(StoreTool, NonStoreFilesAreRefusedAndKept)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"garbage bytes", QByteArray("this is not a database\n\x01\x02\x03", 26).repeated(200)},
        {"database without the tables", emptySqliteDatabase()},
    };
    const QList<QStringList> commands = {
        {QStringLiteral("create")},
        {QStringLiteral("create"), QStringLiteral("--force")},
        {QStringLiteral("demo")},
        {QStringLiteral("demo"), QStringLiteral("--force")},
    };
    for (const auto& file : files) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(file.name) + ": "
                         + command.join(QLatin1Char(' ')).toStdString());
            writeFile(storeFile(), file.bytes);
            QStringList arguments{command.first(), storeDir()};
            arguments += command.mid(1);
            EXPECT_EQ(run(arguments), exitFailed);
            EXPECT_TRUE(m_err.contains(QStringLiteral("is not a store database")))
                << m_err.toStdString();
            EXPECT_EQ(readFile(storeFile()), file.bytes);
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("registry.ini"))));
        }
    }
}

TEST_F(StoreTool, ADirectoryThatIsAFileIsRefusedAndKept)
{
    const QByteArray bytes("notes\n");
    writeFile(storeDir(), bytes);
    EXPECT_EQ(run({QStringLiteral("demo"), storeDir(), QStringLiteral("--force")}), exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("not a directory"))) << m_err.toStdString();
    EXPECT_EQ(readFile(storeDir()), bytes);
}

// A server database that holds tables of its own is no store: it is refused,
// even with --force, and its tables are left as they were.
TEST_F(StoreTool, ADatabaseWithOtherTablesIsRefusedAndKept)
{
    if (m_conninfo.isEmpty())
        GTEST_SKIP() << "a store on a server";
    tavro::test::PgServer::shared().exec(
        QStringLiteral("CREATE TABLE %1.accounts (id integer); INSERT INTO %1.accounts VALUES (7)")
            .arg(m_schema));
    for (const QStringList& command :
         {QStringList{QStringLiteral("create"), storeDir()},
          QStringList{QStringLiteral("demo"), storeDir(), QStringLiteral("--force")}}) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(command), exitFailed);
        EXPECT_TRUE(m_err.contains(QStringLiteral("is not a store database")))
            << m_err.toStdString();
        EXPECT_FALSE(QFile::exists(madeStoreFile()));
    }
    EXPECT_NO_THROW(tavro::test::PgServer::shared().exec(
        QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM %1.accounts) <> 1 THEN "
                       "RAISE EXCEPTION 'changed'; END IF; END $$")
            .arg(m_schema)));
}

// The store on a server is found through its tavro.server file, which holds the
// connection string as its one line.
TEST_F(StoreTool, AServerStoreIsOneLineInItsDirectory)
{
    if (m_conninfo.isEmpty())
        GTEST_SKIP() << "a store on a server";
    ASSERT_EQ(run({QStringLiteral("create"), storeDir()}), exitOk) << m_err.toStdString();
    EXPECT_EQ(readFile(madeStoreFile()), m_conninfo.toUtf8() + '\n');
    EXPECT_FALSE(QFile::exists(storeFile()));
    EXPECT_TRUE(opens(QStringLiteral("KRCSHEAD")));
    EXPECT_EQ(run({QStringLiteral("create"), storeDir()}), exitFailed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("already holds a store"))) << m_err.toStdString();
}

} // namespace
