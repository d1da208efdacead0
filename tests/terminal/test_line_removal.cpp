// Tests of deleting a line of the running sale through the real sale screen
// (the function code DL and the delete-line list) on a fresh store: removal with
// AllowDelete (follow-on lines with it, the receipt and totals rebuilt), return
// lines without it (at the line's own price, a package line not multiplied
// again), tender and comment lines, freed serials and the refusals.
#include "platform/db/fault_injector.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/vcl/label.h"
#include "platform/vcl/list_view.h"
#include "terminal/sale/line_removal.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/twdeleteline.h"
#include "tests/terminal/sale_fixture.h"

using namespace saletest;
using namespace tavro::terminal;

namespace {

// The rules for list entries and return lines are checked first on plain structures, then the
// whole function on a running sale. There startWith selects the mode, choose scripts what happens
// in the modal list, and RunFunction("DL") opens that list and acts on the row picked. The outcome
// is read back from the stored lines, header, stock figures, receipt and messages. A choose call
// has to come before the RunFunction it answers, and verify() afterwards checks the scripted
// dialogs.
TEST(LineRemovalRules, ListEntriesAndReturnLines)
{
    StoredLine item;
    item.ref = 5;
    item.type = "I";
    item.item = "GUM";
    item.desc = "Gum";
    // 12 at 0.50 would be 6.00, but the line was sold for 5.00. A return worked out again from
    // quantity and price would therefore give -6.00 and fail below.
    item.quantity = 12;
    item.price = 0.50;
    item.ext = 5.00; // a package of 12 sold for 5.00
    item.cost = 2.40;
    item.discAmt = 0.25;
    StoredLine tender;
    tender.ref = 10;
    tender.type = "T";
    tender.item = "";
    tender.ext = 20;
    const QList<DeleteLineEntry> entries = deleteLineEntries({item, tender});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].quantity, "      12.00");
    EXPECT_EQ(entries[0].total, "       5.00");
    EXPECT_EQ(entries[0].ref, 5);
    // A tender has no quantity to show, so the column stays empty instead of reading 0.00. Its
    // amount is still listed.
    EXPECT_EQ(entries[1].quantity, "");
    EXPECT_EQ(entries[1].total, "      20.00");

    const StoredLine r = returnLineFor(item, 25, 20);
    EXPECT_EQ(r.ref, 25);
    EXPECT_EQ(r.parentRef, 20);
    EXPECT_EQ(r.quantity, -12);
    EXPECT_EQ(r.price, 0.50);
    EXPECT_EQ(r.ext, -5.00);
    EXPECT_EQ(r.cost, -2.40);
    EXPECT_EQ(r.discAmt, -0.25);
}

// Items are untaxed and start with a stock of 20, so totals are plain sums and a wrong stock
// posting is easy to see. The listed member keeps what the most recent scripted list displayed.
class LineRemovalTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // Stock is kept twice, in the item row and in its store row, and both must start at 20
        // because the tests compare both.
        for (const auto& [code, price, cost] :
             {std::tuple{"GUM", 2.00, 1.50}, std::tuple{"MINT", 0.50, 0.10},
              std::tuple{"TOY", 4.00, 1.00}}) {
            fixture.addRow("KRINMAIN", {{"CODE", code},
                                        {"DESC", QString(code).toLower()},
                                        {"PRICE_LVLS1", price},
                                        {"AVG_COST", cost},
                                        {"TXBL", "N"},
                                        {"ONHAND", 20.0},
                                        {"TYPE", "I"},
                                        {"PRICE_HOW", "F"}});
            fixture.addRow("KRINSTOR", {{"CODE", code}, {"NUM", "     "}, {"ONHAND", 20.0}});
        }
        fixture.addRow("KRMNMENU", {{"FUNC", "DL"}, {"NAME", "Delete Line"}});
    }

    // Delete=1 takes the stored lines out of the sale, and Delete=0 keeps them and adds return
    // lines instead.
    void startWith(bool allowDelete)
    {
        start(QStringLiteral("[Options]\nDelete=%1\n").arg(allowDelete ? 1 : 0));
    }

    // Sells 2 GUM with two follow-on MINT lines, then 1 TOY.
    void sellWithFollowOns()
    {
        Form1->AddItem("GUM", "2", "", "Y", "Y", 0);
        Form1->AddItem("MINT", "1", "", "Y", "Y", 5);
        Form1->AddItem("MINT", "3", "", "Y", "Y", 5);
        Form1->AddItem("TOY", "1", "", "Y", "Y", 0);
        ASSERT_EQ(messages(), QStringList());
        // BD_SHIPPED2 holds the parent's ref on a follow-on line, and this link decides which
        // lines go together.
        ASSERT_EQ(line(1000, 10)["BD_SHIPPED2"], 5.0);
    }

    // The next delete-line list: remembers its entries and picks `row` (none: -1).
    void choose(int row, int result = mrOk)
    {
        // The lambda runs later, when the dialog opens, so row is captured by value.
        fixture.host().expectForm(
            "TwDeleteLine",
            [this, row](TForm& f) {
                auto& dialog = static_cast<TwDeleteLine&>(f);
                listed.clear();
                for (int i = 0; i < dialog.ListView1->Items()->Count(); ++i) {
                    TListItem* entry = dialog.ListView1->Items()->Item(i);
                    // The caption is the item code, and sub-items 1 and 2 are the quantity and the
                    // total. Sub-item 0 is passed over.
                    listed << entry->Caption() + "|" + entry->SubItems()->Strings(1) + "|"
                                  + entry->SubItems()->Strings(2);
                }
                dialog.ListView1->setItemIndex(row);
            },
            result);
    }

    int lineCount() { return rowCount("KRCSBODY"); }

    QStringList listed;
};

TEST_F(LineRemovalTest, WithAllowDeleteTheLineGoesWithItsFollowOnLines)
{
    startWith(true);
    sellWithFollowOns();
    // Row 0 is the GUM line. The two MINT lines are not selected and must go through their link to
    // it.
    choose(0);
    Form1->RunFunction("DL");
    fixture.host().verify();

    EXPECT_EQ(listed, (QStringList{"GUM|       2.00|       4.00", "MINT|       1.00|       0.50",
                                   "MINT|       3.00|       1.50", "TOY|       1.00|       4.00"}));
    EXPECT_TRUE(line(1000, 5).isEmpty());
    EXPECT_TRUE(line(1000, 10).isEmpty());
    EXPECT_TRUE(line(1000, 15).isEmpty());
    EXPECT_FALSE(line(1000, 20).isEmpty());
    // GUM was down by 2 and MINT by 1 + 3 = 4, and both must be back at 20 with nothing left in
    // the sales figures.
    for (const char* code : {"GUM", "MINT"}) {
        SCOPED_TRACE(code);
        EXPECT_DOUBLE_EQ(item(code)["ONHAND"].toDouble(), 20);
        // These figures were added to and then reduced in floating point, so a tiny remainder is
        // allowed.
        EXPECT_NEAR(item(code)["SALES3"].toDouble(), 0, 1e-9);
        EXPECT_NEAR(item(code)["NET13"].toDouble(), 0, 1e-9);
        EXPECT_DOUBLE_EQ(store(code)["ONHAND"].toDouble(), 20);
        EXPECT_DOUBLE_EQ(store(code)["SOLD"].toDouble(), 0);
    }
    // TOY does not hang on GUM, so its one piece stays sold.
    EXPECT_DOUBLE_EQ(item("TOY")["ONHAND"].toDouble(), 19);

    const QVariantMap head = header(1000);
    // Of the 10.00 sold, the 6.00 for GUM and MINT is gone and TOY's 4.00 remains.
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(head["HD_BAL"].toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(head["HD_COST"].toDouble(), 1.00);
    // The receipt is rebuilt from what is left.
    const QStringList shown = receipt();
    EXPECT_TRUE(shown.contains(itemAmountLine("TOY", 4.00)));
    EXPECT_FALSE(shown.contains(itemAmountLine("GUM", 4.00)));
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 1 Units: 1");
    EXPECT_EQ(messages(), QStringList{"Delete Line: "});
}

TEST_F(LineRemovalTest, WithoutAllowDeleteReturnLinesAreAddedForTheLineAndItsFollowOns)
{
    startWith(false);
    sellWithFollowOns();
    const int before = lineCount();
    choose(0);
    Form1->RunFunction("DL");
    fixture.host().verify();

    EXPECT_EQ(lineCount(), before + 3);
    // The last ref in use was 20, so the returns take 25, 30 and 35.
    const QVariantMap gum = line(1000, 25);
    EXPECT_EQ(gum["BD_ITEM"], "GUM");
    EXPECT_DOUBLE_EQ(gum["BD_QUAN"].toDouble(), -2);
    EXPECT_DOUBLE_EQ(gum["BD_PRICE"].toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(gum["BD_EXT"].toDouble(), -4.00);
    // The cost covers the whole line: 2 pieces at 1.50, with the sign turned.
    EXPECT_DOUBLE_EQ(gum["BD_COST"].toDouble(), -3.00);
    EXPECT_EQ(gum["BD_SHIPPED2"], 0.0);
    for (const auto& [ref, quantity] : {std::pair{30.0, -1.0}, std::pair{35.0, -3.0}}) {
        const QVariantMap mint = line(1000, ref);
        EXPECT_EQ(mint["BD_ITEM"], "MINT");
        EXPECT_DOUBLE_EQ(mint["BD_QUAN"].toDouble(), quantity);
        EXPECT_EQ(mint["BD_SHIPPED2"], 25.0) << "attached to the return of its parent";
    }
    EXPECT_FALSE(line(1000, 5).isEmpty()) << "the line sold stays";
    EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(item("MINT")["ONHAND"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(store("GUM")["SOLD"].toDouble(), 0);
    EXPECT_NEAR(item("GUM")["SALES3"].toDouble(), 0, 1e-9);

    const QVariantMap head = header(1000);
    // The header keeps the last ref given out, so it must move on with the return lines or the
    // next line would reuse one.
    EXPECT_EQ(head["HD_REF"], 35.0);
    // 10.00 sold less 6.00 returned leaves 4.00, the same total as after a real deletion.
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(head["HD_GROSS"].toDouble(), 4.00);
    const QStringList shown = receipt();
    ASSERT_GE(shown.size(), 6);
    // Returns are appended behind the lines sold with three receipt rows each, so the last nine
    // rows are these three returns.
    EXPECT_EQ(shown.mid(shown.size() - 9),
              (QStringList{itemAmountLine("GUM", -4.00), "gum", quantityAtPriceLine(-2, 2.00),
                           itemAmountLine("MINT", -0.50), "mint", quantityAtPriceLine(-1, 0.50),
                           itemAmountLine("MINT", -1.50), "mint", quantityAtPriceLine(-3, 0.50)}));
    // Returns count as lines but take units away: 4 + 3 = 7 lines, and 7 units sold less 6
    // returned is 1.
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 7 Units: 1");
}

TEST_F(LineRemovalTest, APackageLineIsReturnedAtItsOwnPriceAndQuantity)
{
    startWith(false);
    // A package of 12 sold for 5.00, with a serial number reserved for it.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 500.0},
                                {"HD_TYPE", "O"},
                                {"HD_CODE", "CASH"},
                                {"HD_STAT", "S1"},
                                {"HD_STORE", "     "},
                                {"HD_DATE", QDate(2024, 3, 15)},
                                {"HD_REF", 5.0},
                                {"HD_SBTL", 5.00},
                                {"HD_GROSS", 5.00},
                                {"HD_NONTXBL", 5.00},
                                {"HD_TOTAL", 5.00},
                                {"HD_BAL", 5.00}});
    // 12 at 2.00 would be 24.00 against the 5.00 stored, so only a return that copies the line's
    // own amount brings the total to zero.
    fixture.addRow("KRCSBODY", {{"BD_TRAN", 500.0},
                                {"BD_REF", 5.0},
                                {"BD_TYPE", "I"},
                                {"BD_ITEM", "GUM"},
                                {"BD_DESC", "Gum box"},
                                {"BD_QUAN", 12.0},
                                {"BD_PRICE", 2.00},
                                {"BD_EXT", 5.00},
                                {"BD_TXBL", "N"},
                                {"BD_STORE", "     "}});
    fixture.addRow("KRINSERL", {{"CODE", "GUM"},
                                {"NUMBER", "G-7"},
                                {"STORE", "     "},
                                {"ON_RESRV", "Y"},
                                {"ORD_NUM", 500.0}});
    fixture.addRow(
        "KRCSSERL",
        {{"SERL_TRAN", 500.0}, {"SERL_LINE", 5.0}, {"SERL_CODE", "GUM"}, {"SERL_NUM", "G-7"}});
    // Makes the stored sale the running one, since DL is refused when no sale is started.
    tavro::test::runSale(500, "S1");
    choose(0);
    Form1->RunFunction("DL");
    fixture.host().verify();

    const QVariantMap back = line(500, 10);
    EXPECT_DOUBLE_EQ(back["BD_QUAN"].toDouble(), -12);
    EXPECT_DOUBLE_EQ(back["BD_PRICE"].toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(back["BD_EXT"].toDouble(), -5.00);
    EXPECT_DOUBLE_EQ(header(500)["HD_TOTAL"].toDouble(), 0);
    // The sale was written straight into the tables and never took stock, so the return gives 20 +
    // 12 = 32. Multiplying by the package again would give 20 + 144 = 164.
    EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 32);
    EXPECT_DOUBLE_EQ(store("GUM")["ONHAND"].toDouble(), 32);
    const QVariantMap serial = storedRow("KRINSERL", "CODE;NUMBER;STORE", {"GUM", "G-7", "     "});
    EXPECT_EQ(serial["ON_RESRV"], "N");
    EXPECT_EQ(serial["ORD_NUM"], 0.0);
    EXPECT_EQ(rowCount("KRCSSERL"), 0) << "no later posting takes the serial out of stock";
}

TEST_F(LineRemovalTest, TenderAndCommentLines)
{
    startWith(false);
    Form1->AddComment("Gift");
    Form1->AddItem("TOY", "1", "", "Y", "Y", 0);
    Form1->Tender("CK", "1.50");
    messages();
    // Confirms the refs the rest relies on: comment 5, TOY 10, tender 15, which are rows 0 to 2 of
    // the list.
    ASSERT_EQ(line(1000, 15)["BD_TYPE"], "T");

    // A tender is answered by a tender of the opposite amount.
    choose(2);
    Form1->RunFunction("DL");
    const QVariantMap back = line(1000, 20);
    EXPECT_EQ(back["BD_TYPE"], "T");
    // The return keeps the tender code, so the amount is taken back from the same kind of payment.
    EXPECT_EQ(back["BD_TCODE"], "CK");
    EXPECT_DOUBLE_EQ(back["BD_EXT"].toDouble(), -1.50);
    EXPECT_DOUBLE_EQ(header(1000)["HD_TEND"].toDouble(), 0);

    // A comment before an item: only the comment goes.
    choose(0);
    Form1->RunFunction("DL");
    fixture.host().verify();
    // A comment is really removed even with Delete=0. TOY comes after it but does not hang on it,
    // so it stays sold.
    EXPECT_TRUE(line(1000, 5).isEmpty());
    EXPECT_FALSE(line(1000, 10).isEmpty());
    EXPECT_DOUBLE_EQ(item("TOY")["ONHAND"].toDouble(), 19);
}

TEST_F(LineRemovalTest, RefusalsChangeNothing)
{
    startWith(true);
    // No list is scripted here, because the refusal comes before any dialog opens.
    Form1->RunFunction("DL");
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: You can not delete a line at this time.  "
                                      "There is no sale started."});
    sellWithFollowOns();
    const int before = lineCount();
    // First a row is picked but the list is cancelled, then it is confirmed with no row picked.
    // Just the second case produces a message.
    choose(0, mrCancel);
    Form1->RunFunction("DL");
    choose(-1);
    Form1->RunFunction("DL");
    fixture.host().verify();
    QStringList shown = messages();
    // Running the function leaves this entry too, so it is taken out to compare the refusals
    // alone.
    shown.removeAll("Delete Line: ");
    EXPECT_EQ(shown, QStringList{"TavroPOS Message: You must select an item, then click OK.  No "
                                 "item was deleted."});
    EXPECT_EQ(lineCount(), before);
    EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 18);
}

TEST_F(LineRemovalTest, AFailedRemovalLeavesTheSaleAsItWas)
{
    startWith(true);
    sellWithFollowOns();
    const QVariantMap gum = item("GUM");
    const QVariantMap head = header(1000);
    const int before = lineCount();
    // Each pass lets the injected database failure come one step later, starting at once with n =
    // 0, until a pass gets the removal stored.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        choose(0);
        tavro::db::FaultInjector::setFailAfter(n);
        try {
            Form1->RunFunction("DL");
        } catch (const Exception&) {
            // The totals rebuilt after the removal failed; the guard reports it.
        }
        const bool fired = tavro::db::FaultInjector::fired();
        // Switched off before the rows are read back, so that the checks themselves cannot run
        // into the failure.
        tavro::db::FaultInjector::reset();
        fixture.host().verify();
        messages();
        if (line(1000, 5).isEmpty()) {
            EXPECT_EQ(lineCount(), before - 3);
            EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 20);
            break;
        }
        // If the line is still there, the injected failure must be the cause. Without this stop, a
        // removal that never works would keep the loop running for ever.
        ASSERT_TRUE(fired);
        EXPECT_EQ(lineCount(), before);
        // Whole rows are compared, so a half-finished posting in any field of the item or header
        // is noticed.
        EXPECT_EQ(item("GUM"), gum);
        EXPECT_EQ(header(1000), head);
    }
}

} // namespace
