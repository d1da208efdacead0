// Tests of a memo given its text while out of sight: the text is laid out only
// when the box is shown or used, and every reader and writer sees it as if it
// had been laid out at once.
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kText = QStringLiteral("alpha\nbeta\ngamma");

void typeKey(QWidget& w, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &release);
}

// An editable box that held a line before it was given kText, counting its
// changes from then on.
struct CountedBox
{
    TRichEdit box;
    int changes = 0;

    explicit CountedBox(bool visible)
    {
        box.setReadOnly(false);
        box.Lines()->Add(QStringLiteral("old"));
        if (visible)
            box.show();
        box.OnChange = [this] { ++changes; };
        box.setText(kText);
    }
};

} // namespace

TEST(HiddenMemo, EveryReaderSeesTheTextSetWhileHidden)
{
    struct Case
    {
        const char* name;
        std::function<QString(TRichEdit&)> read;
        QString expected;
    };
    const Case cases[] = {
        {"Text", [](TRichEdit& m) { return m.Text(); }, kText},
        {"Lines Text", [](TRichEdit& m) { return m.Lines()->Text(); },
         QStringLiteral("alpha\nbeta\ngamma\n")},
        {"Lines Count", [](TRichEdit& m) { return QString::number(m.Lines()->Count()); },
         QStringLiteral("3")},
        {"a line", [](TRichEdit& m) { return m.Lines()->Strings(1); }, QStringLiteral("beta")},
        {"IndexOf", [](TRichEdit& m) { return QString::number(m.Lines()->IndexOf("GAMMA")); },
         QStringLiteral("2")},
        {"CommaText", [](TRichEdit& m) { return m.Lines()->CommaText(); },
         QStringLiteral("alpha,beta,gamma")},
        {"SelStart after SelectAll",
         [](TRichEdit& m) {
             m.SelectAll();
             return QString::number(m.SelStart());
         },
         QString::number(kText.size())},
        {"setSelStart past the end",
         [](TRichEdit& m) {
             m.setSelStart(1000);
             return QString::number(m.SelStart());
         },
         QString::number(kText.size())},
        {"the widget after materialize",
         [](TRichEdit& m) {
             m.materialize();
             return m.toPlainText();
         },
         kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRichEdit box;
        box.setText(kText);
        ASSERT_TRUE(box.document()->isEmpty()); // nothing laid out yet
        EXPECT_EQ(c.read(box), c.expected);
    }
}

// Each change made after setText runs on a shown and on a hidden box: both end
// with the same text and told the same number of changes, and the hidden box,
// shown at last, holds that text in its document.
TEST(HiddenMemo, ChangesAfterSetTextWorkAsOnAShownBox)
{
    struct Case
    {
        const char* name;
        std::function<void(TRichEdit&)> change;
        QString expected;
    };
    const Case cases[] = {
        {"none", [](TRichEdit&) {}, kText},
        {"Add", [](TRichEdit& m) { m.Lines()->Add("delta"); },
         QStringLiteral("alpha\nbeta\ngamma\ndelta\n")},
        {"AppendLines",
         [](TRichEdit& m) {
             m.AppendLines({"delta", "epsilon"});
         },
         QStringLiteral("alpha\nbeta\ngamma\ndelta\nepsilon\n")},
        {"Insert first", [](TRichEdit& m) { m.Lines()->Insert(0, "zero"); },
         QStringLiteral("zero\nalpha\nbeta\ngamma")},
        {"Delete", [](TRichEdit& m) { m.Lines()->Delete(1); }, QStringLiteral("alpha\ngamma")},
        {"replace a line", [](TRichEdit& m) { m.Lines()->setStrings(2, "GAMMA"); },
         QStringLiteral("alpha\nbeta\nGAMMA")},
        {"MaxLength", [](TRichEdit& m) { m.setMaxLength(8); }, QStringLiteral("alpha\nbe")},
        {"typed at SelStart",
         [](TRichEdit& m) {
             m.setSelStart(5);
             typeKey(m, Qt::Key_X, QStringLiteral("x"));
         },
         QStringLiteral("alphax\nbeta\ngamma")},
        {"typed over SelectAll",
         [](TRichEdit& m) {
             m.SelectAll();
             typeKey(m, Qt::Key_Z, QStringLiteral("z"));
         },
         QStringLiteral("z")},
        {"typed at once", [](TRichEdit& m) { typeKey(m, Qt::Key_Q, QStringLiteral("q")); },
         QStringLiteral("qalpha\nbeta\ngamma")},
        {"Clear", [](TRichEdit& m) { m.Clear(); }, QString()},
        {"Lines Clear and Add",
         [](TRichEdit& m) {
             m.Lines()->Clear();
             m.Lines()->Add("x");
         },
         QStringLiteral("x\n")},
        {"Lines setText", [](TRichEdit& m) { m.Lines()->setText("one\ntwo"); },
         QStringLiteral("one\ntwo\n")},
        {"setText again", [](TRichEdit& m) { m.setText("other"); }, QStringLiteral("other")},
        {"the widget's own setPlainText", [](TRichEdit& m) { m.setPlainText("direct"); },
         QStringLiteral("direct")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedBox shown(true);
        CountedBox hidden(false);
        EXPECT_EQ(hidden.changes, 1);
        c.change(shown.box);
        c.change(hidden.box);
        EXPECT_EQ(shown.box.Text(), c.expected);
        EXPECT_EQ(hidden.box.Text(), c.expected);
        EXPECT_EQ(hidden.changes, shown.changes);
        const int changes = hidden.changes;
        hidden.box.show();
        EXPECT_EQ(hidden.box.document()->toPlainText(), c.expected);
        EXPECT_EQ(hidden.changes, changes); // laying the text out is no change
    }
}

TEST(HiddenMemo, TheTextIsLaidOutWhenTheBoxComesIntoSight)
{
    struct Case
    {
        const char* name;
        bool formShown;
        std::function<void(QWidget& form, TMemo& memo)> bring;
    };
    const Case cases[] = {
        {"the box shown", true, [](QWidget&, TMemo& memo) { memo.show(); }},
        {"its form shown", false, [](QWidget& form, TMemo&) { form.show(); }},
        {"the box painted while hidden", false, [](QWidget&, TMemo& memo) { (void)memo.grab(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.resize(300, 200);
        auto* memo = new TMemo(&form);
        if (c.formShown) {
            memo->hide();
            form.show();
        }
        memo->setText(kText);
        ASSERT_TRUE(memo->document()->isEmpty());
        c.bring(form, *memo);
        EXPECT_EQ(memo->document()->toPlainText(), kText);
    }
}

TEST(HiddenMemo, AShownBoxLaysItsTextOutAtOnce)
{
    TMemo memo;
    memo.show();
    int changes = 0;
    memo.OnChange = [&] { ++changes; };
    memo.setText(kText);
    EXPECT_EQ(memo.document()->toPlainText(), kText);
    EXPECT_EQ(changes, 1);
}

TEST(HiddenMemo, AHiddenReceiptBoxScrollsToItsLastLine)
{
    TRichEdit box;
    box.resize(300, 120);
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    box.setText(lines.join(QLatin1Char('\n')));
    box.ScrollToEnd();
    EXPECT_GT(box.TopLine(), 0);
    EXPECT_EQ(box.TopLine(), box.verticalScrollBar()->maximum());
}

// A receipt sold into while out of sight: the items' lines are kept unbuilt, and
// every use of the box afterwards sees what a shown box would, the last line in
// view once it shows.
TEST(HiddenMemo, LinesAppendedToAnEmptyHiddenBoxAreKept)
{
    struct Case
    {
        const char* name;
        std::function<void(TRichEdit&)> after;
        // Whether the box still stands where the last ScrollToEnd put it.
        bool scrolledLast;
    };
    const Case cases[] = {
        {"none", [](TRichEdit&) {}, true},
        {"a line added", [](TRichEdit& m) { m.Lines()->Add("total"); }, false},
        {"a line inserted", [](TRichEdit& m) { m.Lines()->Insert(3, "void"); }, false},
        {"appended again after a read",
         [](TRichEdit& m) {
             (void)m.Lines()->Count();
             m.AppendLines({"more"});
             m.ScrollToEnd();
         },
         true},
        {"cleared and appended",
         [](TRichEdit& m) {
             m.Clear();
             m.AppendLines({"next sale"});
         },
         true},
        {"text set", [](TRichEdit& m) { m.setText("other"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRichEdit shown, hidden;
        int shownChanges = 0, hiddenChanges = 0;
        for (TRichEdit* box : {&shown, &hidden})
            box->resize(300, 120);
        shown.show();
        shown.OnChange = [&] { ++shownChanges; };
        hidden.OnChange = [&] { ++hiddenChanges; };
        for (int item = 0; item < 40; ++item)
            for (TRichEdit* box : {&shown, &hidden}) {
                box->AppendLines({QStringLiteral("item %1").arg(item), "  1 @ 2.00\nx"});
                box->ScrollToEnd();
            }
        EXPECT_TRUE(hidden.document()->isEmpty()); // nothing laid out yet
        c.after(shown);
        c.after(hidden);
        EXPECT_EQ(hidden.Lines()->Text(), shown.Lines()->Text());
        EXPECT_EQ(hiddenChanges, shownChanges);
        hidden.show();
        EXPECT_EQ(hidden.document()->toPlainText(), shown.document()->toPlainText());
        if (c.scrolledLast) {
            EXPECT_EQ(hidden.TopLine(), shown.TopLine());
        }
    }
}

TEST(HiddenMemo, AHiddenBoxShowingTextAppendsToItsDocument)
{
    TRichEdit box;
    box.Lines()->Add("typed");
    box.AppendLines({"item"});
    EXPECT_EQ(box.document()->toPlainText(), QStringLiteral("typed\nitem\n"));
}
