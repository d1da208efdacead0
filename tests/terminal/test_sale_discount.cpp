// Tests of discounts: the line and header arithmetic as tables of cases, then
// DiscountSale through the real sale screen (F6 and the function code DI) on a
// fresh store: lines, header, tax, item totals, receipt, pole and refusals.
#include "platform/db/fault_injector.h"
#include "platform/rtl/format.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/label.h"
#include "terminal/sale/sale_discount.h"
#include "terminal/twtouchpad.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <utility>

using namespace saletest;
using namespace tavro::terminal;

namespace {

// Each row fixes the signs as well as the sizes. `change` is the new extension minus the old one
// and `discount` is its opposite, so ten percent off 10.00 gives -1.00 and 1.00.
TEST(DiscountArithmetic, OneLine)
{
    // Only `discAmt` is rounded. Three at 0.99 less 15 percent keep the price 0.8415 and extension
    // 2.5245 unrounded, while the discount 0.4455 becomes 0.45. On the return line the extension
    // goes from -4.00 to -2.00, so the change is +2.00 and the discount is negative.
    const struct
    {
        const char* name;
        double price, ext, quantity, percent;
        LineDiscount expected;
    } cases[] = {
        {"ten percent of 2 at 5.00", 5.00, 10.00, 2, 10, {4.50, 9.00, -1.00, 1.00, 1.00}},
        {"a negative percentage raises", 5.00, 10.00, 2, -10, {5.50, 11.00, 1.00, -1.00, -1.00}},
        {"rounded to cents", 0.99, 2.97, 3, 15, {0.8415, 2.5245, -0.4455, 0.4455, 0.45}},
        {"a return line", 2.00, -4.00, -2, 50, {1.00, -2.00, 2.00, -2.00, -2.00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineDiscount d = discountLine(c.price, c.ext, c.quantity, c.percent);
        EXPECT_NEAR(d.price, c.expected.price, 1e-9);
        EXPECT_NEAR(d.ext, c.expected.ext, 1e-9);
        EXPECT_NEAR(d.change, c.expected.change, 1e-9);
        EXPECT_NEAR(d.discount, c.expected.discount, 1e-9);
        EXPECT_NEAR(d.discAmt, c.expected.discAmt, 1e-9);
    }
}

TEST(DiscountArithmetic, Header)
{
    // A whole-sale discount replaces the earlier discount; an item's adds to it.
    DiscountHeader sale{10.00, 1.00, 1.00, 4.00, 0.30, 12.00, 8.00};
    // The two calls together make the whole-sale path: 1.00 comes out of the taxable part (10.00
    // to 9.00), the total (12.00 to 11.00) and the balance (8.00 to 7.00). The earlier discount of
    // 0.30 is gone afterwards, since `disc` ends at 1.00 and not 1.30.
    takeOutOfSubtotal(sale, true, 1.00);
    closeSaleDiscount(sale, 1.00);
    EXPECT_DOUBLE_EQ(sale.txbl, 9.00);
    EXPECT_DOUBLE_EQ(sale.nonTxbl, 1.00);
    EXPECT_DOUBLE_EQ(sale.total, 11.00);
    EXPECT_DOUBLE_EQ(sale.disc, 1.00);
    EXPECT_DOUBLE_EQ(sale.bal, 7.00);

    DiscountHeader item{10.00, 1.00, 1.00, 4.00, 0.30, 12.00, 8.00};
    // With `false` the 0.25 comes out of the nontaxable part and the taxable part stays at 10.00.
    // Here the earlier 0.30 is kept, which gives 0.55.
    applyItemDiscount(item, false, 0.25);
    EXPECT_DOUBLE_EQ(item.txbl, 10.00);
    EXPECT_DOUBLE_EQ(item.nonTxbl, 0.75);
    EXPECT_DOUBLE_EQ(item.total, 11.75);
    EXPECT_DOUBLE_EQ(item.disc, 0.55);
    EXPECT_DOUBLE_EQ(item.bal, 7.75);
}

// The description is what gives way when space is short: it is cut to twelve characters so that
// the quantity before it and the amount after it stay whole. A short line is not padded.
TEST(DiscountArithmetic, PoleLineFitsTwentyColumns)
{
    EXPECT_EQ(discountPoleLine(2, 9.00, "Shirt, cotton, large"), "2 Shirt, cotto 9.00");
    EXPECT_EQ(discountPoleLine(1, 0.45, "Candy"), "1 Candy 0.45");
}

// Two items that differ in the flags that matter: SHIRT is taxable and discountable, CANDY is
// neither. One sale of both therefore shows which lines a discount reaches and which part of the
// header it lowers.
class DiscountTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRINMAIN", {{"CODE", "SHIRT"},
                                    {"DESC", "Shirt"},
                                    {"PRICE_LVLS1", 5.00},
                                    {"AVG_COST", 2.00},
                                    {"TXBL", "Y"},
                                    {"DISC", "Y"},
                                    {"ONHAND", 10.0},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "SHIRT"}, {"NUM", "     "}, {"ONHAND", 10.0}});
        fixture.addRow("KRINMAIN", {{"CODE", "CANDY"},
                                    {"DESC", "Candy"},
                                    {"PRICE_LVLS1", 1.00},
                                    {"TXBL", "N"},
                                    {"DISC", "N"},
                                    {"ONHAND", 10.0},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "CANDY"}, {"NUM", "     "}, {"ONHAND", 10.0}});
        // At ten percent the tax can be checked by eye: taxable sales of 10.00 carry 1.00 of tax,
        // and 9.00 after a discount carry 0.90.
        fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
        fixture.addRow("KRMNMENU", {{"FUNC", "DI"}, {"NAME", "Discount"}});
        // The rows are in place before the start, so the terminal comes up with the items, the tax
        // and the DI function already stored.
        start();
    }

    // Answers the percentage keypad with `text`, then "&Sale" (Yes) or "&Item".
    void answer(const QString& text, int kind)
    {
        // The forms are scripted before the click or function that opens them, so `answer` has to
        // be called before the discount is started. The order of the two expectations is the order
        // in which the forms appear.
        fixture.host().expectForm("TwTouchpad", [text](TForm& f) {
            auto& pad = static_cast<TwTouchpad&>(f);
            EXPECT_EQ(pad.Caption(), "Enter the Discount Percentage");
            pad.eValue->setText(text);
            tavro::test::clickButton(f, QStringLiteral("bOK"));
        });
        // A `kind` of 0 scripts no question, for entries that are refused before the sale or item
        // choice comes up. mrYes discounts the whole sale, mrNo the last item.
        if (kind)
            fixture.host().expectForm("TwMessageYesNo", kind);
    }

    // The messages shown, without the keypad and the kind question.
    QStringList refusals()
    {
        // Reading the messages also uses them up: a second call returns only what was shown since
        // the first. Tests rely on this when they call `messages()` alone to drop what came
        // before.
        QStringList shown = messages();
        shown.removeIf([](const QString& m) {
            return m.startsWith("Enter the Discount Percentage") || m.startsWith("Discount Sale:");
        });
        return shown;
    }

    void sellShirtsAndCandy()
    {
        Form1->AddItem("SHIRT", "2", "", "Y", "Y", 0);
        Form1->AddItem("CANDY", "1", "", "Y", "Y", 0);
        // A failed ASSERT returns from this helper only; the calling test goes on and will then
        // show further failures of its own.
        ASSERT_EQ(messages(), QStringList());
        ASSERT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 12.00);
    }
};

TEST_F(DiscountTest, TenPercentOfTheSaleDiscountsTheDiscountableLines)
{
    sellShirtsAndCandy();
    // Taken after the sale lines were entered, so the comparison below sees the effect of the
    // discount alone and not that of the sale.
    const QVariantMap shirtBefore = item("SHIRT");
    answer("10", mrYes);
    Form1->bf6Click();
    fixture.host().verify();

    const QVariantMap shirts = line(1000, 5);
    EXPECT_DOUBLE_EQ(shirts["BD_PRICE"].toDouble(), 4.50);
    EXPECT_DOUBLE_EQ(shirts["BD_EXT"].toDouble(), 9.00);
    EXPECT_DOUBLE_EQ(shirts["BD_ORG_PRICE"].toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(shirts["BD_DISC_AMT"].toDouble(), 1.00);
    // Not discountable: unchanged, and no message.
    const QVariantMap candy = line(1000, 10);
    EXPECT_DOUBLE_EQ(candy["BD_PRICE"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(candy["BD_DISC_AMT"].toDouble(), 0);

    // The item's sales and net totals both fall by the 1.00 given away.
    const QVariantMap shirt = item("SHIRT");
    for (const char* field : {"SALES3", "SALES13", "NET3", "NET13"}) {
        SCOPED_TRACE(field);
        EXPECT_NEAR(shirt[field].toDouble(), shirtBefore[field].toDouble() - 1.00, 1e-9);
    }
    const QVariantMap head = header(1000);
    EXPECT_DOUBLE_EQ(head["HD_TXBL"].toDouble(), 9.00);
    EXPECT_DOUBLE_EQ(head["HD_NONTXBL"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(head["HD_DISC"].toDouble(), 1.00);
    // The tax is worked out again on the discounted taxable amount: 10 percent of 9.00 is 0.90,
    // and 9.00 + 1.00 + 0.90 makes the new total of 10.90.
    EXPECT_NEAR(head["HD_TAX"].toDouble(), 0.90, 1e-9);
    EXPECT_NEAR(head["HD_TOTAL"].toDouble(), 10.90, 1e-9);
    EXPECT_NEAR(head["HD_BAL"].toDouble(), 10.90, 1e-9);

    const QStringList shown = receipt();
    ASSERT_GE(shown.size(), 3);
    // Only the tail of the receipt is compared, since the item lines come before it. The size
    // check above keeps `mid` from starting at a negative position.
    EXPECT_EQ(shown.mid(shown.size() - 3),
              (QStringList{"", "Discount             " + Format("%11.2m", 1.00),
                           "Balance              " + Format("%11.2m", 10.90)}));
    EXPECT_EQ(Form1->lTitle->Caption(), "Balance");
    EXPECT_EQ(Form1->lBalance->Caption(), Format("%11.2m", 10.90));
    EXPECT_EQ(refusals(), QStringList());
}

TEST_F(DiscountTest, TheLastItemIsTheLastItemLineWhateverFollowsIt)
{
    sellShirtsAndCandy();
    Form1->AddItem("SHIRT", "1", "", "Y", "Y", 0);
    Form1->AddComment("Gift");
    messages();
    answer("20", mrNo);
    Form1->RunFunction("DI");
    // Two last-item discounts add up in HD_DISC.
    answer("10", mrNo);
    Form1->RunFunction("DI");
    fixture.host().verify();

    const QVariantMap last = line(1000, 15);
    EXPECT_NEAR(last["BD_PRICE"].toDouble(), 3.60, 1e-9);
    // The original price is the one before the latest discount, 4.00 and not 5.00, and the line's
    // discount amount is likewise the latest 0.40. Only the header keeps the sum, 1.00 + 0.40.
    EXPECT_NEAR(last["BD_ORG_PRICE"].toDouble(), 4.00, 1e-9);
    EXPECT_NEAR(last["BD_DISC_AMT"].toDouble(), 0.40, 1e-9);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_PRICE"].toDouble(), 5.00);
    EXPECT_NEAR(header(1000)["HD_DISC"].toDouble(), 1.40, 1e-9);
    EXPECT_NEAR(header(1000)["HD_TXBL"].toDouble(), 13.60, 1e-9);
    // The text is compared to the space, and the item discount's label is one space wider than
    // that of a whole-sale discount. The balance line after it is left out by the length of 2.
    EXPECT_EQ(receipt().mid(receipt().size() - 3, 2),
              (QStringList{"", "Discount              " + Format("%11.2m", 0.40)}));
    EXPECT_EQ(refusals(), QStringList());
}

TEST_F(DiscountTest, ACustomersTotalsTakeTheLastItemDiscountOnceWhenTheSaleIsPaid)
{
    fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme Supply"}, {"TXBL", "Y"}});
    ASSERT_TRUE(Form1->StartSale("ACME"));
    Form1->AddItem("SHIRT", "2", "", "Y", "Y", 0);
    messages();
    answer("10", mrNo);
    Form1->RunFunction("DI");
    fixture.host().verify();
    // Nothing reaches the customer's row while the sale is still open; the discount is so far only
    // in the sale itself.
    EXPECT_NEAR(storedRow("KRARMAIN", "CODE", {"ACME"})["SALES3"].toDouble(), 0, 1e-9);

    // The exact amount due, 9.00 plus 0.90 tax, so the tender completes the sale.
    Form1->Tender("CS", "9.90");
    messages();
    ASSERT_FALSE(Form1->Context().SaleStarted());
    const QVariantMap acme = storedRow("KRARMAIN", "CODE", {"ACME"});
    // Sales of 9.00 are 10.00 less one discount of 1.00; taking it twice would give 8.00. The net
    // of 5.00 equals 9.00 less the cost of two shirts at 2.00.
    const std::pair<const char*, double> expected[]{
        {"SALES3", 9.00}, {"SALES13", 9.00}, {"NET3", 5.00}, {"GROSS3", 4.00}, {"GROSS13", 4.00}};
    for (const auto& [field, value] : expected) {
        SCOPED_TRACE(field);
        EXPECT_NEAR(acme[field].toDouble(), value, 1e-9);
    }
}

TEST_F(DiscountTest, RefusalsChangeNothing)
{
    sellShirtsAndCandy();
    // The whole header row is kept, so any changed field shows up at the end and not just the
    // amounts.
    const QVariantMap before = header(1000);

    // The last item may not be discounted.
    answer("10", mrNo);
    Form1->bf6Click();
    EXPECT_EQ(refusals(),
              QStringList{"TavroPOS Message: The item that you entered is non discountable."});
    // Not a number.
    answer("ten", 0);
    Form1->bf6Click();
    EXPECT_EQ(refusals(),
              QStringList{"TavroPOS Message: You have entered an invalid discount amount."});
    // Cancelled: nothing, not even a message.
    fixture.host().expectForm(
        "TwTouchpad", [](TForm& f) { tavro::test::clickButton(f, QStringLiteral("bPadCancel")); });
    Form1->bf6Click();
    fixture.host().verify();
    EXPECT_EQ(refusals(), QStringList());
    EXPECT_EQ(header(1000), before);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_DISC_AMT"].toDouble(), 0);

    // With the sale ended, no keypad is scripted for the next click: the refusal has to come
    // before the percentage is asked for. `messages()` is used unfiltered so that a keypad would
    // be noticed.
    Form1->FinishSale(false, false);
    Form1->bf6Click();
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: There is no sale started so a discount "
                                      "can not be made."});
}

TEST_F(DiscountTest, AFailedWriteGivesNoDiscountAtAll)
{
    sellShirtsAndCandy();
    const QVariantMap head = header(1000);
    const QVariantMap shirts = line(1000, 5);
    const QVariantMap shirt = item("SHIRT");
    // Each round lets the failure come one database operation later, until a round finishes
    // without reaching it. That covers every failure point without the test knowing how many
    // operations a discount takes.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        answer("10", mrYes);
        tavro::db::FaultInjector::setFailAfter(n);
        Form1->bf6Click();
        // Read before the reset, and the reset comes before the checks below, so that their own
        // database reads cannot hit the fault.
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        fixture.host().verify();
        messages();
        if (!fired) {
            // Exactly as after: the lines, the item rows and the tax together.
            EXPECT_DOUBLE_EQ(line(1000, 5)["BD_PRICE"].toDouble(), 4.50);
            EXPECT_DOUBLE_EQ(header(1000)["HD_DISC"].toDouble(), 1.00);
            EXPECT_NEAR(header(1000)["HD_TAX"].toDouble(), 0.90, 1e-9);
            EXPECT_NEAR(item("SHIRT")["SALES13"].toDouble(), shirt["SALES13"].toDouble() - 1, 1e-9);
            break;
        }
        // A failed round must leave the rows exactly as they were. The next round also depends on
        // it, because it starts from the same undiscounted sale.
        EXPECT_EQ(header(1000), head);
        EXPECT_EQ(line(1000, 5), shirts);
        EXPECT_EQ(item("SHIRT"), shirt);
    }
}

} // namespace
