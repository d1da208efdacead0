// Tests of adding an item on the real sale screen: the first item on a fresh
// store, sales and returns moving line, header, item and store together, the
// refusals that leave no line behind, the kitchen display line, and the header
// held by another terminal process (this test binary re-run as a worker).
#include "platform/db/fault_injector.h"
#include "platform/vcl/label.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/store_rows.h"
#include "tests/terminal/sale_fixture.h"

#include <string>

using namespace saletest;

namespace {

// messages() returns each box as its caption, a colon and its text in one string, so the refusal
// cases hold only the text and put this prefix in front when they compare.
const QString caption = QStringLiteral("TavroPOS Message: ");

class AddItemTest : public SaleTest
{
protected:
    // The default price text is the amount of the whole line in cents without a decimal point, not
    // a unit price. With a quantity of 2 it agrees with the cola's own price of 1.25, since 2 x
    // 1.25 = 2.50. An empty text makes the item's price be looked up instead, so tests that sell
    // another quantity pass "".
    void sell(const QString& quantity, const QString& priceText = "250")
    {
        Form1->AddItem("COLA", quantity, priceText, "Y", "Y", 0);
    }
};

// Two colas at 1.25 with a cost of 0.50 each run through every stored row: gross 2.50, cost 1.00,
// margin 2.50 - 1.00 = 1.50. The item carries no tax, so the whole amount lands in the non-taxable
// total and the taxable one stays at zero.
TEST_F(AddItemTest, TheFirstItemStartsTheSaleAndMovesEverything)
{
    start();
    sell("2");
    EXPECT_EQ(messages(), QStringList());

    const QVariantMap head = header(1000);
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head["HD_TYPE"], "O");
    EXPECT_EQ(head["HD_SNAME"], "CASH SALE");
    EXPECT_EQ(head["HD_STORE"], "     ");
    // HD_REF follows the reference of the last line added. References go up in steps of five, so
    // the first line is 5 and the second, sold further down, is 10; line() finds a row by
    // transaction and reference.
    EXPECT_EQ(head["HD_REF"], 5.0);
    EXPECT_DOUBLE_EQ(head["HD_GROSS"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(head["HD_SBTL"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(head["HD_COST"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(head["HD_MARGIN"].toDouble(), 1.50);
    EXPECT_DOUBLE_EQ(head["HD_NONTXBL"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(head["HD_TXBL"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(head["HD_BAL"].toDouble(), 2.50);
    // The sale took number 1000, so the stored counter must already point at 1001. If it stayed
    // behind, the next sale would ask for a number that is in use.
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1001.0);

    const QVariantMap first = line(1000, 5);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first["BD_ITEM"], "COLA");
    EXPECT_EQ(first["BD_DESC"], "Cola 12oz");
    EXPECT_EQ(first["BD_TYPE"], "I");
    EXPECT_EQ(first["BD_TXBL"], "N");
    EXPECT_EQ(first["BD_STORE"], "     ");
    EXPECT_EQ(first["BD_SLSP"], "SP1");
    EXPECT_EQ(first["BD_DATE"], QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(first["BD_QUAN"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(first["BD_PRICE"].toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(first["BD_ORG_PRICE"].toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(first["BD_EXT"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(first["BD_COST"].toDouble(), 1.00);
    EXPECT_EQ(first["BD_TCODE"].toString(), "");

    const QVariantMap cola = item("COLA");
    EXPECT_DOUBLE_EQ(cola["ONHAND"].toDouble(), 8);
    // The sale is dated 15 March, and the columns ending in 3 and in 13 both move by the same
    // amount. The column ending in 2 is checked for zero, so that posting to a neighbouring month
    // would show.
    EXPECT_DOUBLE_EQ(cola["UNITS_SOLD3"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(cola["UNITS_SOLD13"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(cola["UNITS_SOLD2"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(cola["SALES3"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(cola["SALES13"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(cola["COGS3"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(cola["NET3"].toDouble(), 1.50);
    EXPECT_DOUBLE_EQ(cola["NET13"].toDouble(), 1.50);
    EXPECT_EQ(cola["LAST_SDATE"], QDate(2024, 3, 15));
    const QVariantMap stock = store("COLA");
    EXPECT_DOUBLE_EQ(stock["ONHAND"].toDouble(), 8);
    // The store row counts in the opposite direction to the item row: selling two takes SOLD down
    // to -2 while UNITS_SOLD3 goes up to 2. Keep the signs apart when changing either one.
    EXPECT_DOUBLE_EQ(stock["SOLD"].toDouble(), -2);

    const QStringList lines = receipt();
    // The receipt opens with 8 header lines, and a line with a quantity other than one adds three:
    // code with amount, description, quantity with unit price. That gives 8 + 3 = 11, and mid(8)
    // picks out just the item's part.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[5], "Trans 1000    3/15/2024   02:05 pm");
    EXPECT_EQ(lines.mid(8), (QStringList{"COLA                       $2.50", "Cola 12oz",
                                         "       2.00 @       $1.25"}));
    EXPECT_EQ(Form1->lTitle->Caption(), "Balance:");
    EXPECT_EQ(Form1->lBalance->Caption(), "      $2.50");
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 1 Units: 2");
    EXPECT_EQ(Form1->eQuan->Text(), "1.00");

    // Without a price text the item's own price is looked up.
    sell("1", "");
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_PRICE"].toDouble(), 1.25);
    // The second cola joins the sale already open: 2.50 + 1.25 = 3.75, the reference moves on to
    // 10, and there is still one header row.
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 3.75);
    EXPECT_EQ(header(1000)["HD_REF"], 10.0);
    EXPECT_EQ(rowCount("KRCSHEAD"), 1);
}

// A return is an ordinary line with a negative quantity and a negative price text. The unit price
// stays positive, so -2 x 1.25 gives -2.50, and stock rises from 10 to 12.
TEST_F(AddItemTest, AReturnMovesEverythingBack)
{
    start();
    sell("-2", "-250");
    const QVariantMap returned = line(1000, 5);
    EXPECT_DOUBLE_EQ(returned["BD_QUAN"].toDouble(), -2);
    EXPECT_DOUBLE_EQ(returned["BD_EXT"].toDouble(), -2.50);
    EXPECT_DOUBLE_EQ(returned["BD_COST"].toDouble(), -1.00);
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), -2.50);
    EXPECT_DOUBLE_EQ(header(1000)["HD_MARGIN"].toDouble(), -1.50);
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(item("COLA")["UNITS_SOLD3"].toDouble(), -2);
    EXPECT_DOUBLE_EQ(item("COLA")["UNITS_SOLD13"].toDouble(), -2);
    EXPECT_DOUBLE_EQ(item("COLA")["SALES3"].toDouble(), -2.50);
    EXPECT_DOUBLE_EQ(item("COLA")["NET13"].toDouble(), -1.50);
    EXPECT_DOUBLE_EQ(store("COLA")["ONHAND"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(store("COLA")["SOLD"].toDouble(), 2);
    // A negative amount is printed in brackets, while the quantity keeps its minus sign. The
    // bracket takes up a column, so the expected strings are exact to the space.
    EXPECT_EQ(receipt().mid(8), (QStringList{"COLA                     ($2.50)", "Cola 12oz",
                                             "      -2.00 @       $1.25"}));
    EXPECT_EQ(Form1->Context().Sale.UnitCount, -2);

    // Selling the same again brings every figure back to where it started.
    sell("2", "250");
    // The opposite sale goes into the same transaction, so the header total is -2.50 + 2.50 = 0.
    // The sums are compared with starting values, which shows that returns and sales post through
    // the same columns with nothing left over.
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(item("COLA")["UNITS_SOLD13"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(item("COLA")["SALES13"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(store("COLA")["SOLD"].toDouble(), 0);
}

// One refused item: what is entered, the limit in force and the exact text shown. The name becomes
// part of the test's name, so GoogleTest needs it to be unique and made of letters and digits
// only.
struct RefusalCase
{
    const char* name;
    const char* code;
    const char* quantity;
    // Handed to start() as the largest quantity for one line. The cases that are refused for
    // another reason pass 0.
    double maxQuantity;
    const char* message;
};

class AddItemRefusal : public SaleTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(AddItemRefusal, ShowsItsMessageAndLeavesNoLine)
{
    const RefusalCase& c = GetParam();
    // TEA gets an item row but no store row, so its lookup passes the first check and fails at the
    // second. BEEF has both rows and a weighed unit, so its case gets as far as reading the
    // quantity.
    fixture.addRow("KRINMAIN", {{"CODE", "TEA"}, {"DESC", "Tea"}, {"ONHAND", 5.0}});
    fixture.addRow("KRINMAIN", {{"CODE", "BEEF"}, {"UOM", "#LB"}, {"ONHAND", 5.0}});
    fixture.addRow("KRINSTOR", {{"CODE", "BEEF"}, {"NUM", "     "}, {"ONHAND", 5.0}});
    fixture.addRow("KRINMAIN", {{"CODE", "TV"}, {"TYPE", "S"}, {"ONHAND", 5.0}});
    fixture.addRow("KRINSTOR", {{"CODE", "TV"}, {"NUM", "     "}, {"ONHAND", 5.0}});
    start({}, c.maxQuantity);
    Form1->AddItem(c.code, c.quantity, "", "Y", "Y", 0);
    // The whole list is compared, so a second message after the refusal would fail the test too.
    // In the store message the five blanks at the end are the store number itself.
    EXPECT_EQ(messages(), QStringList{caption + QString::fromLatin1(c.message)});
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
    // The header exists because the sale is started before the item is refused. Its reference is
    // still 0, so the next accepted item takes reference 5 as on a fresh sale.
    EXPECT_EQ(header(1000)["HD_REF"], 0.0); // the sale that was started stays open
    EXPECT_TRUE(Form1->Context().SaleStarted());
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(store("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_EQ(receipt().size(), 8); // the receipt header only
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddItemRefusal,
    ::testing::Values(
        RefusalCase{"UnknownItem", "NOPE", "1", 0, "The item code that you entered was not found."},
        RefusalCase{"NotStockedInTheStore", "TEA", "1", 0,
                    "The item code:TEA that you entered was not found for this store:     "},
        RefusalCase{"AboveTheLimit", "COLA", "10.5", 10, "You have tried to sell to many items."},
        RefusalCase{"WeighedQuantityNotANumber", "BEEF", "abc", 0,
                    "'abc' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is inclusive: with a limit of 10 a quantity of 10 is sold, while 10.5 is refused among
// the cases above.
TEST_F(AddItemTest, TheLimitItselfIsAccepted)
{
    start({}, 10);
    sell("10", "");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_QUAN"].toDouble(), 10);
}

// For an item sold by the piece an empty quantity falls back to one. A weighed item behaves
// differently: "abc" for BEEF is refused with a conversion message.
TEST_F(AddItemTest, AQuantityThatIsNotANumberSellsOne)
{
    start();
    sell("", "");
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_QUAN"].toDouble(), 1);
    // A quantity of one leaves out the line with quantity and unit price, so the receipt has 8
    // header lines plus code and description, 10 in all.
    EXPECT_EQ(receipt().size(), 10); // no quantity line for one
}

// The fifth argument "N" keeps the line off the receipt. The line is still stored, with "NO" in
// BD_TCODE where a printed line has an empty text, and the sale's line count does not move.
TEST_F(AddItemTest, AnUnprintedLineIsMarkedAndNotCounted)
{
    start();
    Form1->AddItem("COLA", "2", "", "Y", "N", 0);
    EXPECT_EQ(line(1000, 5)["BD_TCODE"], "NO");
    EXPECT_EQ(receipt().size(), 8);
    EXPECT_EQ(Form1->Context().Sale.LineCount, 0);
}

TEST_F(AddItemTest, AFollowOnLineNamesItsParent)
{
    start();
    sell("1", "");
    // The last argument is the reference of the parent line, here 5 for the first cola. It is
    // stored in BD_SHIPPED2 of the new line, whose own reference is 10; the other tests pass 0 for
    // a line without a parent.
    Form1->AddItem("COLA", "1", "", "Y", "Y", 5);
    EXPECT_EQ(line(1000, 10)["BD_SHIPPED2"], 5.0);
}

// An item of type "N" keeps its stock at zero in both the item and the store row, yet the sold
// figures move: -3 in the store row and 3 in the item row. The code is typed in lower case to show
// that it is found and stored as "SVC".
TEST_F(AddItemTest, AnItemWithoutStockStillCountsAsSold)
{
    fixture.addRow("KRINMAIN", {{"CODE", "SVC"}, {"TYPE", "N"}, {"ONHAND", 0.0}});
    fixture.addRow("KRINSTOR", {{"CODE", "SVC"}, {"NUM", "     "}});
    start();
    Form1->AddItem("svc", "3", "", "Y", "Y", 0);
    EXPECT_EQ(line(1000, 5)["BD_ITEM"], "SVC");
    EXPECT_DOUBLE_EQ(item("SVC")["ONHAND"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("SVC")["ONHAND"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("SVC")["SOLD"].toDouble(), -3);
    EXPECT_DOUBLE_EQ(item("SVC")["UNITS_SOLD3"].toDouble(), 3);
}

// The row has no price level, so the item's price is zero. A price text of "250" does not fill the
// gap: both the unit price and the line amount stay at 0.
TEST_F(AddItemTest, ThePriceTextOfAnUnpricedItemGivesNothing)
{
    fixture.addRow("KRINMAIN", {{"CODE", "FREE"}});
    fixture.addRow("KRINSTOR", {{"CODE", "FREE"}, {"NUM", "     "}});
    start();
    Form1->AddItem("FREE", "1", "250", "Y", "Y", 0);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_EXT"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_PRICE"].toDouble(), 0);
}

// One way of printing the same item: the ini text given to start() and the lines expected after
// the 8 header lines of the receipt.
struct CodeOptionCase
{
    const char* name;
    const char* ini;
    QStringList lines;
};

class ReceiptCodeOption : public SaleTest, public ::testing::WithParamInterface<CodeOptionCase>
{
};

TEST_P(ReceiptCodeOption, ShapesTheItemLines)
{
    fixture.addRow(
        "KRINMAIN",
        {{"CODE", "GUM"}, {"DESC", "Gum"}, {"MANF_CODE", "M-77"}, {"PRICE_LVLS1", 1.25}});
    fixture.addRow("KRINSTOR", {{"CODE", "GUM"}, {"NUM", "     "}});
    start(QString::fromLatin1(GetParam().ini));
    Form1->AddItem("GUM", "2", "250", "Y", "Y", 0);
    // Only the NoCode case has two lines instead of three: with no code to print, the description
    // moves up beside the amount.
    EXPECT_EQ(receipt().mid(8), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptCodeOption,
    ::testing::Values(
        CodeOptionCase{"ItemCode",
                       "",
                       {"GUM                        $2.50", "Gum", "       2.00 @       $1.25"}},
        CodeOptionCase{"ManufacturerCode",
                       "[Options]\nPrintManuf=1\n",
                       {"M-77                       $2.50", "Gum", "       2.00 @       $1.25"}},
        CodeOptionCase{"NoCode",
                       "[Options]\nNoCode=1\n",
                       {"Gum                              $2.50", "       2.00 @       $1.25"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With KDS=1 a sold line is also written to KRKDBODY. It carries the same transaction number and
// reference as the sale's own line, 1000 and 5, so the two rows can be matched.
TEST_F(AddItemTest, TheKitchenDisplayGetsTheLine)
{
    start("[Options]\nKDS=1\n");
    sell("2");
    TtbTable kds;
    kds.setTableName("KRKDBODY");
    kds.Open();
    ASSERT_EQ(kds.RecordCount(), 1);
    kds.First();
    EXPECT_EQ(kds.FieldByName("BD_TRAN").AsFloat(), 1000.0);
    EXPECT_EQ(kds.FieldByName("BD_REF").AsFloat(), 5.0);
    EXPECT_EQ(kds.FieldByName("BD_ITEM_CODE").AsString(), "COLA");
    EXPECT_EQ(kds.FieldByName("BD_CAT").AsString(), "S1");
    EXPECT_EQ(kds.FieldByName("BD_QUAN").AsFloat(), 2.0);
    EXPECT_EQ(kds.FieldByName("BD_STATUS").AsString(), "N");
}

TEST_F(AddItemTest, AFailedWriteLeavesNeitherLineNorStockChange)
{
    start();
    // The sale is started before the fault is set, so that the writes that create the header are
    // not counted. The discarded messages() call empties the list, and the count of one below then
    // covers the failed item alone.
    ASSERT_TRUE(Form1->StartSale("CASH"));
    messages();
    // The header's reference goes through; the line's insert then fails.
    tavro::db::FaultInjector::setFailAfter(1);
    sell("2");
    // The injector must be switched off before the second sale, or that sale would run under the
    // same fault.
    tavro::db::FaultInjector::reset();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(store("COLA")["SOLD"].toDouble(), 0);
    EXPECT_EQ(receipt().size(), 8);

    // The same item again must post once only: total 2.50 and stock 10 - 2 = 8. Anything kept in
    // memory from the failed attempt would show here as a doubled or shifted figure.
    sell("2");
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 8);
}

TEST_F(AddItemTest, AHeaderHeldByAnotherTerminalIsWaitedOut)
{
    start();
    ASSERT_TRUE(Form1->StartSale("CASH"));
    messages();

    // The other process must hold the header row before the item is added, otherwise the sale
    // would go straight through. The text names the row by table, key field and value.
    tavro::test::RowHolder holder("KRCSHEAD:HD_TRAN:1000:");
    ASSERT_TRUE(holder.locked()) << holder.errors().constData();

    // Stays at -1 if the message box is never shown, which cannot be mistaken for a number of
    // waits.
    int quietWaitsBeforeMessage = -1;
    // AddItem does not return while the box is open, so the answer has to be arranged beforehand.
    // The script notes how many waits have passed, tells the holder to let go, and closes the box
    // with OK, which makes the sale try again.
    fixture.host().expectForm(
        "TwMessageOk",
        [&](TForm&) {
            quietWaitsBeforeMessage = static_cast<int>(sleeper.waits.size());
            EXPECT_TRUE(holder.post());
        },
        mrOk);
    sell("2");
    fixture.host().verify();
    // The message box's event processing may already have seen it end.
    ASSERT_TRUE(holder.ended());

    EXPECT_EQ(quietWaitsBeforeMessage, 5);
    // Five silent waits of 10 come before the message. The list is no longer after the sale, so
    // the try that follows OK got the row without waiting again.
    EXPECT_EQ(sleeper.waits, (QList<int>{10, 10, 10, 10, 10}));
    EXPECT_EQ(messages(),
              QStringList{"Record Locked: Sales Header record is locked. Click OK to try again."});
    EXPECT_FALSE(line(1000, 5).isEmpty());
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 2.50);
    EXPECT_EQ(header(1000)["HD_REF"], 5.0);
}

// The stored rows of the tables one item writes, as text.
QString itemTablesSnapshot()
{
    // Takes in the header, line, item and store rows together, so a single comparison notices a
    // partial write in any of the four.
    return storerows::tablesText({"KRCSHEAD", "KRCSBODY", "KRINMAIN", "KRINSTOR"});
}

TEST_F(AddItemTest, ATaxedItemIsStoredWholeWithItsTaxOrNotAtAll)
{
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
    fixture.addRow("KRINMAIN", {{"CODE", "SOAP"},
                                {"DESC", "Soap"},
                                {"PRICE_LVLS1", 4.0},
                                {"TXBL", "Y"},
                                {"ONHAND", 10.0},
                                {"TYPE", "I"},
                                {"PRICE_HOW", "F"}});
    fixture.addRow("KRINSTOR", {{"CODE", "SOAP"}, {"NUM", "     "}, {"ONHAND", 10.0}});
    start();
    ASSERT_TRUE(Form1->StartSale("CASH"));
    // The sale's state as the failed attempts must leave it.
    const QString before = itemTablesSnapshot();
    bool fired = true;
    // Each pass lets one more write through before the fault: n = 0 stops the first, n = 1 the
    // second, and so on. The first pass in which the fault does not fire is the complete sale and
    // ends the loop. The bound of 20 stops a run that never gets through, and the assertion after
    // the loop then fails.
    for (int n = 0; fired && n < 20; ++n) {
        SCOPED_TRACE(n);
        tavro::db::FaultInjector::setFailAfter(n);
        Form1->AddItem("SOAP", "1", "", "Y", "Y", 0);
        // fired() is read before reset(), so that clearing the injector for the next pass cannot
        // affect the answer.
        fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (fired) {
            EXPECT_EQ(itemTablesSnapshot(), before);
        }
    }
    ASSERT_FALSE(fired);
    // The whole line: reference, line, header totals with the tax, stock.
    EXPECT_EQ(line(1000, 5)["BD_ITEM"], "SOAP");
    // The tax is 10 percent of 4.00, so 0.4 on top gives 4.4. The reference is still 5, because
    // the failed passes used none up.
    EXPECT_DOUBLE_EQ(header(1000)["HD_TAX"].toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 4.4);
    EXPECT_DOUBLE_EQ(header(1000)["HD_REF"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(item("SOAP")["ONHAND"].toDouble(), 9);
    EXPECT_DOUBLE_EQ(store("SOAP")["ONHAND"].toDouble(), 9);
}

// The student's code "SP1" is also the salesperson code that the sold lines carry. The first
// attempt fails at its very first write and must leave LastStudentCode empty.
TEST_F(AddItemTest, AStudentLineCountsOnlyOnceItsItemIsStored)
{
    fixture.addRow("KRSTMAIN",
                   {{"CODE", "SP1"}, {"LASTNAME", "Doe"}, {"FIRSTNAME", "Ann"}, {"FLAG", "Y"}});
    start("[Options]\nFame=1\nFameStudent=0\nPrintStudent=1\n");
    ASSERT_TRUE(Form1->StartSale("CASH"));
    tavro::db::FaultInjector::setFailAfter(0);
    sell("1", "");
    tavro::db::FaultInjector::reset();
    EXPECT_TRUE(Form1->Context().Sale.LastStudentCode.isEmpty());
    sell("1", "");
    const QStringList shown = receipt();
    // The count must be exactly one after two attempts. Two would mean that the failed attempt had
    // printed as well, and none that it had marked the student as already shown.
    EXPECT_EQ(shown.count(QStringLiteral("SP1   Doe,Ann                  ")), 1)
        << shown.join('\n').toStdString();
    EXPECT_EQ(Form1->Context().Sale.LastStudentCode, QStringLiteral("SP1"));
}

} // namespace
