// Tests of the end-of-day reset's posting steps and record copy on small stores:
// each test stores a sale, puts the data module on its header and line as the
// reset driver does, runs one step and checks the rows it wrote.
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/date_edit.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/store_fixture.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

namespace {

// March puts its amounts in the fields ending in 3, so most checks below read slot 3 together with
// slot 13, which collects the whole year.
const QDate march14(2026, 3, 14);

// Each test stores its rows first, calls start(), makes a sale or line current with standOn() and
// then runs one posting step. Results are read back through rows(), onlyRow() and rowWith(), or
// from the totals and deferred messages the form gathers. Rows added after start() would miss the
// point at which the terminal is built on the store.
class ResetPostings : public ::testing::Test
{
protected:
    // Stores only the rows the tests share and builds nothing yet, so that a test can still add
    // its own. The account 1100 and department 10 stored here come back in the customer invoice,
    // and DEF_MERGE "Y" is what the serial copying test depends on.
    void SetUp() override
    {
        fixture.writeIni(QString());
        fixture.addRow("KRCSSTAT", {{"CODE", "ST1"}, {"TN_ACCT1", 1100}, {"TN_DEPT1", "10"}});
        fixture.addRow("KRMNINFO", {{"NAME", "Store"}, {"DEF_MERGE", "Y"}});
    }

    // Builds the terminal and the reset form once the test's rows are stored.
    void start()
    {
        // Has to come first, because everything below uses the data module behind dm.
        fixture.createBoth();
        form.reset(tavro::vcl::createForm<TwKRCSRSET>());
        // A posting date in another month than march14 shows which date a step used: a sale posted
        // by its own date lands in slot 3, one posted by this date in slot 7.
        form->eDate->setDate(QDate(2026, 7, 4));
        // These tables receive rows from the steps under test or are searched by them. Some may
        // already be open, so only the closed ones are opened.
        for (TtbTable* table : {dm->tbKRCSSLSP, dm->tbKRINHIST, dm->tbKRARLONG, dm->tbKRRMSERL,
                                dm->tbKRCSHHST, dm->tbKRCSBHST}) {
            if (!table->Active())
                table->Open();
        }
        // The station and store settings are read from the current record, so both tables are put
        // on their first row before any step runs.
        dm->tbkrcsstat->First();
        dm->tbkrmninfo->First();
    }

    // Stores a sale header with default station, type and date. Entries in fields replace defaults
    // of the same name, so a test can pass HD_TYPE "R" or an empty HD_DATE.
    void addSale(double tran, const QVariantMap& fields)
    {
        QVariantMap row{
            {"HD_TRAN", tran}, {"HD_STAT", "ST1"}, {"HD_TYPE", "I"}, {"HD_DATE", march14}};
        row.insert(fields);
        fixture.addRow("KRCSHEAD", row);
    }

    // Stores a line tied to its sale by BD_TRAN. The ref has to be nonzero, because standOn()
    // takes 0 to mean that no line is wanted.
    void addLine(double tran, double ref, const QVariantMap& fields)
    {
        QVariantMap row{{"BD_TRAN", tran}, {"BD_REF", ref}, {"BD_TYPE", "I"}};
        row.insert(fields);
        fixture.addRow("KRCSBODY", row);
    }

    // Makes the sale and, when ref is given, its line current.
    void standOn(double tran, double ref = 0)
    {
        // The header has to be found before the lines are searched. ASSERT_TRUE and FAIL return
        // from the function they stand in, which is why this helper returns void.
        ASSERT_TRUE(dm->tbkrcshead->FindKey({tran}));
        if (ref == 0)
            return;
        // The scan compares BD_REF alone and not the transaction, so it relies on the lines table
        // showing just the lines of the current header. Many sales here use the same line number
        // 5.
        TtbTable& lines = *dm->tbkrcsbody;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            if (lines.FieldByName("BD_REF").AsFloat() == ref)
                return;
        }
        FAIL() << "no line " << ref;
    }

    // Reads the stored rows through a table object of its own, so the data module's current header
    // and line stay where they are. That lets a test check rows and then run another step on the
    // same line.
    static QList<QVariantMap> rows(const QString& tableName)
    {
        TtbTable table;
        table.setTableName(tableName);
        table.Open();
        QList<QVariantMap> result;
        for (table.First(); !table.Eof(); table.Next()) {
            QVariantMap row;
            for (TField* field : table.Fields())
                row.insert(field->FieldName(), field->Value());
            result.append(row);
        }
        return result;
    }

    // The size check is an EXPECT because a function that returns a value cannot use ASSERT. With
    // no rows, value(0) gives an empty map, so the test goes on and reports its failures without
    // reading past the list.
    static QVariantMap onlyRow(const QString& tableName)
    {
        const QList<QVariantMap> all = rows(tableName);
        EXPECT_EQ(all.size(), 1) << tableName.toStdString();
        return all.value(0);
    }

    // Returns the first match, so the value should be unique in the table. Numeric keys are passed
    // as doubles, such as 900 + tran. When nothing matches, the failure is recorded and an empty
    // map comes back.
    static QVariantMap rowWith(const QString& tableName, const QString& field,
                               const QVariant& value)
    {
        for (const QVariantMap& row : rows(tableName)) {
            if (row.value(field) == value)
                return row;
        }
        ADD_FAILURE() << "no " << tableName.toStdString() << " row with " << field.toStdString();
        return {};
    }

    // Declared before the form on purpose: members are destroyed in reverse order, so the form
    // goes while the fixture's store and terminal still exist.
    TerminalFixture fixture;
    std::unique_ptr<TwKRCSRSET> form;
};

// ----- taxes

TEST_F(ResetPostings, TaxesPostByTheSaleMonthAndTheYearSlotAndSkipABlankCode)
{
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"GL_ACCT", 2100}, {"GL_DEPT", "10"}});
    fixture.addRow("KRCSTAXS", {{"CODE", "CI"}, {"GL_ACCT", 2200}, {"TAX3", 1.0}});
    // HD_TAX_AUTH holds two characters per tax slot, so "ST  CI" reads as ST, blank and CI. The
    // 9.0 in the second slot belongs to the blank code and must reach no tax row and no total.
    addSale(1, {{"HD_TAX_AUTH", "ST  CI"},
                {"HD_TAXES1", 0.7},
                {"HD_TAXES2", 9.0},
                {"HD_TAXES3", 0.2},
                {"HD_TXBL", 10.0},
                {"HD_NONTXBL", 5.0}});
    start();
    standOn(1);
    form->PostSaleTaxes();

    const QVariantMap state = rowWith("KRCSTAXS", "CODE", "ST");
    const QVariantMap city = rowWith("KRCSTAXS", "CODE", "CI");
    // The sale is dated in March, so 0.7 goes to TAX3 and again to the year slot TAX13, while TAX4
    // stays empty. CI began with 1.0 in TAX3 and ends at 1.0 + 0.2 = 1.2, which shows that posting
    // adds to the stored amount.
    EXPECT_DOUBLE_EQ(state["TAX3"].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(state["TAX13"].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(state["TXBL3"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(state["TXBL13"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(state["NON_TAX3"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(state["NON_TAX13"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(state["TAX4"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(city["TAX3"].toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(city["TXBL3"].toDouble(), 10);

    ASSERT_EQ(form->TaxTotals.size(), 2);
    EXPECT_EQ(form->TaxTotals[0].Key, "ST");
    EXPECT_DOUBLE_EQ(form->TaxTotals[0].Value1, 0.7);
    EXPECT_EQ(form->TaxTotals[1].Key, "CI");
    ASSERT_EQ(form->GLTotals.size(), 2);
    // The key is the account right-aligned in ten places, the department right-aligned in five,
    // then the letter C. An empty department still takes its five places, as in the second key.
    EXPECT_EQ(form->GLTotals[0].Key, "      2100   10C");
    EXPECT_EQ(form->GLTotals[1].Key, "      2200     C");
    EXPECT_DOUBLE_EQ(form->GLTotals[1].Value1, 0.2);
    EXPECT_TRUE(form->DeferredMessages.isEmpty());
}

// The amounts of a return are already stored negative, so posting simply adds them: 3.0 - 0.7 =
// 2.3 and 40 - 10 = 30. Turning the sign again because of type "R" would give 3.7 and 50. The
// November date selects slot 11 beside 13.
TEST_F(ResetPostings, TaxesOfAReturnSubtract)
{
    fixture.addRow(
        "KRCSTAXS",
        {{"CODE", "ST"}, {"TAX11", 3.0}, {"TAX13", 3.0}, {"TXBL11", 40.0}, {"TXBL13", 40.0}});
    addSale(2, {{"HD_TYPE", "R"},
                {"HD_DATE", QDate(2026, 11, 2)},
                {"HD_TAX_AUTH", "ST"},
                {"HD_TAXES1", -0.7},
                {"HD_TXBL", -10.0}});
    start();
    standOn(2);
    form->PostSaleTaxes();

    const QVariantMap row = onlyRow("KRCSTAXS");
    EXPECT_DOUBLE_EQ(row["TAX11"].toDouble(), 2.3);
    EXPECT_DOUBLE_EQ(row["TAX13"].toDouble(), 2.3);
    EXPECT_DOUBLE_EQ(row["TXBL11"].toDouble(), 30);
    EXPECT_DOUBLE_EQ(row["TXBL13"].toDouble(), 30);
}

// With no HD_DATE the step takes 4 July from the form's date box, writes it back to the stored
// header and posts the tax to slot 7.
TEST_F(ResetPostings, AnEmptySaleDateTakesThePostingDateAndItsMonth)
{
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}});
    addSale(3, {{"HD_DATE", QVariant()}, {"HD_TAX_AUTH", "ST"}, {"HD_TAXES1", 1.0}});
    start();
    standOn(3);
    form->PostSaleTaxes();

    EXPECT_EQ(rowWith("KRCSHEAD", "HD_TRAN", 3.0)["HD_DATE"].toDate(), QDate(2026, 7, 4));
    EXPECT_DOUBLE_EQ(onlyRow("KRCSTAXS")["TAX7"].toDouble(), 1);
}

// "STZZ" names ST, which has no KRCSTAXS row, and ZZ, which has one but carries zero tax. ST still
// counts in the tax totals, but without a row there is no ledger account, so GLTotals stays empty
// and a deferred message names the code.
TEST_F(ResetPostings, ATaxCodeOffFileReachesOnlyTheTaxTotalsAndIsTold)
{
    fixture.addRow("KRCSTAXS", {{"CODE", "ZZ"}});
    addSale(4,
            {{"HD_TAX_AUTH", "STZZ"}, {"HD_TAXES1", 0.5}, {"HD_TAXES2", 0.0}, {"HD_TXBL", 10.0}});
    start();
    standOn(4);
    form->PostSaleTaxes();

    ASSERT_EQ(form->TaxTotals.size(), 1);
    EXPECT_EQ(form->TaxTotals[0].Key, "ST");
    EXPECT_TRUE(form->GLTotals.isEmpty());
    // The zero-tax slot of ZZ posts not even its taxable amount.
    EXPECT_DOUBLE_EQ(onlyRow("KRCSTAXS")["TXBL3"].toDouble(), 0);
    ASSERT_EQ(form->DeferredMessages.size(), 1);
    EXPECT_TRUE(form->DeferredMessages[0].contains("ST"));
}

// ----- salesperson commission

TEST_F(ResetPostings, ASplitSaleGivesEachSalespersonHalfAtTheirOwnRate)
{
    // Both have a rate of 10, but GN1 decides what it is taken on: "G" uses the sales amount and
    // "N" the amount after cost.
    fixture.addRow("KRCSSLSP", {{"CODE", "ANN"}, {"COMM1", 10.0}, {"GN1", "G"}});
    fixture.addRow("KRCSSLSP", {{"CODE", "BOB"}, {"COMM1", 10.0}, {"GN1", "N"}});
    addSale(5, {{"HD_SLSP", "ANN"}});
    // BD_COMM 1 selects COMM1 and GN1. The blank BD_SLSP is filled from the header's HD_SLSP, so
    // ANN becomes the first salesperson beside BOB.
    addLine(5, 5,
            {{"BD_SLSP", ""},
             {"BD_SLSP2", "BOB"},
             {"BD_COMM", 1},
             {"BD_EXT", 100.0},
             {"BD_COST", 60.0}});
    start();
    standOn(5, 5);
    form->PostLineCommission();

    EXPECT_EQ(onlyRow("KRCSBODY")["BD_SLSP"], "ANN");
    const struct
    {
        const char* code;
        double paid;
    } expected[] = {{"ANN", 5}, {"BOB", 2}};
    // Half of 100 is 50 in sales and half of 60 is 30 in cost, leaving 20 net for each. ANN is
    // paid 10% of 50 = 5 and BOB 10% of 20 = 2. The same figures are added to the month slot 3 and
    // the year slot 13.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        const QVariantMap row = rowWith("KRCSSLSP", "CODE", e.code);
        for (const char* slot : {"3", "13"}) {
            EXPECT_DOUBLE_EQ(row[QString("COMM_SALES") + slot].toDouble(), 50);
            EXPECT_DOUBLE_EQ(row[QString("COMM_NET") + slot].toDouble(), 20);
            EXPECT_DOUBLE_EQ(row[QString("COMM_COGS") + slot].toDouble(), 30);
            EXPECT_DOUBLE_EQ(row[QString("COMM_PAID") + slot].toDouble(), e.paid);
        }
        EXPECT_DOUBLE_EQ(row["COMM_SALES4"].toDouble(), 0);
    }
    ASSERT_EQ(form->SalespersonTotals.size(), 2);
    EXPECT_DOUBLE_EQ(form->SalespersonTotals[0].Value1, 50);
    EXPECT_EQ(form->SalespersonTotals[1].Key, "BOB");
}

// The sale is still split when the second code is not on file: ANN gets 20 of the 40 and 10% of
// that, 2. Posting the other half after the failed lookup would put it on ANN's row, still
// current, and make her sales 40. GONE keeps its entry in the totals and is named in a deferred
// message.
TEST_F(ResetPostings, AMissingSecondSalespersonLeavesTheFirstRowUntouchedTwice)
{
    fixture.addRow("KRCSSLSP", {{"CODE", "ANN"}, {"COMM2", 10.0}, {"GN2", "G"}});
    addSale(6, {});
    addLine(6, 5, {{"BD_SLSP", "ANN"}, {"BD_SLSP2", "GONE"}, {"BD_COMM", 2}, {"BD_EXT", 40.0}});
    start();
    standOn(6, 5);
    form->PostLineCommission();

    const QVariantMap row = onlyRow("KRCSSLSP");
    EXPECT_DOUBLE_EQ(row["COMM_SALES3"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(row["COMM_PAID3"].toDouble(), 2);
    ASSERT_EQ(form->SalespersonTotals.size(), 2);
    EXPECT_EQ(form->SalespersonTotals[1].Key, "GONE");
    ASSERT_EQ(form->DeferredMessages.size(), 1);
    EXPECT_TRUE(form->DeferredMessages[0].contains("GONE"));
}

// BD_COMM 4 selects no commission, so neither the salesperson's row nor the totals change. The
// salesperson is nevertheless filled in from the header, which shows that this happens before the
// class is examined or apart from it.
TEST_F(ResetPostings, ALineOutsideTheCommissionClassesOnlyGetsItsSalesperson)
{
    fixture.addRow("KRCSSLSP", {{"CODE", "ANN"}, {"COMM1", 10.0}});
    addSale(7, {{"HD_SLSP", "ANN"}});
    addLine(7, 5, {{"BD_COMM", 4}, {"BD_EXT", 40.0}});
    start();
    standOn(7, 5);
    form->PostLineCommission();

    EXPECT_EQ(onlyRow("KRCSBODY")["BD_SLSP"], "ANN");
    EXPECT_DOUBLE_EQ(onlyRow("KRCSSLSP")["COMM_SALES13"].toDouble(), 0);
    EXPECT_TRUE(form->SalespersonTotals.isEmpty());
}

// ----- item history

TEST_F(ResetPostings, AnItemLineWritesOneHistoryRowWithItsUnitCost)
{
    // The history cost is the line's cost of 7 divided by its quantity: 7 / 2 = 3.5, 7 / -2 = -3.5
    // and 7 / 1 = 7. A zero quantity must skip the division and leave the cost at 0. The IO letter
    // follows the sale type, with both "I" and "C" giving "O".
    const struct
    {
        const char* name;
        const char* saleType;
        double quantity;
        double expectedCost;
        const char* io;
    } cases[] = {
        {"sale of two", "I", 2, 3.5, "O"},
        {"return", "R", -2, -3.5, "R"},
        {"void", "V", 1, 7, "V"},
        {"no quantity leaves the cost empty", "C", 0, 0, "O"},
    };
    double tran = 10;
    for (const auto& c : cases) {
        addSale(tran, {{"HD_TYPE", c.saleType}, {"HD_CODE", "CUST"}, {"HD_INVNUM", 900 + tran}});
        addLine(tran, 5,
                {{"BD_ITEM", "COLA"},
                 {"BD_DESC", "Cola"},
                 {"BD_QUAN", c.quantity},
                 {"BD_COST", 7.0},
                 {"BD_PRICE", 1.25},
                 {"BD_STORE", "S1"}});
        ++tran;
    }
    start();
    // Restarts the numbering so that each case meets the sale stored for it above. Both loops have
    // to walk the cases in the same order.
    tran = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standOn(tran, 5);
        form->PostLineHistory();
        const QVariantMap row = rowWith("KRINHIST", "INV_NUM", 900 + tran);
        EXPECT_EQ(row["CODE"], "COLA");
        EXPECT_EQ(row["DESC"], "Cola");
        EXPECT_EQ(row["CUST_VEND"], "CUST");
        EXPECT_EQ(row["DATE"].toDate(), march14);
        EXPECT_DOUBLE_EQ(row["PRICE"].toDouble(), 1.25);
        EXPECT_EQ(row["FROM_PC"], "S1");
        EXPECT_DOUBLE_EQ(row["QUAN"].toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(row["COST"].toDouble(), c.expectedCost);
        EXPECT_EQ(row["IO"], c.io);
        EXPECT_EQ(row["SERLNUM"], "");
        ++tran;
    }
    // The line without a quantity has its row too, so four lines give four rows.
    EXPECT_EQ(rows("KRINHIST").size(), 4);
}

TEST_F(ResetPostings, ASerialisedLineWritesARowPerSerialOfThatLine)
{
    addSale(20, {{"HD_TYPE", "R"}});
    addLine(20, 5, {{"BD_ITEM", "TV"}, {"BD_ITEM_TYPE", "S"}, {"BD_QUAN", -2.0}});
    addLine(20, 10, {{"BD_ITEM", "TV"}, {"BD_ITEM_TYPE", "S"}, {"BD_QUAN", 1.0}});
    for (const auto& [line, number] : {std::pair{5.0, "A1"}, {10.0, "B1"}, {5.0, "A2"}})
        fixture.addRow(
            "KRCSSERL",
            {{"SERL_TRAN", 20.0}, {"SERL_CODE", "TV"}, {"SERL_LINE", line}, {"SERL_NUM", number}});
    start();
    standOn(20, 5);
    form->PostLineHistory();

    const QList<QVariantMap> history = rows("KRINHIST");
    ASSERT_EQ(history.size(), 2);
    QStringList serials;
    for (const QVariantMap& row : history) {
        serials << row["SERLNUM"].toString();
        EXPECT_DOUBLE_EQ(row["QUAN"].toDouble(), -1);
        EXPECT_EQ(row["IO"], "R");
    }
    // Sorted because the order in which the rows are written is not part of what is tested.
    serials.sort();
    EXPECT_EQ(serials, QStringList({"A1", "A2"}));
}

// With HD_MODULE "SO" the quantity comes from BD_SHIPPED: 4 of the 10 ordered. The unit cost
// follows it, 8 / 4 = 2, where the ordered quantity would give 0.8. The second line shipped
// nothing and writes no row at all, unlike a plain sale line with no quantity.
TEST_F(ResetPostings, AnOrderOfAnotherProgramPostsWhatWasShipped)
{
    addSale(30, {{"HD_MODULE", "SO"}});
    addLine(30, 5, {{"BD_ITEM", "BOX"}, {"BD_QUAN", 10.0}, {"BD_SHIPPED", 4.0}, {"BD_COST", 8.0}});
    addLine(30, 10, {{"BD_ITEM", "BAG"}, {"BD_QUAN", 3.0}, {"BD_SHIPPED", 0.0}});
    start();
    standOn(30, 5);
    form->PostLineHistory();
    standOn(30, 10);
    form->PostLineHistory();

    const QVariantMap row = onlyRow("KRINHIST");
    EXPECT_EQ(row["CODE"], "BOX");
    EXPECT_DOUBLE_EQ(row["QUAN"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(row["COST"].toDouble(), 2);
}

// ----- sold serials

TEST_F(ResetPostings, SoldSerialsLeaveStockAndAreCopiedOnceForTheHeadOffice)
{
    addSale(40, {});
    addLine(40, 5, {{"BD_ITEM", "TV"}, {"BD_ITEM_TYPE", "S"}, {"BD_QUAN", 2.0}});
    addLine(40, 10, {{"BD_ITEM", "TV"}, {"BD_ITEM_TYPE", "S"}, {"BD_QUAN", 1.0}});
    for (const auto& [line, number] : {std::pair{5.0, "A1"}, {5.0, "A2"}, {10.0, "B1"}})
        fixture.addRow(
            "KRCSSERL",
            {{"SERL_TRAN", 40.0}, {"SERL_CODE", "TV"}, {"SERL_LINE", line}, {"SERL_NUM", number}});
    // C9 was not sold and must be the one left in stock. The rows name store S2 although the lines
    // give no store, so a serial is taken out whatever store it is held in.
    for (const char* number : {"A1", "A2", "B1", "C9"})
        fixture.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", number}, {"STORE", "S2"}});
    start();
    standOn(40, 5);
    // Runs once for each line, as both lines belong to the same sale. The first call handles A1
    // and A2, the second B1; the exact list of three copies below would show a serial copied
    // twice.
    form->PostSoldSerials();
    standOn(40, 10);
    form->PostSoldSerials();

    const QList<QVariantMap> stock = rows("KRINSERL");
    ASSERT_EQ(stock.size(), 1);
    EXPECT_EQ(stock[0]["NUMBER"], "C9");
    QStringList copied;
    for (const QVariantMap& row : rows("KRRMSERL")) {
        copied << row["SERL_NUM"].toString();
        EXPECT_DOUBLE_EQ(row["SERL_TRAN"].toDouble(), 40);
    }
    copied.sort();
    EXPECT_EQ(copied, QStringList({"A1", "A2", "B1"}));
    // The sale's own serial rows stay: the step copies them and does not move them.
    EXPECT_EQ(rows("KRCSSERL").size(), 3);
}

TEST_F(ResetPostings, WithoutTheMergeSwitchSerialsAreNotCopied)
{
    addSale(41, {});
    addLine(41, 5, {{"BD_ITEM", "TV"}, {"BD_ITEM_TYPE", "S"}, {"BD_QUAN", 1.0}});
    fixture.addRow(
        "KRCSSERL",
        {{"SERL_TRAN", 41.0}, {"SERL_CODE", "TV"}, {"SERL_LINE", 5.0}, {"SERL_NUM", "A1"}});
    start();
    // SetUp() stored "Y", so the switch is changed on the data module's current record after
    // start(). The step reads it from there when it runs.
    dm->tbkrmninfo->Edit();
    dm->tbkrmninfo->FieldByName("DEF_MERGE").setAsString("N");
    dm->tbkrmninfo->Post();
    standOn(41, 5);
    form->PostSoldSerials();

    EXPECT_TRUE(rows("KRRMSERL").isEmpty());
}

// ----- recipes

TEST_F(ResetPostings, RecipeComponentsAreDeductedWithHistoryRows)
{
    // Each QUANTITY is per unit sold and the line sells 3. GONE has no KRINMAIN row and is passed
    // over without stopping the components after it. SAUCE sits in slot 25, which the test expects
    // to be left alone.
    fixture.addRow("KRINRECI", {{"CODE", "MEAL"},
                                {"TYPE", "X"},
                                {"ITEMS1", "BUN"},
                                {"QUANTITY1", 0.5},
                                {"ITEMS2", "PATTY"},
                                {"QUANTITY2", 1.0},
                                {"ITEMS3", "GONE"},
                                {"QUANTITY3", 1.0},
                                {"ITEMS25", "SAUCE"},
                                {"QUANTITY25", 1.0}});
    fixture.addRow("KRINMAIN",
                   {{"CODE", "BUN"}, {"DESC", "Bun"}, {"ONHAND", 10.0}, {"AVG_COST", 0.2}});
    fixture.addRow("KRINMAIN", {{"CODE", "PATTY"}, {"DESC", "Patty"}, {"ONHAND", 5.0}});
    fixture.addRow("KRINMAIN", {{"CODE", "SAUCE"}, {"ONHAND", 5.0}});
    fixture.addRow("KRINSTOR", {{"CODE", "BUN"}, {"NUM", "S1"}, {"ONHAND", 4.0}, {"SOLD", 1.0}});
    fixture.addRow("KRINSTOR", {{"CODE", "BUN"}, {"NUM", "S2"}, {"ONHAND", 4.0}});
    addSale(50, {{"HD_CODE", "CUST"}, {"HD_INVNUM", 77.0}});
    addLine(50, 5, {{"BD_ITEM", "MEAL"}, {"BD_QUAN", 3.0}, {"BD_STORE", "S1"}});
    start();
    standOn(50, 5);
    // The step works on the recipe that is current in tbKRINRECI, so the test has to find it by
    // code and type first.
    ASSERT_TRUE(dm->tbKRINRECI->FindKey({"MEAL", "X"}));
    form->PostRecipeComponents();

    // BUN uses 0.5 * 3 = 1.5, leaving 10 - 1.5 = 8.5, and PATTY uses 1 * 3 = 3, leaving 2.
    EXPECT_DOUBLE_EQ(rowWith("KRINMAIN", "CODE", "BUN")["ONHAND"].toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(rowWith("KRINMAIN", "CODE", "PATTY")["ONHAND"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(rowWith("KRINMAIN", "CODE", "SAUCE")["ONHAND"].toDouble(), 5);
    // Only the row of the line's store S1 moves: on hand 4 - 1.5 = 2.5 and sold 1 + 1.5 = 2.5.
    // Store S2 keeps its 4.
    const QVariantMap store = rowWith("KRINSTOR", "NUM", "S1");
    EXPECT_DOUBLE_EQ(store["ONHAND"].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(store["SOLD"].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rowWith("KRINSTOR", "NUM", "S2")["ONHAND"].toDouble(), 4);

    // BUN and PATTY alone have history rows. Such a row carries IO "X", no price and the
    // component's average cost per unit, 0.2, not multiplied by the quantity used.
    ASSERT_EQ(rows("KRINHIST").size(), 2);
    const QVariantMap bun = rowWith("KRINHIST", "CODE", "BUN");
    EXPECT_DOUBLE_EQ(bun["QUAN"].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(bun["PRICE"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(bun["COST"].toDouble(), 0.2);
    EXPECT_EQ(bun["IO"], "X");
    EXPECT_EQ(bun["DESC"], "Bun");
    EXPECT_EQ(bun["CUST_VEND"], "CUST");
    EXPECT_DOUBLE_EQ(bun["INV_NUM"].toDouble(), 77);
    EXPECT_EQ(bun["FROM_PC"], "S1");
    EXPECT_EQ(bun["DATE"].toDate(), march14);
}

// ----- customer invoices

class ResetInvoices : public ResetPostings
{
protected:
    // The shared rows come from the base class, so its SetUp() has to be called. The customer's
    // starting balances are the figures the tests below add to and subtract from.
    void SetUp() override
    {
        ResetPostings::SetUp();
        fixture.addRow("KRARMAIN", {{"CODE", "ACME"},
                                    {"TERMS", 30},
                                    {"CUR_AR", 100.0},
                                    {"OPEN_BAL", 50.0},
                                    {"NUM_OPEN", 2.0}});
    }

    // Stores a sale with one line of type "T", always number 5, for the given amount. The invoice
    // number is 500 + tran, so tests can find an invoice by its sale. Entries in head and line
    // replace the defaults.
    void charge(double tran, double amount, const QVariantMap& head = {},
                const QVariantMap& line = {})
    {
        QVariantMap h{{"HD_CODE", "ACME"}, {"HD_INVNUM", 500 + tran}, {"HD_ORDNUM", "PO-7"}};
        h.insert(head);
        addSale(tran, h);
        QVariantMap l{{"BD_TYPE", "T"}, {"BD_EXT", amount}};
        l.insert(line);
        addLine(tran, 5, l);
    }
};

// A charge of 25 moves from CUR_AR (100 to 75) to OPEN_BAL (50 to 75) and raises NUM_OPEN from 2
// to 3. Account and department come from the station row, terms from the customer. Marking the
// line with BD_UPDATE "Y" is what keeps a repeated run from invoicing it again.
TEST_F(ResetInvoices, AChargeBecomesAnInvoiceAndMovesToTheOpenBalance)
{
    charge(60, 25);
    start();
    standOn(60, 5);
    form->PostCustomerInvoice();

    const QVariantMap invoice = onlyRow("KRARINVS");
    EXPECT_EQ(invoice["INV_CODE"], "ACME");
    EXPECT_EQ(invoice["INV_STORE"], "ST1");
    EXPECT_DOUBLE_EQ(invoice["INV_ACCT_NUM"].toDouble(), 1100);
    EXPECT_EQ(invoice["INV_ACCT_DEP"], "10");
    EXPECT_EQ(invoice["INV_DATE"].toDate(), march14);
    EXPECT_EQ(invoice["INV_DESC"], "Invoice 560Tran 60");
    EXPECT_DOUBLE_EQ(invoice["INV_NUM"].toDouble(), 560);
    EXPECT_EQ(invoice["INV_OTH_NUM"], "PO-7");
    EXPECT_EQ(invoice["INV_POSTED"], "Y");
    EXPECT_EQ(invoice["INV_TERMS"].toInt(), 30);
    EXPECT_DOUBLE_EQ(invoice["INV_DISC_AMT"].toDouble(), 25);
    EXPECT_DOUBLE_EQ(invoice["INV_DBAL"].toDouble(), 25);
    EXPECT_EQ(invoice["INV_TYPE"], "I");

    const QVariantMap customer = onlyRow("KRARMAIN");
    EXPECT_DOUBLE_EQ(customer["CUR_AR"].toDouble(), 75);
    EXPECT_DOUBLE_EQ(customer["OPEN_BAL"].toDouble(), 75);
    EXPECT_DOUBLE_EQ(customer["NUM_OPEN"].toDouble(), 3);
    EXPECT_EQ(onlyRow("KRCSBODY")["BD_UPDATE"], "Y");

    // A second run finds the line posted.
    form->PostCustomerInvoice();
    EXPECT_EQ(rows("KRARINVS").size(), 1);
    EXPECT_DOUBLE_EQ(onlyRow("KRARMAIN")["CUR_AR"].toDouble(), 75);
}

// An order number wins when OrderDesc is on, otherwise the header's own description is used. The
// first case keeps the header type "I", so its "Credit" and type "C" come from the negative amount
// alone.
TEST_F(ResetInvoices, DescriptionsFollowTheHeaderReturnAndOrderSetting)
{
    const struct
    {
        const char* name;
        double amount;
        const char* headerDesc;
        bool orderDesc;
        const char* expected;
        const char* type;
    } cases[] = {
        {"charged return", -10, "", false, "Credit", "C"},
        {"header description", 25, "Lunch party", false, "Lunch party", "I"},
        {"order number wins", 25, "Lunch party", true, "PO-7", "I"},
    };
    double tran = 61;
    for (const auto& c : cases) {
        charge(tran, c.amount, {{"HD_DESC", c.headerDesc}});
        ++tran;
    }
    start();
    tran = 61;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed before each posting, so the setting has to be read at posting time and not once
        // at start().
        tavro::test::changeSettings([&c](auto& s) { s.OrderDesc = c.orderDesc; });
        standOn(tran, 5);
        form->PostCustomerInvoice();
        const QVariantMap invoice = rowWith("KRARINVS", "INV_NUM", 500 + tran);
        EXPECT_EQ(invoice["INV_DESC"], c.expected);
        EXPECT_EQ(invoice["INV_TYPE"], c.type);
        // A credit is stored as a positive amount; only INV_TYPE tells it from a charge.
        EXPECT_DOUBLE_EQ(invoice["INV_DBAL"].toDouble(), std::abs(c.amount));
        ++tran;
    }
    const QVariantMap customer = onlyRow("KRARMAIN");
    // The balances do keep the sign: the credit of 10 raises CUR_AR and lowers OPEN_BAL, giving 60
    // and 90. It counts as an open item like the others, so NUM_OPEN goes from 2 to 5.
    EXPECT_DOUBLE_EQ(customer["CUR_AR"].toDouble(), 100 + 10 - 25 - 25);
    EXPECT_DOUBLE_EQ(customer["OPEN_BAL"].toDouble(), 50 - 10 + 25 + 25);
    EXPECT_DOUBLE_EQ(customer["NUM_OPEN"].toDouble(), 5);
}

// Sale type "A" and a zero amount are passed over silently. Only the customer off file is
// reported, with code and amount, since that charge has nowhere to go. None of the three lines is
// marked as posted.
TEST_F(ResetInvoices, NothingIsInvoicedForPaymentsZeroAmountsOrCustomersOffFile)
{
    charge(70, 25, {{"HD_TYPE", "A"}});
    charge(71, 0);
    charge(72, 25, {{"HD_CODE", "GONE"}});
    start();
    for (double tran : {70.0, 71.0, 72.0}) {
        SCOPED_TRACE(tran);
        standOn(tran, 5);
        form->PostCustomerInvoice();
        EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_UPDATE").AsString(), "");
    }
    EXPECT_TRUE(rows("KRARINVS").isEmpty());
    const QVariantMap customer = onlyRow("KRARMAIN");
    EXPECT_DOUBLE_EQ(customer["CUR_AR"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(customer["NUM_OPEN"].toDouble(), 2);
    ASSERT_EQ(form->DeferredMessages.size(), 1);
    EXPECT_TRUE(form->DeferredMessages[0].contains("GONE"));
    EXPECT_TRUE(form->DeferredMessages[0].contains("25.00"));
}

// ----- long receivables

TEST_F(ResetPostings, ALongReceivableIsRecordedOnlyWithAnInvoiceNumber)
{
    // Sale 80 has invoice number 901 and is recorded with its full 1200 as both original amount
    // and balance. Sale 81 differs in having number 0 and must leave no row. LDATE stays empty on
    // a new record.
    addSale(80, {{"HD_CODE", "ACME"}, {"HD_INVNUM", 901.0}});
    addLine(80, 5, {{"BD_TYPE", "T"}, {"BD_EXT", 1200.0}});
    addSale(81, {{"HD_CODE", "ACME"}, {"HD_INVNUM", 0.0}});
    addLine(81, 5, {{"BD_TYPE", "T"}, {"BD_EXT", 300.0}});
    start();
    standOn(80, 5);
    form->PostLongReceivable();
    standOn(81, 5);
    form->PostLongReceivable();

    const QVariantMap row = onlyRow("KRARLONG");
    EXPECT_EQ(row["CODE"], "ACME");
    EXPECT_DOUBLE_EQ(row["NUM"].toDouble(), 901);
    EXPECT_DOUBLE_EQ(row["ORG"].toDouble(), 1200);
    EXPECT_DOUBLE_EQ(row["BAL"].toDouble(), 1200);
    EXPECT_EQ(row["TYPE"], "L");
    EXPECT_EQ(row["SDATE"].toDate(), march14);
    EXPECT_EQ(row["LDATE"].toDate(), QDate());
    EXPECT_DOUBLE_EQ(row["ACCOUNT"].toDouble(), 0);
}

// ----- record copies

TEST_F(ResetPostings, CopyRowIntoAShorterHistoryCopiesTheRestSilently)
{
    addSale(90, {{"HD_CODE", "ACME"},
                 {"HD_DESC", "Party"},
                 {"HD_TXBL", 12.5},
                 {"HD_RDEP", 5.0},
                 {"HD_DINE_IN", "Y"},
                 {"HD_FUTR", "keep"}});
    start();
    standOn(90);
    // Fields are matched by name, so one that the history table lacks, here HD_DINE_IN, is dropped
    // without a message and the others still reach their own fields. The source row is left in
    // place.
    form->CopyRow(*dm->tbkrcshead, *dm->tbKRCSHHST);

    const QVariantMap copy = onlyRow("KRCSHHST");
    EXPECT_FALSE(copy.contains("HD_DINE_IN"));
    EXPECT_DOUBLE_EQ(copy["HD_TRAN"].toDouble(), 90);
    EXPECT_EQ(copy["HD_CODE"], "ACME");
    EXPECT_EQ(copy["HD_DESC"], "Party");
    EXPECT_EQ(copy["HD_DATE"].toDate(), march14);
    EXPECT_DOUBLE_EQ(copy["HD_TXBL"].toDouble(), 12.5);
    EXPECT_EQ(copy["HD_FUTR"], "keep");
    EXPECT_TRUE(form->DeferredMessages.isEmpty());
    EXPECT_EQ(rows("KRCSHEAD").size(), 1);
}

TEST_F(ResetPostings, CopyRowBetweenEqualLayoutsCopiesEveryField)
{
    addSale(91, {});
    addLine(91, 15,
            {{"BD_ITEM", "COLA"},
             {"BD_DATE", march14},
             {"BD_QUAN", 2.0},
             {"BD_COMM", 3},
             {"BD_UPDATE", "Y"},
             {"BD_FUTURE", "abc"}});
    start();
    standOn(91, 15);
    form->CopyRow(*dm->tbkrcsbody, *dm->tbKRCSBHST);

    // Comparing the whole maps covers field names as well as values, including fields the test
    // never set. A field added to only one of the two tables would fail here.
    EXPECT_EQ(onlyRow("KRCSBHST"), onlyRow("KRCSBODY"));
    EXPECT_TRUE(form->DeferredMessages.isEmpty());
}

// AMOUNT is text in the source and a number in the destination, so "lots" cannot be stored. The
// field is placed between two good ones to show that the copy carries on past the failure.
TEST(ResetCopyRow, AFieldThatCannotTakeTheValueIsToldAfterwardAndTheRestIsCopied)
{
    using tavro::db::FieldDef;
    using tavro::db::FieldType;
    const QList<tavro::db::TableDef> tables{
        {"SRCROWS",
         {FieldDef{"CODE", FieldType::String, 5}, FieldDef{"AMOUNT", FieldType::String, 10},
          FieldDef{"NOTE", FieldType::String, 10}},
         {}},
        {"DSTROWS",
         {FieldDef{"CODE", FieldType::String, 5}, FieldDef{"AMOUNT", FieldType::Float, 0},
          FieldDef{"NOTE", FieldType::String, 10}},
         {}},
    };
    // The tables are created from the definitions above, so this has to exist before either one is
    // opened. No terminal is started, since CopyRow() is handed both tables.
    StoreFixture store(tables);
    TtbTable source;
    source.setTableName("SRCROWS");
    source.Open();
    source.Append();
    source.FieldByName("CODE").setAsString("A1");
    source.FieldByName("AMOUNT").setAsString("lots");
    source.FieldByName("NOTE").setAsString("kept");
    source.Post();
    TtbTable dest;
    dest.setTableName("DSTROWS");
    dest.Open();

    TwKRCSRSET form;
    form.CopyRow(source, dest);

    // The test never posts the destination row itself, so finding one here also shows that
    // CopyRow() saves what it appends.
    dest.First();
    ASSERT_FALSE(dest.Eof());
    EXPECT_EQ(dest.FieldByName("CODE").AsString(), "A1");
    EXPECT_EQ(dest.FieldByName("NOTE").AsString(), "kept");
    EXPECT_DOUBLE_EQ(dest.FieldByName("AMOUNT").AsFloat(), 0);
    // The message is collected instead of interrupting the copy, and it names both the field and
    // the rejected value.
    ASSERT_EQ(form.DeferredMessages.size(), 1);
    EXPECT_TRUE(form.DeferredMessages[0].contains("AMOUNT"));
    EXPECT_TRUE(form.DeferredMessages[0].contains("lots"));
}

} // namespace
