// Tests of codes scanned into the item box that are no item codes: random-weight
// labels sold at their embedded price, and manufacturer's and cross-reference
// codes selling the real item, through the real sale screen.
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

namespace {

using saletest::rowCount;
using saletest::SaleTest;

const QString notFound
    = QStringLiteral("TavroPOS Message: The item code that you entered was not found.");

class LabelCodesTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRINMAIN", {{"CODE", "12345"},
                                    {"DESC", "Deli Ham"},
                                    {"MANF_CODE", "0200000000034"},
                                    {"UOM", "LB"},
                                    {"PRICE_LVLS1", 3.99},
                                    {"PRICE_HOW", "F"},
                                    {"TYPE", "I"}});
        fixture.addRow("KRINSTOR", {{"CODE", "12345"}, {"NUM", "     "}});
        fixture.addRow("KRINCROS", {{"CODE", "COLA"}, {"CODE3", "COLA-CASE-UPC"}});
    }
    // What a scanner does: the code typed into the item box, then Enter.
    void scan(const QString& code)
    {
        Form1->eMain->SetFocus();
        tavro::test::typeText(Form1->eMain, code);
        tavro::test::pressKey(Form1->eMain, VK_RETURN);
    }
    QString soldItem(double ref) { return line(1000, ref)["BD_ITEM"].toString(); }
};

TEST_F(LabelCodesTest, ALabelSellsItsItemAtTheEmbeddedPrice)
{
    start(QStringLiteral("[WeighandGo]\nWeighandGo=1\n"));
    // "2", the item's five digits, a digit, the price in cents, a check digit.
    scan(QStringLiteral("212345007980"));
    EXPECT_EQ(messages(), QStringList());
    const QVariantMap sold = line(1000, 5);
    EXPECT_EQ(sold["BD_ITEM"], "12345");
    EXPECT_DOUBLE_EQ(sold["BD_EXT"].toDouble(), 7.98);
    EXPECT_DOUBLE_EQ(sold["BD_PRICE"].toDouble(), 3.99);
    EXPECT_DOUBLE_EQ(sold["BD_QUAN"].toDouble(), 2);
    EXPECT_EQ(receipt().mid(8), (QStringList{"12345                      $7.98", "Deli Ham",
                                             "       2.00 @       $3.99"}));
    EXPECT_TRUE(Form1->eMain->Text().isEmpty());

    // Other price columns are read as the settings place them.
    tavro::test::changeSettings([](tavro::terminal::TerminalSettings& s) {
        s.PriceStart = 9;
        s.PriceChars = 3;
    });
    scan(QStringLiteral("2123450X1995"));
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_EXT"].toDouble(), 1.99);
}

TEST_F(LabelCodesTest, ALabelNamingNoItemIsNotFoundAndWithoutWeighAndGoNoLabelIsRead)
{
    start(QStringLiteral("[WeighandGo]\nWeighandGo=1\n"));
    scan(QStringLiteral("299999005990"));
    EXPECT_EQ(messages(), QStringList{notFound});
    EXPECT_EQ(rowCount("KRCSBODY"), 0);

    tavro::test::changeSettings([](tavro::terminal::TerminalSettings& s) { s.WeighAndGo = false; });
    scan(QStringLiteral("212345007980"));
    EXPECT_EQ(messages(), QStringList{notFound});
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
}

TEST_F(LabelCodesTest, ACrossReferenceCodeSellsTheRealItem)
{
    start(QStringLiteral("[Options]\nCrossReference=1\n"));
    Form1->eQuan->setText(QStringLiteral("2"));
    // A manufacturer's code, and a code of the cross-reference table.
    scan(QStringLiteral("0200000000034"));
    scan(QStringLiteral("COLA-CASE-UPC"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(soldItem(5), QStringLiteral("12345"));
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_QUAN"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_EXT"].toDouble(), 7.98);
    EXPECT_EQ(soldItem(10), QStringLiteral("COLA"));
    EXPECT_EQ(receipt().at(8), QStringLiteral("12345                      $7.98"));
    scan(QStringLiteral("NOT-A-CODE"));
    EXPECT_EQ(messages(), QStringList{notFound});
}

TEST_F(LabelCodesTest, WithoutCrossReferenceAManufacturersCodeIsNotFound)
{
    start();
    scan(QStringLiteral("0200000000034"));
    EXPECT_EQ(messages(), QStringList{notFound});
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
}

} // namespace
