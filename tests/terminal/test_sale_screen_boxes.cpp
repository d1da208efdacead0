// Tests of the sale screen's boxes: the customer and sale boxes follow the sale
// header and customer rows, the receipt box shows 40 columns uncut and paints
// only the lines each item adds.
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>

#include <gtest/gtest.h>

// The tests start the real sale form on the fixture's store and read its labels and receipt box
// directly. Rows and settings go in before startTerminal; here the FindKey calls then move the
// tables held by dm, and the labels must show the new row with no call to the form in between. The
// balance label is a sum, 100.00 + 23.45 = $123.45. The receipt tests measure through the
// viewport, the inner widget that a scrolling text box draws on.
TEST(SaleScreenBoxes, FollowTheSaleHeaderAndTheCustomer)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 42},
                                {"HD_CODE", "ACME"},
                                {"HD_BNAME", "Acme Foods"},
                                {"HD_TXBL", 10.0},
                                {"HD_NONTXBL", 2.5},
                                {"HD_TAX", 0.7}});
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
    // W is among the widest letters, so 40 of them fitting the viewport means that 40 columns of
    // other text fit too.
    const QFontMetrics metrics(Form1->RichEdit1->font());
    EXPECT_LE(metrics.horizontalAdvance(QString(40, QLatin1Char('W'))),
              Form1->RichEdit1->viewport()->width());
}

namespace {

// The region painted on a widget since it was last emptied.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget, so watching does not stop it painting.
        return false;
    }
};

} // namespace

TEST(SaleScreenBoxes, TheReceiptPaintsOnlyTheLinesAnItemAdds)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.startTerminal();
    TRichEdit& receipt = *Form1->RichEdit1;
    Form1->show();
    const QStringList head{QStringLiteral("        Harbor Lane Market"), QString(),
                           QStringLiteral("Trans 1       12/26/2026   04:52 pm")};
    Form1->AddReceiptLines(head);
    // Let the paints from show and the heading finish first; the region is attached after them and
    // so holds only what the item causes.
    QApplication::processEvents();
    PaintedRegion region(receipt.viewport());
    const QStringList item{QStringLiteral("COFFEE                     $1.95"),
                           QStringLiteral("Coffee, House Blend 12oz")};
    Form1->AddReceiptLines(item);
    QApplication::processEvents();
    EXPECT_EQ(Form1->ReceiptLines(), head + item);
    ASSERT_FALSE(region.painted.isEmpty());
    // The three lines above the item's are not painted again.
    const int lineHeight = QFontMetrics(receipt.font()).lineSpacing();
    // The heading is three lines, the blank one included, so with a line height of 15 nothing
    // above pixel 45 may be repainted.
    EXPECT_GE(region.painted.boundingRect().top(), 3 * lineHeight);

    // Lines beyond the box's height still move its scroll bar on.
    QStringList more;
    for (int i = 0; i < 80; ++i)
        more << QStringLiteral("LINE %1").arg(i);
    Form1->AddReceiptLines(more);
    receipt.ScrollToEnd();
    QApplication::processEvents();
    EXPECT_GT(receipt.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(receipt.TopLine(), receipt.verticalScrollBar()->maximum());
    // 3 heading lines, 2 item lines and 80 more make 85, so scrolling dropped none.
    EXPECT_EQ(Form1->ReceiptLines().size(), 85);
    EXPECT_EQ(Form1->ReceiptLines().last(), QStringLiteral("LINE 79"));
    Form1->hide();
}
