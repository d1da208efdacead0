// Tests of the data module: which tables start-up opens under which options,
// its reports for tables that fail to open, the redirection of the tables to
// other databases, the values it writes into the sale screen and the balance.
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/vcl/application.h"
#include "terminal/startup.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Opens the fixture's store table and appends one row with the given values.
void addRow(const QString& table, const QList<std::pair<QString, QVariant>>& values)
{
    // This view is separate from the data module's tables. Rows meant for start-up must be added
    // before the module is created, and later ones are seen after RefreshTables.
    TtbTable t;
    t.setTableName(table);
    t.Open();
    t.Append();
    // Values go in as text and the field converts them, so one list can mix strings and numbers.
    for (const auto& [field, value] : values)
        t.FieldByName(field).setAsString(value.toString());
    t.Post();
}

// The names come in the module's component order, so a list compared with this result must follow
// that order.
QStringList openTables()
{
    QStringList names;
    for (TtbTable* table : dm->Tables()) {
        if (table->Active())
            names.append(table->objectName());
    }
    return names;
}

// Component names, not table names, and matched with their exact case. The list is not in
// component order, so it serves for membership tests only.
const QStringList alwaysOpen = {
    "tbkrcsoper", "tbkrcsstat", "tbkrmninfo",     "tbkrinmain",     "tbkrinstor", "tbkrcshead",
    "tbkrcsbody", "tbkrcsserl", "tbkrcszfil",     "tbkrinmainlook", "tbKRARMAIN", "tbKRINMULT",
    "tbKRMNMENU", "tbKRCSTAXS", "tbKRGLACCT",     "tbKRTCMAIN",     "tbKRTCHIST", "tbKRINRECI",
    "tbKRCSSLDP", "tbKRARINVS", "tbKRCSHEADLOOK", "tbKRCSBODYLOOK", "tbKRINSERL",
};

class DataModuleTest : public ::testing::Test
{
protected:
    explicit DataModuleTest(const QStringList& omitted = {})
        : fixture(omitted)
    {}
    // The ini file must be written before createBoth, because the options are acted on while the
    // two objects are being created. A test that needs rows at start-up adds them before calling
    // this.
    void start(const QString& ini = {})
    {
        fixture.writeIni(ini);
        fixture.createBoth();
    }
    TerminalFixture fixture;
};

TEST_F(DataModuleTest, ComponentsAreNamedAndSetUpAsTheScreenExpects)
{
    fixture.createSaleScreen();
    // The sale screen comes first because the module writes into it. This module is made directly,
    // so its set-up can be examined without the start-up sequence.
    Tdm module;
    EXPECT_EQ(module.Tables().size(), 51);
    for (TtbTable* table : module.Tables()) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_EQ(table->DatabaseName(), "Tavro");
        EXPECT_TRUE(table->objectName().startsWith("tb"));
    }
    EXPECT_EQ(module.tbkrinstor->TableName(), "KRINSTOR");
    // A LOOK table is a second view of the same store table with a position of its own.
    EXPECT_EQ(module.tbKRCSHEADLOOK->TableName(), "KRCSHEAD");
    EXPECT_EQ(module.tbKRMNMENU->IndexName(), "2 - FUNC");
    // The detail table is indexed on BD_TRAN and tied to the header's data source, so it shows the
    // lines of the current header. The lookup view below has no master and is not limited to one
    // sale.
    EXPECT_EQ(module.tbkrcsbody->IndexFieldNames(), "BD_TRAN");
    EXPECT_EQ(module.tbkrcsbody->MasterSource(), module.dsKRCSHEAD);
    EXPECT_EQ(module.tbKRCSBHST->MasterFields(), "HD_TRAN");
    EXPECT_EQ(module.tbKRCSBODYLOOK->MasterSource(), nullptr);
    EXPECT_EQ(module.tbKRSTMAIN->Filter(), "FLAG = 'Y'");
    EXPECT_TRUE(module.tbKRSTMAIN->Filtered());
    EXPECT_TRUE(module.tbKRCSSLDP->ReadOnly());
    EXPECT_EQ(module.dsKRRETABL->DataSet(), module.tbKRRETABL);
}

TEST_F(DataModuleTest, DefaultsOpenTheCoreTablesOnly)
{
    // Start-up copies DEF_MAX into the sale screen as MaxQuantity and closes KRINCENT again, so
    // the table is not among the open ones.
    addRow("KRINCENT", {{"DEF", "Y"}, {"DEF_MAX", 250}});
    start();
    // Puts the expected names into component order, so the comparison finds tables missing and
    // tables opened in excess.
    EXPECT_EQ(openTables(), [] {
        QStringList inComponentOrder;
        for (TtbTable* t : dm->Tables())
            if (alwaysOpen.contains(t->objectName()))
                inComponentOrder.append(t->objectName());
        return inComponentOrder;
    }());
    EXPECT_TRUE(fixture.host().shown().isEmpty())
        << fixture.host().transcript().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(Form1->Core().MaxQuantity, 250);
    EXPECT_FALSE(dm->tbKRINCENT->Active());
    EXPECT_FALSE(Form1->Core().UseTables);
    EXPECT_FALSE(Form1->Core().CustomerRewards);

    // Called directly so that dm still exists and its tables can be checked afterwards.
    dm->DataModuleDestroy();
    EXPECT_TRUE(openTables().isEmpty());
}

// The opened list holds only what the option adds to alwaysOpen, in component order.
struct OptionCase
{
    const char* name;
    const char* ini;
    QStringList opened;
};

// GoogleTest prints a parameter through this function, so a failure shows the case name instead of
// raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

// DataModuleTest already derives from Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class OptionTest : public DataModuleTest, public ::testing::WithParamInterface<OptionCase>
{
};

TEST_P(OptionTest, OpensTheTablesOfTheOption)
{
    start(QString::fromLatin1(GetParam().ini));
    QStringList extra = openTables();
    for (const QString& name : alwaysOpen)
        extra.removeAll(name);
    EXPECT_EQ(extra, GetParam().opened);
    // Opening the right tables is not enough: no message may have been shown on the way.
    EXPECT_TRUE(fixture.host().shown().isEmpty())
        << fixture.host().transcript().join('\n').toStdString();
}

// FAME and GemCor each open the same three student tables. A switch is on when written as 1, and
// True counts as off. Notes and tips are switched in the Printing and CreditCard sections, not in
// Options.
const OptionCase optionCases[] = {
    {"Fame", "[Options]\nFAME=1\n", {"tbKRSTMAIN", "tbKRSTCANS", "tbKRSTTANS"}},
    {"GemCorWithoutFame", "[Options]\nGemCor=1\n", {"tbKRSTMAIN", "tbKRSTCANS", "tbKRSTTANS"}},
    {"Kds", "[Options]\nKDS=1\n", {"tbKRKDHEAD", "tbKRKDBODY"}},
    {"Tables", "[Options]\nTables=1\n", {"tbKRRETABL", "tbKRCSTABL"}},
    {"Nutrition", "[Options]\nNutrition=1\n", {"tbKRINNUTR", "tbKRINDETL"}},
    {"Rewards", "[Options]\nCustomerRewards=1\n", {"tbKRCRITEM", "tbKRCRHIST"}},
    {"Wic", "[Options]\nWIC=1\n", {"tbKRINGDET"}},
    {"Categories", "[Options]\nCatMessages=1\n", {"tbKRINCATS"}},
    {"CrossReference", "[Options]\nCrossReference=1\n", {"tbKRINCROS"}},
    {"CustomerNotes", "[Printing]\nCustomerNotes=1\n", {"tbKRARINFO"}},
    {"Tips", "[CreditCard]\nFood=1\n", {"tbKRCSTIPS"}},
    {"OptionsWrittenTrueAreOff", "[Options]\nFAME=True\nKDS=True\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Options, OptionTest, ::testing::ValuesIn(optionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataModuleTest, WritesTheSwitchesIntoTheSaleScreen)
{
    start("[Options]\nTables=1\nCustomerRewards=1\n");
    EXPECT_TRUE(Form1->Core().UseTables);
    EXPECT_TRUE(Form1->Core().CustomerRewards);
}

// The flag is read at start-up, so each value needs its own fixture. It is local to the loop body,
// and one pass is torn down before the next begins.
TEST(DataModuleNotes, ItemNotesOpenOnlyForAnUpperCaseY)
{
    for (const char* notes : {"Y", "y", "N"}) {
        SCOPED_TRACE(notes);
        TerminalFixture local;
        addRow("KRMNINFO", {{"NAME", "Store"}, {"DEF_NOTES", notes}});
        local.createBoth();
        EXPECT_EQ(dm->tbKRINNOTE->Active(), QString(notes) == "Y");
    }
}

TEST_F(DataModuleTest, BalanceIsOpeningBalancePlusCurrentReceivables)
{
    addRow("KRARMAIN", {{"CODE", "C1"}, {"OPEN_BAL", 10.25}, {"CUR_AR", 2.5}});
    start();
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"C1"}));
    // A calculated field: 10.25 + 2.5 = 12.75, and 10.25 - 0.25 = 10 after the edit. Quarters are
    // exact in binary, so no rounding enters.
    EXPECT_DOUBLE_EQ(dm->tbKRARMAINTotalBal->AsFloat(), 12.75);
    dm->tbKRARMAIN->Edit();
    dm->tbKRARMAIN->FieldByName("CUR_AR").setAsFloat(-0.25);
    dm->tbKRARMAIN->Post();
    EXPECT_DOUBLE_EQ(dm->tbKRARMAINTotalBal->AsFloat(), 10);
}

TEST_F(DataModuleTest, FunctionCodesOutsideAaToZzAreHidden)
{
    // The bounds compare by character code: A1 falls before AA because digits precede letters, and
    // zz falls after ZZ because lower case follows upper case. The rows are added out of order to
    // show that the index sorts them.
    for (const char* code : {"CS", "A1", "AA", "ZZ", "zz"})
        addRow("KRMNMENU", {{"FUNC", code}, {"NAME", code}});
    start();
    QStringList seen;
    for (dm->tbKRMNMENU->First(); !dm->tbKRMNMENU->Eof(); dm->tbKRMNMENU->Next())
        seen.append(dm->tbKRMNMENU->FieldByName("FUNC").AsString());
    EXPECT_EQ(seen, QStringList({"AA", "CS", "ZZ"}));
}

TEST_F(DataModuleTest, RefreshSeesRowsOfOtherViews)
{
    start();
    // The table is already open and empty when the row is added, so the row can be found only if
    // the refresh works.
    ASSERT_TRUE(dm->tbkrinmain->IsEmpty());
    addRow("KRINMAIN", {{"CODE", "A"}});
    dm->RefreshTables();
    dm->tbkrinmain->First();
    EXPECT_EQ(dm->tbkrinmain->FieldByName("CODE").AsString(), "A");
}

TEST_F(DataModuleTest, AliasMovesEveryTableAndCompanyOnlyTheCompanyRecord)
{
    // Branch and Head are two names for one directory, so the company record can open under its
    // own alias. Tavro still leads to the fixture's store, which makes a table that was not moved
    // recognisable.
    StoreFixture other(tavro::db::storeDictionary(), "Branch");
    other.registerAlias("Tavro", fixture.store().dir());
    other.registerAlias("Head", other.dir());
    start("[Options]\nAlias=Branch\nCompany=Head\n");
    for (TtbTable* table : dm->Tables()) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_EQ(table->DatabaseName(), table == dm->tbkrmninfo ? "Head" : "Branch");
    }
    EXPECT_TRUE(dm->tbkrinmain->Active());
    // The alias name alone would not prove the move, so the file actually opened is compared, as
    // absolute paths.
    EXPECT_EQ(QDir(dm->tbkrinmain->databaseFile()).absolutePath(),
              QDir(other.databaseFile()).absolutePath());
    EXPECT_TRUE(dm->tbkrmninfo->Active());
}

// The omitted tables are not created in the store. The transcript must match in full, in order and
// with nothing extra.
struct MissingCase
{
    const char* name;
    QStringList omitted;
    const char* ini;
    QStringList transcript;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissingTable : public ::testing::TestWithParam<MissingCase>
{
};

TEST_P(MissingTable, IsReportedAndStartUpGoesOn)
{
    TerminalFixture fixture(GetParam().omitted);
    fixture.writeIni(QString::fromLatin1(GetParam().ini));
    fixture.createBoth();
    QStringList expected;
    for (const QString& line : GetParam().transcript)
        expected.append(QString(line).replace("<title>", Application->Title()));
    EXPECT_EQ(fixture.host().transcript(), expected);
    // KRTCHIST being open shows that start-up went on after the report.
    EXPECT_TRUE(dm->tbKRTCHIST->Active() || GetParam().omitted.contains("KRINCENT"));
}

// KRCSHEAD is reported twice because its main view and its LOOK view each fail to open. Most
// optional tables have a message of their own, but the categories use the wording of the core
// tables.
const MissingCase missingCases[] = {
    {"ItemStock", {"KRINSTOR"}, "", {"Error opening file.: Error opening file: KRINSTOT"}},
    {"Operators", {"KRCSOPER"}, "", {"Error opening file.: Error opening file: KRCSOPER"}},
    {"HeaderViewsReportTwice",
     {"KRCSHEAD"},
     "",
     {"Error opening file.: Error opening file: KRCSHEAD",
      "Error opening file.: Error opening file: KRCSHEAD"}},
    {"NutritionDetail",
     {"KRINDETL"},
     "[Options]\nNutrition=1\n",
     {"TavroPOS Message: Unable to open the Nutritional table."}},
    {"RewardsHistory",
     {"KRCRHIST"},
     "[Options]\nCustomerRewards=1\n",
     {"TavroPOS Message: Unable to open the Customer Rewards table."}},
    {"CrossReference",
     {"KRINCROS"},
     "[Options]\nCrossReference=1\n",
     {"TavroPOS Message: Unable to open the Cross Reference table."}},
    {"Tips",
     {"KRCSTIPS"},
     "[CreditCard]\nFood=1\n",
     {"TavroPOS Message: Unable to open the Tip table."}},
    {"Categories",
     {"KRINCATS"},
     "[Options]\nCatMessages=1\n",
     {"Error opening file.: Error opening file: KRINCATS"}},
};

INSTANTIATE_TEST_SUITE_P(Store, MissingTable, ::testing::ValuesIn(missingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataModuleFailure, MissingStudentsEndTheSequenceWithTheExceptionReport)
{
    TerminalFixture fixture({"KRSTMAIN"});
    // The later options are all on, so their tables can stay closed only because the exception
    // ended the optional sequence.
    fixture.writeIni("[Options]\nFAME=1\nKDS=1\nTables=1\nCustomerRewards=1\nCrossReference=1\n");
    fixture.createBoth();
    // Must hold before first() is used, and shows that the later tables added no reports.
    ASSERT_EQ(fixture.host().shown().size(), 1);
    const auto& report = fixture.host().shown().first();
    EXPECT_EQ(report.caption, Application->Title());
    EXPECT_EQ(report.type, mtError);
    EXPECT_TRUE(report.text.contains("KRSTMAIN")) << report.text.toStdString();
    for (TtbTable* later :
         {dm->tbKRSTTANS, dm->tbKRKDHEAD, dm->tbKRRETABL, dm->tbKRCRITEM, dm->tbKRINCROS})
        EXPECT_FALSE(later->Active()) << later->objectName().toStdString();
    // Only the optional part is cut short, and this core table still opens.
    EXPECT_TRUE(dm->tbKRTCHIST->Active());
    // The switches are written as their tables open, so they stay off although the ini file asks
    // for them.
    EXPECT_FALSE(Form1->Core().UseTables);
    EXPECT_FALSE(Form1->Core().CustomerRewards);
}

TEST(DataModuleFailure, MissingItemDefaultsStopAfterTheOpenReport)
{
    TerminalFixture fixture({"KRINCENT"});
    fixture.createBoth();
    const QStringList transcript = fixture.host().transcript();
    // Fatal on failure, since the next line indexes the list.
    ASSERT_EQ(transcript.size(), 2);
    EXPECT_EQ(transcript[0], "Error opening file.: Error opening file: KRINCENT");
    // KRGLACCT opens after the item defaults are read and is never reached, while the item table
    // had been opened before them.
    EXPECT_FALSE(dm->tbKRGLACCT->Active());
    EXPECT_TRUE(dm->tbkrinmain->Active());
}

} // namespace
