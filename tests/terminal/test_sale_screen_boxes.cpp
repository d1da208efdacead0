// Tests of the sale screen's boxes: the customer and sale boxes follow the sale
// header and customer rows, and the receipt box shows 40 columns uncut.
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(SaleScreenBoxes, FollowTheSaleHeaderAndTheCustomer)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 42}, {"HD_CODE", "ACME"}, {"HD_BNAME", "Acme Foods"},
                                {"HD_TXBL", 10.0}, {"HD_NONTXBL", 2.5}, {"HD_TAX", 0.7}});
    fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"OPEN_BAL", 100.0}, {"CUR_AR", 23.45}});
    fixture.startTerminal();
    ASSERT_TRUE(dm->tbkrcshead->FindKey({42}));
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"ACME"}));
    EXPECT_EQ(Form1->lTran->Caption(), QStringLiteral("42"));
    EXPECT_EQ(Form1->lCustCode->Caption(), QStringLiteral("ACME"));
    EXPECT_EQ(Form1->lCustName->Caption(), QStringLiteral("Acme Foods"));
    EXPECT_EQ(Form1->lTxbl->Caption(), QStringLiteral("$10.00"));
    EXPECT_EQ(Form1->lNonTxbl->Caption(), QStringLiteral("$2.50"));
    EXPECT_EQ(Form1->lTax->Caption(), QStringLiteral("$0.70"));
    EXPECT_EQ(Form1->lCustBal->Caption(), QStringLiteral("$123.45"));
}

TEST(SaleScreenBoxes, TheReceiptShowsFortyColumnsUncut)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.startTerminal();
    const QFontMetrics metrics(Form1->RichEdit1->font());
    EXPECT_LE(metrics.horizontalAdvance(QString(40, QLatin1Char('W'))),
              Form1->RichEdit1->viewport()->width());
}
