// Tests of the controls the forms are built from: aligned panels, the timer,
// the report list view, combo boxes, number entry, buttons and key mapping.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/label.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/timer.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tavro::test;

namespace {

// The sale screen's outline: the right part beside the left part, which holds a
// top strip, an item strip that can be hidden, a balance line at the bottom and
// the page area filling the rest.
struct SaleLayout : ::testing::Test
{
    TPanel root{nullptr, QStringLiteral("root")};
    TPanel* Panel3 = new TPanel(&root, QStringLiteral("Panel3"));
    TPanel* Panel5 = new TPanel(&root, QStringLiteral("Panel5"));
    TPanel* Panel1 = new TPanel(Panel5, QStringLiteral("Panel1"));
    TPanel* pnlItem = new TPanel(Panel5, QStringLiteral("pnlItem"));
    TPanel* Panel7 = new TPanel(Panel5, QStringLiteral("Panel7"));
    TPanel* Panel6 = new TPanel(Panel5, QStringLiteral("Panel6"));

    SaleLayout()
    {
        for (TPanel* p : {&root, Panel3, Panel5, Panel1, pnlItem, Panel7, Panel6})
            p->setBevelOuter(bvNone);
        root.setBounds(0, 0, 1024, 768);
        Panel3->setWidth(459);
        Panel3->setAlign(alRight);
        Panel5->setAlign(alClient);
        Panel1->setHeight(41);
        Panel1->setAlign(alTop);
        pnlItem->setHeight(83);
        pnlItem->setAlign(alTop);
        Panel7->setHeight(39);
        Panel7->setAlign(alBottom);
        Panel6->setAlign(alClient);
    }
};

} // namespace

TEST_F(SaleLayout, AlignedPanelsFillTheContainerInOrder)
{
    EXPECT_EQ(Panel3->geometry(), QRect(565, 0, 459, 768));
    EXPECT_EQ(Panel5->geometry(), QRect(0, 0, 565, 768));
    EXPECT_EQ(Panel1->geometry(), QRect(0, 0, 565, 41));
    EXPECT_EQ(pnlItem->geometry(), QRect(0, 41, 565, 83));
    EXPECT_EQ(Panel7->geometry(), QRect(0, 729, 565, 39));
    EXPECT_EQ(Panel6->geometry(), QRect(0, 124, 565, 605));
}

TEST_F(SaleLayout, TopAlignedPanelsSpanTheFullWidthBeforeSideOnes)
{
    auto* strip = new TPanel(&root, QStringLiteral("strip"));
    strip->setHeight(20);
    strip->setAlign(alTop);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 1024, 20));
    EXPECT_EQ(Panel3->geometry(), QRect(565, 20, 459, 748));
}

TEST_F(SaleLayout, AHiddenPanelGivesUpItsSpaceAndTakesItBackWhenShown)
{
    pnlItem->hide();
    EXPECT_EQ(Panel6->geometry(), QRect(0, 41, 565, 688));
    pnlItem->show();
    EXPECT_EQ(pnlItem->geometry(), QRect(0, 41, 565, 83));
    EXPECT_EQ(Panel6->geometry(), QRect(0, 124, 565, 605));
}

TEST_F(SaleLayout, ResizingTheContainerOrAChildLaysOutAgain)
{
    root.setBounds(0, 0, 800, 600);
    EXPECT_EQ(Panel3->geometry(), QRect(341, 0, 459, 600));
    EXPECT_EQ(Panel6->geometry(), QRect(0, 124, 341, 437));
    Panel1->setHeight(60);
    EXPECT_EQ(pnlItem->y(), 60);
    EXPECT_EQ(Panel6->geometry(), QRect(0, 143, 341, 418));
}

TEST_F(SaleLayout, AResizeByQtIsLaidOutWhenTheWindowShows)
{
    root.resize(800, 600);
    root.show();
    EXPECT_EQ(Panel3->geometry(), QRect(341, 0, 459, 600));
    EXPECT_EQ(Panel7->geometry(), QRect(0, 561, 341, 39));
}

TEST(Panel, OnResizeRunsWhenThePanelChangesSize)
{
    TPanel Panel4(nullptr, QStringLiteral("Panel4"));
    int calls = 0;
    Panel4.OnResize = [&] { ++calls; };
    Panel4.setBounds(0, 0, 129, 600);
    EXPECT_EQ(calls, 1);
}

TEST(Timer, TicksWhileEnabledAndReportsAFailingHandler)
{
    ScriptedModalHost host;
    TTimer Timer2(nullptr, QStringLiteral("Timer2"));
    Timer2.setEnabled(false);
    Timer2.setInterval(5);
    int ticks = 0;
    Timer2.OnTimer = [&] {
        ++ticks;
        Timer2.setEnabled(false);
        throw Exception(QStringLiteral("tick failed"));
    };
    Timer2.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (ticks == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(Timer2.Enabled());
    EXPECT_EQ(host.messageTexts(), QStringList{"tick failed."});
}

TEST(ListView, HoldsReportColumnsAndItemsWithSubItemsAndData)
{
    TListView ListView1(nullptr, QStringLiteral("ListView1"));
    ListView1.setRowSelect(true);
    for (const auto& [caption, width] : {std::pair{"Code", 150},
                                         {"Description", 200},
                                         {"Quantity", 100},
                                         {"Total", 100},
                                         {"Type", 100}})
        ListView1.addColumn(QString::fromLatin1(caption), width);
    EXPECT_EQ(ListView1.ColumnCount(), 5);
    EXPECT_EQ(ListView1.ColumnCaption(1), QStringLiteral("Description"));
    EXPECT_EQ(ListView1.columnWidth(0), 150);

    for (int ref : {3, 5}) {
        TListItem* item = ListView1.Items()->Add();
        item->setCaption(QStringLiteral("ITEM%1").arg(ref));
        item->SubItems()->Add(QStringLiteral("Desc"));
        item->SubItems()->Add(QStringLiteral("       1.00"));
        item->setData(ref);
    }
    EXPECT_EQ(ListView1.Items()->Count(), 2);
    EXPECT_EQ(ListView1.Selected(), nullptr);
    ListView1.setItemIndex(1);
    ASSERT_NE(ListView1.Selected(), nullptr);
    EXPECT_EQ(ListView1.Selected()->Data().toInt(), 5);
    EXPECT_EQ(ListView1.Selected()->SubItems()->Strings(1), QStringLiteral("       1.00"));
    EXPECT_EQ(ListView1.Selected()->text(2), QStringLiteral("       1.00"));
    EXPECT_EQ(ListView1.ItemIndex(), 1);
    ListView1.Items()->Item(0)->SubItems()->Delete(0);
    EXPECT_EQ(ListView1.Items()->Item(0)->SubItems()->toStringList(), QStringList{"       1.00"});
    EXPECT_THROW(ListView1.Items()->Item(2), EStringListError);
    ListView1.Items()->Clear();
    EXPECT_EQ(ListView1.Items()->Count(), 0);
    EXPECT_EQ(ListView1.ItemIndex(), -1);
}

TEST(ComboBox, ItemsIndexAndText)
{
    TComboBox combo;
    combo.Items()->setCommaText(QStringLiteral("Y,N,L,X"));
    combo.setStyle(csDropDownList);
    combo.setText(QStringLiteral("l"));
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.setText(QStringLiteral("Q"));
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.setItemIndex(9);
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.setStyle(csDropDown);
    combo.setText(QStringLiteral("free text"));
    EXPECT_EQ(combo.Text(), QStringLiteral("free text"));
}

TEST(CalcEdit, ValueReadsTheTextAsANumber)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"12.50", 12.5}, {"-3", -3.0}, {"", 0.0}, {".", 0.0}, {"-", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TCalcEdit edit;
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(edit.Value(), c.value);
    }
    TCalcEdit money;
    money.setDecimalPlaces(2);
    money.setValue(7.5);
    EXPECT_EQ(money.Text(), QStringLiteral("7.50"));
}

TEST(Button, WithoutTabStopItTakesNoFocus)
{
    TButton bf10(nullptr, QStringLiteral("bf10"), QStringLiteral("F10-Cash"));
    bf10.setTabStop(false);
    EXPECT_EQ(bf10.focusPolicy(), Qt::NoFocus);
    EXPECT_GE(bf10.width(), 96);
    EXPECT_GE(bf10.height(), 43);
}

TEST(Button, AFailingClickHandlerIsReported)
{
    ScriptedModalHost host;
    TButton b(nullptr, QStringLiteral("b"), QStringLiteral("&Go"));
    b.OnClick = [] { throw Exception(QStringLiteral("no printer")); };
    b.click();
    EXPECT_EQ(host.messageTexts(), QStringList{"no printer."});
}

TEST(PageControl, SelectsPagesWithTheTabsHidden)
{
    TPageControl PageControl1(nullptr, QStringLiteral("PageControl1"));
    auto* keyboard
        = new TTabSheet(&PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Keyboard"));
    auto* numbers
        = new TTabSheet(&PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Numbers"));
    PageControl1.setTabsVisible(false);
    EXPECT_FALSE(PageControl1.TabsVisible());
    PageControl1.setActivePageIndex(1);
    EXPECT_EQ(PageControl1.ActivePage(), numbers);
    PageControl1.setActivePageIndex(7); // out of range: unchanged
    EXPECT_EQ(PageControl1.ActivePageIndex(), 1);
    PageControl1.setActivePage(keyboard);
    EXPECT_EQ(keyboard->PageIndex(), 0);
    EXPECT_EQ(PageControl1.ActivePageIndex(), 0);
    EXPECT_EQ(PageControl1.Pages(5), nullptr);
}

TEST(Label, AutoSizeFitsTheCaption)
{
    TLabel lBalance(nullptr, QStringLiteral("lBalance"), QStringLiteral("0.00"));
    const int narrow = lBalance.width();
    lBalance.setCaption(QStringLiteral("12345.00"));
    EXPECT_GT(lBalance.width(), narrow);
    lBalance.setAutoSize(false);
    lBalance.setWidth(10);
    lBalance.setCaption(QStringLiteral("a much longer caption"));
    EXPECT_EQ(lBalance.width(), 10);
}

TEST(Keys, QtKeysMapToVirtualKeysAndBack)
{
    const struct
    {
        int qt;
        int vk;
    } cases[] = {{Qt::Key_F1, VK_F1},
                 {Qt::Key_F12, VK_F12},
                 {Qt::Key_Return, VK_RETURN},
                 {Qt::Key_Escape, VK_ESCAPE},
                 {Qt::Key_Up, VK_UP},
                 {Qt::Key_Down, VK_DOWN},
                 {Qt::Key_A, 'A'},
                 {Qt::Key_7, '7'},
                 {Qt::Key_Delete, VK_DELETE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(tavro::vcl::vkFromQtKey(c.qt), c.vk);
        EXPECT_EQ(tavro::vcl::qtKeyFromVk(c.vk), c.qt);
    }
    EXPECT_EQ(tavro::vcl::vkFromQtKey(Qt::Key_Enter), VK_RETURN);
    EXPECT_EQ(tavro::vcl::vkFromQtKey(Qt::Key_VolumeUp), 0);
    const TShiftState s = tavro::vcl::shiftFromQt(Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.Contains(ssAlt));
    EXPECT_TRUE(s.Contains(ssShift));
    EXPECT_FALSE(s.Contains(ssCtrl));
    EXPECT_EQ(tavro::vcl::qtFromShift(s), Qt::AltModifier | Qt::ShiftModifier);
}
