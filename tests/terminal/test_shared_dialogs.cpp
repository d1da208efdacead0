// Tests of the shared touch-screen dialogs and TDosMove, driven through the
// scripted modal host as an operator would: keys, buttons, refusals, layouts.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/screen.h"
#include "terminal/dosmove.h"
#include "terminal/sale_services.h"
#include "terminal/twabout.h"
#include "terminal/twcomments.h"
#include "terminal/twdeleteline.h"
#include "terminal/twmessageok.h"
#include "terminal/twmessageyesno.h"
#include "terminal/twpassword.h"
#include "terminal/twtouchpad.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace tavro::test;

namespace {

const QString kMessage = QStringLiteral("TavroPOS Message");

// Every shared dialog, made as start-up makes them; the globals are reset after.
class SharedDialogsTest : public ::testing::Test
{
protected:
    // The prompt functions and the dialogs reach one another through these global pointers, so all
    // of them are made even for a test that uses only one.
    void SetUp() override
    {
        make(wMessageOk);
        make(wMessageYesNo);
        make(wPassword);
        make(wTouchpad);
        make(wComments);
        make(wAbout);
        make(wDeleteLine);
    }
    void TearDown() override
    {
        // Reports dialogs that were scripted but never shown, before the forms are deleted.
        host.verify();
        for (auto& drop : m_drops)
            drop();
    }
    // The closure keeps a reference to the global pointer itself, which outlives the test. It
    // therefore deletes whatever the pointer holds at the end and nulls it, so nothing is left
    // pointing at a deleted form.
    template<class F> void make(F*& global)
    {
        global = tavro::vcl::createForm<F>();
        m_drops.push_back([&global] {
            delete global;
            global = nullptr;
        });
    }
    // Where a key typed now arrives: the focused control, else the form.
    static QWidget* keyTarget(TForm& form)
    {
        return form.focusWidget() ? form.focusWidget() : &form;
    }
    // Queues the refusal box that opens from inside the keypad. Tests call it after scripting the
    // keypad, because the host takes expectations in the order in which the dialogs open.
    void expectNotANumber()
    {
        host.expectForm(QStringLiteral("TwMessageOk"), mrOk)
            .withCaption(kMessage)
            .withText(QStringLiteral("You must enter a number."));
    }

    ScriptedModalHost host;

private:
    std::vector<std::function<void()>> m_drops;
};

// --- the keypad ---

TEST_F(SharedDialogsTest, KeypadRefusesTextThatIsNoNumberAndEmptiesTheEntry)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        setText(f, QStringLiteral("eValue"), QStringLiteral("1.2.3"));
        clickButton(f, QStringLiteral("bOK"));
        // The refusal leaves the dialog open and empties the entry. Were "1.2.3" still there, the
        // three keys that follow would add to it instead of giving 4.5.
        EXPECT_FALSE(f.ModalCloseAccepted());
        EXPECT_TRUE(textOf(f, QStringLiteral("eValue")).isEmpty());
        clickButton(f, QStringLiteral("bPad4"));
        clickButton(f, QStringLiteral("bPadDot"));
        clickButton(f, QStringLiteral("bPad5"));
        clickButton(f, QStringLiteral("bOK"));
    });
    expectNotANumber();
    QString value;
    // The flag asks for a number; with false the same dialog accepts text as it stands. The
    // accepted entry comes back through the last argument.
    TouchpadPrompt(QStringLiteral("Enter the price"), true, QString(), value);
    EXPECT_EQ(value, QStringLiteral("4.5"));
}

TEST_F(SharedDialogsTest, KeypadInTextModeAcceptsAnyEntry)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        // The letter keys are on the other page, so the script switches first. The result "A 1-."
        // is no number, and bEnter still accepts it because the prompt was opened in text mode.
        clickButton(f, QStringLiteral("bKeyboard"));
        clickButton(f, QStringLiteral("bKeyA"));
        clickButton(f, QStringLiteral("bSpace"));
        clickButton(f, QStringLiteral("bKey1"));
        clickButton(f, QStringLiteral("bKeyMinus"));
        clickButton(f, QStringLiteral("bKeyDot"));
        clickButton(f, QStringLiteral("bEnter"));
    });
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the name"), false, QString(), value);
    EXPECT_EQ(value, QStringLiteral("A 1-."));
}

TEST_F(SharedDialogsTest, KeypadEmptyEntryIsNoNumber)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        clickButton(f, QStringLiteral("bOK"));
        EXPECT_FALSE(f.ModalCloseAccepted());
        // Cancel skips the number check, so the dialog can close on an empty entry that OK has
        // just refused, and the caller's value stays empty.
        clickButton(f, QStringLiteral("bPadCancel"));
    });
    expectNotANumber();
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the count"), true, QString(), value);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(SharedDialogsTest, PlusMinusNegatesInTheShortestForm)
{
    // An empty entry becomes "0", and zero negated shows as "0", not "-0".
    const struct
    {
        const char* name;
        const char* entry;
        const char* expected;
    } cases[] = {
        {"empty", "", "0"},
        {"blanks", "   ", "0"},
        {"whole", "5", "-5"},
        {"negative", "-2.5", "2.5"},
        {"trailing zeros", "1.50", "-1.5"},
        {"zero", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.expectForm(QStringLiteral("TwTouchpad"), [&c](TForm& f) {
            setText(f, QStringLiteral("eValue"), QString::fromLatin1(c.entry));
            // The entry is read as a number and written back, which is why 1.50 loses its last
            // zero and becomes -1.5, and why blanks turn into 0.
            clickButton(f, QStringLiteral("bPlusMinus"));
            EXPECT_EQ(textOf(f, QStringLiteral("eValue")), QString::fromLatin1(c.expected));
            // Changing the sign is not an answer: the dialog must still be open for the OK that
            // follows.
            EXPECT_FALSE(f.ModalCloseAccepted());
            clickButton(f, QStringLiteral("bOK"));
        });
        QString value;
        TouchpadPrompt(QStringLiteral("Enter the amount"), true, QString(), value);
        EXPECT_EQ(value, QString::fromLatin1(c.expected));
    }
}

TEST_F(SharedDialogsTest, PlusMinusOnTextShowsTheMessageAndStaysOpen)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        setText(f, QStringLiteral("eValue"), QStringLiteral("abc"));
        clickButton(f, QStringLiteral("bPlusMinus"));
        // A sign change that fails leaves the form's closing flag off. The close box is then
        // refused, while Cancel still gets out.
        EXPECT_FALSE(wTouchpad->CanClose);
        f.Close(); // the close box is refused
        EXPECT_FALSE(f.tryCloseModal());
        clickButton(f, QStringLiteral("bPadCancel"));
    });
    expectNotANumber();
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the amount"), true, QString(), value);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(SharedDialogsTest, KeypadCloseBoxIsRefusedUntilAnAnswer)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        clickButton(f, QStringLiteral("bPad9"));
        f.Close();
        EXPECT_FALSE(f.tryCloseModal());
        // Clearing removes the 9 typed before the refused close, so the entry starts again: 8 and
        // 6 give 86, and the backspace on the keyboard page cuts that to 8. Both pages edit the
        // same entry.
        clickButton(f, QStringLiteral("bPadClear"));
        EXPECT_TRUE(textOf(f, QStringLiteral("eValue")).isEmpty());
        clickButton(f, QStringLiteral("bPad8"));
        clickButton(f, QStringLiteral("bPad6"));
        clickButton(f, QStringLiteral("bKeyboard"));
        clickButton(f, QStringLiteral("bBackspace"));
        clickButton(f, QStringLiteral("bEnter"));
    });
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the table"), true, QString(), value);
    EXPECT_EQ(value, QStringLiteral("8"));
}

TEST_F(SharedDialogsTest, KeypadKeysActWhenPressedDown)
{
    // The keypad is driven without being shown modally, so no expectation is queued for it, and
    // the entry is emptied by hand first.
    TButton* key = wTouchpad->findChild<TButton*>(QStringLiteral("bPad7"));
    ASSERT_NE(key, nullptr);
    wTouchpad->eValue->setText(QString());
    const QPointF centre(key->width() / 2.0, key->height() / 2.0);
    // clickButton would not tell a press from a release, so the two halves are sent separately.
    // The button state is the one after the event: left held for the press, none for the release.
    QMouseEvent press(QEvent::MouseButtonPress, centre, key->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &press);
    EXPECT_EQ(wTouchpad->eValue->Text(), QStringLiteral("7"));
    QMouseEvent release(QEvent::MouseButtonRelease, centre, key->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(key, &release);
    // Still a single 7: the release must not type the digit a second time.
    EXPECT_EQ(wTouchpad->eValue->Text(), QStringLiteral("7"));
}

TEST_F(SharedDialogsTest, FitToPageSizesAndCentresTheKeypad)
{
    for (const auto& [page, w, h] : {std::tuple{TwTouchpad::KeyboardPage, 800, 600},
                                     std::tuple{TwTouchpad::NumberPage, 430, 507}}) {
        SCOPED_TRACE(page);
        wTouchpad->PageControl1->setActivePageIndex(page);
        wTouchpad->FitToPage();
        EXPECT_EQ(wTouchpad->width(), w);
        EXPECT_EQ(wTouchpad->height(), h);
        // Each half is rounded down on its own, which matters for the odd height 507. On a screen
        // 768 high the top is 384 - 253 = 131, whereas halving the difference of 261 would give
        // 130.
        EXPECT_EQ(wTouchpad->x(), Screen->Width() / 2 - w / 2);
        EXPECT_EQ(wTouchpad->y(), Screen->Height() / 2 - h / 2);
    }
    // The pages are changed by buttons, so the tab strip stays hidden.
    EXPECT_FALSE(wTouchpad->PageControl1->TabsVisible());
    EXPECT_EQ(wTouchpad->Caption(), QStringLiteral("Enter Value"));
}

// --- layouts: every button inside its form, big enough, its caption not cut ---

void expectButtonsFit(TForm& form)
{
    for (TButton* b : form.findChildren<TButton*>()) {
        // Asks whether the button would show if the form did, because the forms here are not on
        // screen. Buttons on the inactive page of the keypad are passed over.
        if (!b->isVisibleTo(&form))
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        // A button's own position is relative to its panel or page, so it is mapped to the form
        // before being compared with the form's area.
        const QRect r(b->mapTo(&form, QPoint(0, 0)), b->size());
        EXPECT_TRUE(QRect(0, 0, form.width(), form.height()).contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GE(b->height(), 43);
        // Character keys may be narrower; every command button is at least 96 wide.
        const bool key = b->text().size() <= 3 || b->objectName() == QLatin1String("bSpace");
        EXPECT_GE(b->width(), key ? 60 : 96);
        const QFontMetrics metrics(b->font());
        // The ampersand only marks the shortcut and is not drawn, so it is taken out before
        // measuring. Twelve pixels are kept for the button's edges: a caption 84 wide just fits a
        // button of 96.
        EXPECT_LE(metrics.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 12,
                  b->width());
        // pixelSize gives -1 for a font sized in points, so this also requires the size to have
        // been set in pixels.
        EXPECT_EQ(b->font().pixelSize(), 19);
    }
}

TEST_F(SharedDialogsTest, ButtonsFitTheirDialogs)
{
    // The callers choose these captions, so two long ones are set before measuring instead of
    // relying on whatever the form starts with.
    wMessageYesNo->bYes->setCaption(QStringLiteral("&Carry Out"));
    wMessageYesNo->bNo->setCaption(QStringLiteral("&Dine In"));
    for (TForm* form : std::initializer_list<TForm*>{wMessageOk, wMessageYesNo, wPassword,
                                                     wComments, wAbout, wDeleteLine}) {
        SCOPED_TRACE(form->ClassName().toStdString());
        expectButtonsFit(*form);
    }
    // Only the buttons of the active page are measured, and the form's size depends on the page,
    // so each page is activated and fitted before its check.
    for (int page : {TwTouchpad::KeyboardPage, TwTouchpad::NumberPage}) {
        SCOPED_TRACE(page);
        wTouchpad->PageControl1->setActivePageIndex(page);
        wTouchpad->FitToPage();
        expectButtonsFit(*wTouchpad);
    }
}

TEST_F(SharedDialogsTest, DialogsHaveTheirSizesAndCaptions)
{
    // A null caption skips the caption check: the message boxes are given theirs with each call,
    // while the other dialogs have a fixed one.
    const struct
    {
        TForm* form;
        int width;
        int height;
        const char* caption;
    } cases[] = {
        {wMessageOk, 632, 188, nullptr},
        {wMessageYesNo, 632, 188, nullptr},
        {wPassword, 632, 212, "Enter Password"},
        {wComments, 800, 600, "Enter Comments"},
        {wAbout, 418, 470, "Tillbrook for TavroPOS"},
        {wDeleteLine, 800, 600, "Delete Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form->ClassName().toStdString());
        EXPECT_EQ(c.form->width(), c.width);
        EXPECT_EQ(c.form->height(), c.height);
        if (c.caption) {
            EXPECT_EQ(c.form->Caption(), QString::fromLatin1(c.caption));
        }
        EXPECT_EQ(c.form->Position(), poScreenCenter);
    }
}

// --- the yes/no box ---

struct KeyCase
{
    const char* name;
    const char* yes;
    const char* no;
    int vk;
    TShiftState shift;
    int expected; // mrNone: the key does nothing
};

// Combines the dialogs made by the base fixture with one key case per test.
class YesNoKeys : public SharedDialogsTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(YesNoKeys, AnswersOnlyToTheCaptionKeys)
{
    const KeyCase& c = GetParam();
    host.expectForm(QStringLiteral("TwMessageYesNo"), [&c](TForm& f) {
        pressKey(keyTarget(f), c.vk, c.shift);
        if (c.expected == mrNone) {
            // Tells a dead key from one that answered yes. The dialog must still be open here, and
            // only then does the click on bYes end it, which is why the result below is mrYes for
            // those cases.
            EXPECT_FALSE(f.ModalCloseAccepted());
            clickButton(f, QStringLiteral("bYes"));
        }
    });
    const int result = MessageYesNo(QStringLiteral("Print a receipt?"), kMessage,
                                    QString::fromLatin1(c.yes), QString::fromLatin1(c.no));
    EXPECT_EQ(result, c.expected == mrNone ? mrYes : c.expected);
}

// Shift makes no difference to a letter. The "Plus32" cases guard against folding case by adding
// 32 to a digit: '1' is 49 and 49 + 32 is 'Q', '2' is 50 and gives 'R', and neither may answer.
// When both captions mark the same letter, No wins.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoKeys,
    ::testing::Values(KeyCase{"upperS", "&Sale", "&Item", 'S', ssShift, mrYes},
                      KeyCase{"lowerS", "&Sale", "&Item", 'S', {}, mrYes},
                      KeyCase{"upperI", "&Sale", "&Item", 'I', ssShift, mrNo},
                      KeyCase{"lowerI", "&Sale", "&Item", 'I', {}, mrNo},
                      KeyCase{"otherLetter", "&Sale", "&Item", 'A', {}, mrNone},
                      KeyCase{"secondLetter", "&Sale", "&Item", 'L', {}, mrNone},
                      KeyCase{"digit", "&Sale", "&Item", '1', {}, mrNone},
                      KeyCase{"enter", "&Sale", "&Item", VK_RETURN, {}, mrNone},
                      KeyCase{"digitYes", "&1 Yes", "&2 No", '1', {}, mrYes},
                      KeyCase{"digitNo", "&1 Yes", "&2 No", '2', {}, mrNo},
                      KeyCase{"digitPlus32", "&1 Yes", "&2 No", 'Q', ssShift, mrNone},
                      KeyCase{"digitPlus32Lower", "&1 Yes", "&2 No", 'R', {}, mrNone},
                      KeyCase{"sameLetterNoWins", "&Yes", "&Yup", 'Y', {}, mrNo}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(SharedDialogsTest, YesNoCaptionWithoutAmpersandKeepsThePreviousKeys)
{
    // The first showing sets the answer keys to Y and N from its ampersands.
    host.expectForm(QStringLiteral("TwMessageYesNo"),
                    [](TForm& f) { pressKey(keyTarget(f), 'N'); });
    EXPECT_EQ(MessageYesNo(QStringLiteral("Again?"), kMessage, QStringLiteral("&Yes"),
                           QStringLiteral("&No")),
              mrNo);
    host.expectForm(QStringLiteral("TwMessageYesNo"),
                    [](TForm& f) { pressKey(keyTarget(f), 'N'); });
    // Neither caption marks a key, so the N from the showing before still answers No. Keys taken
    // from the first letters would have been S and I, and N would have done nothing.
    EXPECT_EQ(MessageYesNo(QStringLiteral("Again?"), kMessage, QStringLiteral("Sale"),
                           QStringLiteral("Item")),
              mrNo);
}

// --- the password box ---

TEST_F(SharedDialogsTest, PasswordRefusesAWrongPasswordUntilTheRightOne)
{
    // The expected password is set on the form before it is shown; OK compares the entry with it.
    wPassword->ExpectedPassword = QStringLiteral("SECRET");
    host.expectForm(QStringLiteral("TwPassword"), [](TForm& f) {
        typeText(control(f, QStringLiteral("ePass")), QStringLiteral("wrong"));
        clickButton(f, QStringLiteral("bYes"));
        // The message box has been shown and closed within the click, and the password form stays
        // open for another try.
        EXPECT_FALSE(f.ModalCloseAccepted());
        setText(f, QStringLiteral("ePass"), QStringLiteral("secret")); // upper-cased
        clickButton(f, QStringLiteral("bYes"));
    });
    host.expectForm(QStringLiteral("TwMessageOk"), mrOk)
        .withCaption(kMessage)
        .withText(QStringLiteral("You have entered an invalid password."));
    EXPECT_EQ(wPassword->ShowModal(), mrOk);
    EXPECT_EQ(wPassword->ePass->Text(), QStringLiteral("SECRET"));
    // Tells an accepted password from a cancelled one for callers that look at the flag instead of
    // the modal result.
    EXPECT_FALSE(wPassword->Cancelled);
}

TEST_F(SharedDialogsTest, PasswordCancelIsNotChecked)
{
    wPassword->ExpectedPassword = QStringLiteral("SECRET");
    wPassword->Cancelled = true; // from an earlier showing: activation clears it
    host.expectForm(QStringLiteral("TwPassword"), [](TForm& f) {
        EXPECT_FALSE(wPassword->Cancelled);
        setText(f, QStringLiteral("ePass"), QStringLiteral("WRONG"));
        clickButton(f, QStringLiteral("bNo"));
    });
    // The entry is wrong, yet Cancel closes the form without comparing it, so no message box is
    // scripted. The transcript holds just the password form.
    EXPECT_EQ(wPassword->ShowModal(), mrCancel);
    EXPECT_TRUE(wPassword->Cancelled);
    EXPECT_EQ(host.transcript().size(), 1); // no message
}

TEST_F(SharedDialogsTest, PasswordEllipsisAsksTheKeypadForASecret)
{
    wPassword->ExpectedPassword = QStringLiteral("AB1");
    host.expectForm(QStringLiteral("TwPassword"), [](TForm& f) {
        // Opens the keypad from within the password form's script, so the keypad's own script runs
        // to its end before bYes is clicked. That is why the password form is queued first and the
        // keypad second.
        static_cast<TwPassword&>(f).ePass->ButtonClick();
        clickButton(f, QStringLiteral("bYes"));
    });
    host.expectForm(QStringLiteral("TwTouchpad"),
                    [](TForm& f) {
                        // The keypad has to hide what is typed when it is opened for a password.
                        EXPECT_EQ(static_cast<TwTouchpad&>(f).eValue->echoMode(),
                                  QLineEdit::Password);
                        clickButton(f, QStringLiteral("bKeyboard"));
                        clickButton(f, QStringLiteral("bKeyA"));
                        clickButton(f, QStringLiteral("bKeyB"));
                        clickButton(f, QStringLiteral("bKey1"));
                        clickButton(f, QStringLiteral("bEnter"));
                    })
        .withCaption(QStringLiteral("Enter the password"));
    EXPECT_EQ(wPassword->ShowModal(), mrOk);
    // The keypad's entry has been copied into the password box, where bYes then checked it against
    // AB1.
    EXPECT_EQ(wPassword->ePass->Text(), QStringLiteral("AB1"));
    EXPECT_EQ(wPassword->ePass->CharCase(), ecUpperCase);
    EXPECT_FALSE(wPassword->ePass->PasswordChar().isNull());
}

// --- the comments keyboard, the about box, the delete-line list ---

TEST_F(SharedDialogsTest, CommentsKeyboardEditsTheMemo)
{
    // This keyboard lacks the dot and minus keys that the keypad's keyboard page has, so a script
    // cannot click them here.
    EXPECT_EQ(wComments->findChild<TButton*>(QStringLiteral("bKeyDot")), nullptr);
    EXPECT_EQ(wComments->findChild<TButton*>(QStringLiteral("bKeyMinus")), nullptr);
    host.expectForm(QStringLiteral("TwComments"), [](TForm& f) {
        for (const char* key : {"bKeyH", "bKeyO", "bSpace", "bKey2", "bKeyX"})
            clickButton(f, QString::fromLatin1(key));
        clickButton(f, QStringLiteral("bBackspace"));
        // Five keys give "HO 2X" and the backspace removes the X, which leaves the caret behind
        // the fourth character.
        EXPECT_EQ(wComments->Memo1->SelStart(), 4);
        clickButton(f, QStringLiteral("bEnter"));
    });
    EXPECT_EQ(CommentsPrompt(QStringLiteral("Note"), QStringLiteral("Notes"), 2, 10),
              QStringLiteral("HO 2"));
    host.expectForm(QStringLiteral("TwComments"), [](TForm& f) {
        for (const char* key : {"bKeyA", "bKeyB", "bKeyC", "bKeyD"})
            clickButton(f, QString::fromLatin1(key));
        // With a limit of 3 the memo is already full at ABC. Clearing it has to make room again,
        // so the E that follows is the whole result.
        clickButton(f, QStringLiteral("bClear"));
        clickButton(f, QStringLiteral("bKeyE"));
        clickButton(f, QStringLiteral("bEnter"));
    });
    EXPECT_EQ(CommentsPrompt(QStringLiteral("Note"), QStringLiteral("Notes"), 1, 3),
              QStringLiteral("E"));
}

TEST_F(SharedDialogsTest, CommentsMemoKeepsItsMaximumLength)
{
    host.expectForm(QStringLiteral("TwComments"), [](TForm& f) {
        for (const char* key : {"bKeyA", "bKeyB", "bKeyC", "bKeyD"})
            clickButton(f, QString::fromLatin1(key));
        clickButton(f, QStringLiteral("bEnter"));
    });
    // The last argument is the maximum length: the fourth key is dropped without a message and the
    // first three letters remain.
    EXPECT_EQ(CommentsPrompt(QStringLiteral("Initials"), QStringLiteral("Initials"), 1, 3),
              QStringLiteral("ABC"));
}

TEST_F(SharedDialogsTest, AboutBoxShowsItsTextsAndClosesWithOk)
{
    // The data path label is filled before showing, and the text checked below includes it after
    // the version.
    wAbout->lDataPath->setCaption(QStringLiteral("/srv/store"));
    host.expectForm(QStringLiteral("TwAbout"),
                    [](TForm& f) { clickButton(f, QStringLiteral("bOK")); })
        .withText(QStringLiteral("Version: 3.5.3\nData Path:\n/srv/store"));
    EXPECT_EQ(wAbout->ShowModal(), mrOk);
    EXPECT_TRUE(wAbout->Memo1->ReadOnly());
    EXPECT_TRUE(wAbout->bOK->Default());
    // The read-only memo takes the window's colour so that it looks like plain text rather than a
    // box to type in.
    EXPECT_EQ(wAbout->Memo1->palette().color(QPalette::Base),
              wAbout->palette().color(QPalette::Window));
}

TEST_F(SharedDialogsTest, DeleteLineListHasItsColumnsAndButtons)
{
    TListView* list = wDeleteLine->ListView1;
    const std::pair<const char*, int> columns[]
        = {{"Code", 150}, {"Description", 200}, {"Quantity", 100}, {"Total", 100}, {"Type", 100}};
    // Ends the test if the count is wrong, because the loop below asks for columns 0 to 4 by
    // index.
    ASSERT_EQ(list->ColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(columns[i].first);
        EXPECT_EQ(list->ColumnCaption(i), QString::fromLatin1(columns[i].first));
        EXPECT_EQ(list->columnWidth(i), columns[i].second);
    }
    EXPECT_TRUE(list->RowSelect());
    EXPECT_EQ(wDeleteLine->bYes->parentWidget(), static_cast<QWidget*>(wDeleteLine->Panel1));
    // The button panel sits on the bottom edge of the form, which is 600 high, and the list has to
    // end at or above the panel's top so that neither covers the other.
    EXPECT_EQ(wDeleteLine->Panel1->y() + wDeleteLine->Panel1->height(), 600);
    EXPECT_LE(list->y() + list->height(), wDeleteLine->Panel1->y());
    // The button name is copied into the script under its own name, since a structured binding
    // cannot be captured directly in C++17.
    for (const auto& [button, result] : {std::pair{"bYes", mrOk}, std::pair{"bNo", mrCancel}}) {
        host.expectForm(QStringLiteral("TwDeleteLine"),
                        [button = button](TForm& f) { clickButton(f, QString::fromLatin1(button)); });
        EXPECT_EQ(wDeleteLine->ShowModal(), result);
    }
}

// --- TDosMove ---

class EntryForm : public TForm
{
public:
    // Three edits created in tab order, each noting its name when it receives Enter. The tests can
    // thus see which box got the key as well as where the focus went.
    EntryForm()
    {
        for (const char* name : {"eFirst", "eSecond", "eThird"})
            edits.push_back(new TEdit(this, QString::fromLatin1(name)));
        for (TEdit* e : edits)
            e->OnKeyDown = [this, e](int& key, TShiftState) {
                if (key == VK_RETURN)
                    received << e->objectName();
            };
    }
    std::vector<TEdit*> edits;
    QStringList received;
};

TEST(DosMove, SecondInstanceOnAFormFails)
{
    EntryForm form;
    new TDosMove(&form);
    try {
        new TDosMove(&form);
        // Reached only if the second constructor did not throw. FAIL returns from the test instead
        // of throwing, so the handler below cannot hide it.
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TDosMove can have only one instance per form"));
    }
}

TEST(DosMove, InstallsKeyPreviewAndStartsInactive)
{
    EntryForm form;
    auto* move = new TDosMove(&form);
    // Key preview lets the form see a key before the focused control does, and moving the focus
    // from the form depends on that.
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_FALSE(move->Active());
    EXPECT_EQ(move->Options(), 0u);
    EXPECT_EQ(move->Table(), nullptr);
}

TEST(DosMove, MovesTheFocusAndPassesTheKeyOn)
{
    // The focus starts on the middle box, so a move forwards, a move backwards and no move at all
    // end on three different names.
    const struct
    {
        const char* name;
        bool active;
        TMoveOptions options;
        int vk;
        const char* focusedAfter;
    } cases[] = {
        {"enter moves on", true, moEnter, VK_RETURN, "eThird"},
        {"down without moUpDn stays", true, moEnter, VK_DOWN, "eSecond"},
        {"down with moUpDn", true, moUpDn, VK_DOWN, "eThird"},
        {"up with moUpDn", true, moEnter | moUpDn, VK_UP, "eFirst"},
        {"enter without moEnter", true, moUpDn, VK_RETURN, "eSecond"},
        {"inactive", false, moEnter, VK_RETURN, "eSecond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        int chained = 0;
        // Set before TDosMove is created, so that there is an earlier handler for it to take over
        // and keep calling.
        form.OnKeyDown = [&chained](int& key, TShiftState) { chained = key; };
        auto* move = new TDosMove(&form);
        move->setActive(c.active);
        move->setOptions(c.options);
        form.show();
        // A control gets the focus only in an active window. The check that follows stops the test
        // if the focus did not arrive, as the key results would then mean nothing.
        QApplication::setActiveWindow(&form);
        form.edits[1]->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form.edits[1]);
        pressKey(form.edits[1], c.vk);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focusedAfter));
        EXPECT_EQ(chained, c.vk); // the form's earlier handler still runs
        if (c.vk == VK_RETURN) {
            // The key still goes to the box that had the focus when it was pressed. Enter moves
            // the focus to eThird, yet eSecond is the one that receives it, and just once.
            EXPECT_EQ(form.received, QStringList{QStringLiteral("eSecond")});
        }
        form.hide();
    }
}

} // namespace
