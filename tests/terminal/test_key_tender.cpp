// The tender keys hand the item box's text to the tender as its amount: a
// partial cash payment typed in the item box and sent with F10 or F9.
#include "tests/terminal/sale_fixture.h"

#include "platform/vcl/keys.h"
#include "tests/support/gui/gui_actions.h"

#include <QApplication>

using namespace saletest;
using tavro::test::pressKey;

namespace {

class KeyTenderTest : public SaleTest
{
};

} // namespace

TEST_F(KeyTenderTest, TheTenderKeysPayTheAmountTypedInTheItemBox)
{
    start();
    ASSERT_NO_FATAL_FAILURE(setStation({{"TN_CODE1", "CS"}, {"TN_CODE2", "CK"}}));
    ASSERT_TRUE(Form1->ValidOperator("11"));
    ASSERT_TRUE(Form1->ValidStation("S1"));
    Form1->AddItem("COLA", "4", "1000", "Y", "Y", 0); // 10.00 for the line
    ASSERT_TRUE(Form1->Context().SaleStarted());
    const double tran = dm->tbkrcshead->FieldByName("HD_TRAN").AsFloat();
    messages();

    // The keys act while the item box of the shown sale screen has the focus.
    Form1->show();
    QApplication::setActiveWindow(Form1);
    Form1->eMain->setText("4.00");
    Form1->eMain->SetFocus();
    pressKey(Form1->eMain, VK_F10, TShiftState());
    EXPECT_DOUBLE_EQ(header(tran).value("HD_TEND").toDouble(), 4.0);
    EXPECT_TRUE(Form1->Context().SaleStarted());

    Form1->eMain->setText("6.00");
    pressKey(Form1->eMain, VK_F9, TShiftState());
    EXPECT_DOUBLE_EQ(header(tran).value("HD_TEND").toDouble(), 10.0);
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(tran).value("HD_TYPE").toString(), QStringLiteral("I"));
}
