// Tests of customer rewards through the real sale screen on a fresh store: the
// history row an item line writes, the receipt line, the open points shown, and
// the sales and rows that earn or count nothing.
#include "tests/terminal/sale_fixture.h"

#include "platform/vcl/label.h"

using namespace saletest;

namespace {

class Rewards : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme Foods"}});
        // Points are per unit: a line of 3 earns 3 x 2.5 = 7.5. Without ITEM_EXP they have no
        // expiry date.
        fixture.addRow("KRCRITEM", {{"ITEM_CODE", "COLA"}, {"ITEM_POINTS", 2.5}});
        fixture.addRow("KRINMAIN", {{"CODE", "CHIPS"},
                                    {"DESC", "Chips"},
                                    {"PRICE_LVLS1", 2.00},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "CHIPS"}, {"NUM", "     "}, {"ONHAND", 10.0}});
        // ITEM_EXP counts days from the sale: 15 March 2024 plus 30 gives 14 April 2024.
        fixture.addRow("KRCRITEM",
                       {{"ITEM_CODE", "CHIPS"}, {"ITEM_POINTS", 4.0}, {"ITEM_EXP", 30.0}});
    }
    // The KRCRHIST rows, "customer item points expiry tran" each.
    static QStringList history()
    {
        // A table view of its own reads what was stored, independent of the sale screen's tables.
        TtbTable t;
        t.setTableName("KRCRHIST");
        t.Open();
        QStringList rows;
        // A blank expiry date formats as nothing, which leaves two spaces before the transaction
        // number in the COLA row.
        for (t.First(); !t.Eof(); t.Next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(t.FieldByName("CUST_CODE").AsString(),
                             t.FieldByName("HIST_ITEM").AsString(),
                             t.FieldByName("POINTS").AsString(),
                             t.FieldByName("DATE_EXPIRE").AsDate().toString(Qt::ISODate),
                             t.FieldByName("DATE_INVNUM").AsString());
        return rows;
    }
    QString shownPoints() const { return Form1->lPoints->Caption(); }
};

TEST_F(Rewards, ALineEarnsItsPointsWithAHistoryRowAndAReceiptLine)
{
    start(QStringLiteral("[Options]\nCustomerRewards=1\n"));
    ASSERT_TRUE(Form1->StartSale("ACME"));
    EXPECT_TRUE(Form1->lPoints->Visible());
    EXPECT_EQ(shownPoints(), "0");
    // Read once the sale has started, since the history row carries this number in DATE_INVNUM.
    const double tran = Form1->Context().Tran();
    Form1->AddItem("COLA", "3", QString(), "Y", "Y", 0);
    EXPECT_EQ(history(), QStringList{QStringLiteral("ACME COLA 7.5  %1").arg(tran)});
    EXPECT_EQ(storedRow("KRCRHIST", "CUST_CODE", {"ACME"}).value("DATE_ISSUED").toDate(),
              QDate(2024, 3, 15));
    EXPECT_TRUE(receipt().contains("Points: 7.5"));
    Form1->ShowPoints();
    EXPECT_EQ(shownPoints(), "8"); // rounded row by row

    // Points that expire, and points already redeemed, are not open points.
    Form1->AddItem("CHIPS", "1", QString(), "Y", "Y", 0);
    EXPECT_TRUE(history().contains(QStringLiteral("ACME CHIPS 4 2024-04-14 %1").arg(tran)));
    fixture.addRow("KRCRHIST",
                   {{"CUST_CODE", "ACME"}, {"POINTS", 100.0}, {"DATE_CREDIT", QDate(2024, 3, 1)}});
    // The label is worked out again only by this call. Counting everything would give 8 + 4 + 100
    // = 112, but the dated CHIPS row and the credited row are left out.
    Form1->ShowPoints();
    EXPECT_EQ(shownPoints(), "8");
}

TEST_F(Rewards, CashSalesEarnNothingAndWithoutPrintPointsNoLineIsPrinted)
{
    start(QStringLiteral("[Options]\nCustomerRewards=1\n[Printing]\nPrintPoints=0\n"));
    // With no StartSale before it, the first item opens a cash sale, which has no customer to
    // credit.
    Form1->AddItem("COLA", "2", QString(), "Y", "Y", 0); // a cash sale
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(Form1->lPoints->Visible());
    // The cash sale must end before a sale for ACME can start.
    tavro::test::endSale();

    ASSERT_TRUE(Form1->StartSale("ACME"));
    Form1->AddItem("COLA", "2", QString(), "Y", "Y", 0);
    // PrintPoints governs the receipt only, and the points are still recorded.
    EXPECT_EQ(history().size(), 1);
    EXPECT_TRUE(receipt().filter("Points:").isEmpty()); // PrintPoints off
}

TEST_F(Rewards, WithoutTheOptionNoPointsAreWrittenOrShown)
{
    // ACME and the item points are on file as before, so only the missing option can explain the
    // empty history.
    start();
    ASSERT_TRUE(Form1->StartSale("ACME"));
    Form1->AddItem("COLA", "3", QString(), "Y", "Y", 0);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(Form1->lPoints->Visible());
}

} // namespace
