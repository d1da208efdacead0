// Tests of the demo data reader: both file forms, values by field type, every
// refusal with the place it names, and the shipped demo data itself.
#include "tools/tavrostore/demo_data.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTime>

using namespace tavro::storetool;

namespace {

class DemoFiles : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

QVariant valueOf(const DemoRow& row, const QString& field)
{
    for (const DemoValue& value : row.values) {
        if (value.field->name.compare(field, Qt::CaseInsensitive) == 0)
            return value.value;
    }
    return {};
}

TEST_F(DemoFiles, CsvRowsCarryTypedValuesAndSkipEmptyOnes)
{
    const QString path = write(QStringLiteral("KRINMAIN.csv"),
                               "# items\n"
                               "CODE,DESC,PRICE_LVLS1,PRICE_MUL,SALE_SDATE,TXBL\n"
                               "\n"
                               "COFFEE,\"Coffee, \"\"House\"\"\",1.95,3,2024-05-01,Y\n"
                               "TEA,Hot Tea,1.75,,,\n");
    const DemoTable table = readDemoFile(path);
    ASSERT_EQ(table.table->name, QStringLiteral("KRINMAIN"));
    ASSERT_EQ(table.rows.size(), 2);
    const DemoRow& coffee = table.rows.at(0);
    EXPECT_EQ(coffee.line, 4);
    EXPECT_EQ(valueOf(coffee, QStringLiteral("DESC")).toString(),
              QStringLiteral("Coffee, \"House\""));
    EXPECT_DOUBLE_EQ(valueOf(coffee, QStringLiteral("PRICE_LVLS1")).toDouble(), 1.95);
    EXPECT_EQ(valueOf(coffee, QStringLiteral("PRICE_MUL")).typeId(), QMetaType::Int);
    EXPECT_EQ(valueOf(coffee, QStringLiteral("SALE_SDATE")).toDate(), QDate(2024, 5, 1));
    // Empty cells are not given: the field keeps its type's empty value.
    EXPECT_EQ(table.rows.at(1).values.size(), 3);
    EXPECT_FALSE(valueOf(table.rows.at(1), QStringLiteral("TXBL")).isValid());
}

TEST_F(DemoFiles, IniSectionsAreRecords)
{
    const QString path = write(QStringLiteral("KRCSSTAT.ini"), "; stations\n"
                                                               "[1]\n"
                                                               "CODE = 1\n"
                                                               "tn_code1 = CS\n"
                                                               "DESC = Front = Register\n"
                                                               "[2]\n"
                                                               "CODE = 2\n");
    const DemoTable table = readDemoFile(path);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(valueOf(table.rows.at(0), QStringLiteral("TN_CODE1")).toString(),
              QStringLiteral("CS"));
    EXPECT_EQ(valueOf(table.rows.at(0), QStringLiteral("DESC")).toString(),
              QStringLiteral("Front = Register"));
    EXPECT_EQ(table.rows.at(1).line, 6);
}

struct BadFile
{
    const char* name;
    const char* file;
    const char* text;
    const char* message; // a part of the error's text
};

const BadFile badFiles[] = {
    {"unknown field", "KRINMAIN.csv", "CODE,PRICE\nA,1\n",
     "KRINMAIN.csv:1: the table KRINMAIN has no field PRICE"},
    {"too long", "KRCSOPER.csv", "CODE\nABCDEF\n",
     "KRCSOPER.csv:2: \"ABCDEF\" is longer than the 5 characters of CODE"},
    {"not a number", "KRINMAIN.csv", "CODE,ONHAND\nA,lots\n",
     "\"lots\" is not a number for ONHAND"},
    {"small integer range", "KRCSOPER.csv", "CODE,SECURITY\nA,40000\n",
     "not a small integer for SECURITY"},
    {"bad date", "KRARMAIN.csv", "CODE,START_DATE\nA,01/15/2024\n",
     "not a date (yyyy-MM-dd) for START_DATE"},
    {"bad time", "KRTCMAIN.csv", "OPER,IN\nA,9 o'clock\n", "not a time (HH:mm:ss) for IN"},
    {"value count", "KRCSOPER.csv", "CODE,PASS\nA\n", "KRCSOPER.csv:2: 1 values for 2 fields"},
    {"open quote", "KRCSOPER.csv", "CODE\n\"A\n", "a quoted value is not closed"},
    {"column twice", "KRCSOPER.csv", "CODE,code\n", "the field CODE is given twice"},
    {"no header", "KRCSOPER.csv", "# nothing\n", "no header row"},
    {"ini field twice", "KRMNINFO.ini", "[c]\nNAME = A\nname = B\n",
     "KRMNINFO.ini:3: the field NAME is given twice"},
    {"ini value before record", "KRMNINFO.ini", "NAME = A\n", "a value before the first [record]"},
    {"ini line without equals", "KRMNINFO.ini", "[c]\nNAME\n", "expected FIELD = value"},
    {"unknown table", "KRNOSUCH.csv", "CODE\n", "the store has no table KRNOSUCH"},
    {"other suffix", "KRCSOPER.txt", "CODE\n", "a table file ends in .csv or .ini"},
};

TEST_F(DemoFiles, BadFilesAreRefusedNamingThePlace)
{
    for (const BadFile& c : badFiles) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.file), c.text);
        try {
            readDemoFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const EDemoDataError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.message)))
                << error.Message().toStdString();
        }
        QFile::remove(path);
    }
}

TEST_F(DemoFiles, DirectoryKeepsDictionaryOrderAndIgnoresOtherFiles)
{
    write(QStringLiteral("KRINMAIN.csv"), "CODE\nA\n");
    write(QStringLiteral("KRCSOPER.csv"), "CODE\nMGR\n");
    write(QStringLiteral("Tillbrook.ini"), "[Hardware]\nPrinter=receipt\n");
    write(QStringLiteral("README.md"), "text\n");
    const QList<DemoTable> tables = readDemoData(dir());
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.at(0).table->name, QStringLiteral("KRCSOPER"));
    EXPECT_EQ(tables.at(1).table->name, QStringLiteral("KRINMAIN"));
}

TEST_F(DemoFiles, OneTableInTwoFilesIsRefused)
{
    write(QStringLiteral("KRCSOPER.csv"), "CODE\nMGR\n");
    write(QStringLiteral("KRCSOPER.ini"), "[a]\nCODE = ANN\n");
    EXPECT_THROW(readDemoData(dir()), EDemoDataError);
}

TEST_F(DemoFiles, DirectoryWithoutTableFilesIsRefused)
{
    write(QStringLiteral("README.md"), "text\n");
    EXPECT_THROW(readDemoData(dir()), EDemoDataError);
    EXPECT_THROW(readDemoData(QDir(dir()).filePath(QStringLiteral("missing"))), EDemoDataError);
}

// The shipped data must load, and hold what a first sale needs.
TEST(ShippedDemoData, ReadsAndHoldsWhatASaleNeeds)
{
    const QString source
        = qEnvironmentVariable("TAVRO_SOURCE_DIR", QStringLiteral(TAVRO_TEST_SOURCE_DIR));
    const QList<DemoTable> tables = readDemoData(QDir(source).filePath(QStringLiteral("demo")));
    auto rowsOf = [&](const char* name) -> QList<DemoRow> {
        for (const DemoTable& table : tables) {
            if (table.table->name == QLatin1String(name))
                return table.rows;
        }
        return {};
    };
    for (const char* name : {"KRMNINFO", "KRINCENT", "KRCSSTAT", "KRCSOPER", "KRMNMENU", "KRCSTAXS",
                             "KRINMAIN", "KRINSTOR", "KRARMAIN", "KRCSSLDP", "KRCSSLSP"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rowsOf(name).isEmpty());
    }
    ASSERT_EQ(rowsOf("KRMNINFO").size(), 1);
    // The stored sales to try reprints and voids on took their numbers from
    // the counters, which hand out the next ones.
    const DemoRow company = rowsOf("KRMNINFO").first();
    for (const char* name : {"KRCSHEAD", "KRCSHHST"}) {
        SCOPED_TRACE(name);
        for (const DemoRow& head : rowsOf(name)) {
            EXPECT_LT(valueOf(head, QStringLiteral("HD_TRAN")).toDouble(),
                      valueOf(company, QStringLiteral("NEXT_CSTRAN")).toDouble());
            EXPECT_LT(valueOf(head, QStringLiteral("HD_INVNUM")).toDouble(),
                      valueOf(company, QStringLiteral("NEXT_AR")).toDouble());
        }
    }

    // Every item is sellable at the stations' store: a plain price and a store row.
    QStringList stores;
    for (const DemoRow& station : rowsOf("KRCSSTAT"))
        stores.append(valueOf(station, QStringLiteral("STORE")).toString());
    QSet<QString> stocked;
    for (const DemoRow& row : rowsOf("KRINSTOR"))
        stocked.insert(valueOf(row, QStringLiteral("CODE")).toString() + QLatin1Char('/')
                       + valueOf(row, QStringLiteral("NUM")).toString());
    for (const DemoRow& item : rowsOf("KRINMAIN")) {
        const QString code = valueOf(item, QStringLiteral("CODE")).toString();
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(code, code.toUpper()); // the sale screen looks codes up in upper case
        EXPECT_EQ(valueOf(item, QStringLiteral("PRICE_HOW")).toString(), QStringLiteral("F"));
        EXPECT_GT(valueOf(item, QStringLiteral("PRICE_LVLS1")).toDouble(), 0);
        for (const QString& store : stores)
            EXPECT_TRUE(stocked.contains(code + QLatin1Char('/') + store));
    }

    // Every function code of the dispatcher has a row.
    QSet<QString> codes;
    for (const DemoRow& row : rowsOf("KRMNMENU"))
        codes.insert(valueOf(row, QStringLiteral("FUNC")).toString());
    const QStringList dispatched = QStringLiteral("AN AT CO CD LI LO NS PA PO RP TI TO XT ZT IL FC "
                                                  "GC SO CQ FU FO VO MC HI RS DS DI FX HL "
                                                  "DL VE DC LP PE CC QU PS PL TA")
                                       .split(QLatin1Char(' '));
    for (const QString& code : dispatched)
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();
}

} // namespace
