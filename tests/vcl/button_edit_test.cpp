// Tests of TButtonEdit: validation once per confirmed entry (Enter or the focus
// leaving after a change), refusals that keep the focus, case and echo options.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/form.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QFocusEvent>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace tavro::test;

namespace {

class TwEntry : public TForm
{
public:
    TwEntry()
    {
        eOper = new TButtonEdit(this, QStringLiteral("eOper"));
        eOper->setCharCase(ecUpperCase);
        eOper->setPasswordChar(QLatin1Char('*'));
        eStat = new TButtonEdit(this, QStringLiteral("eStat"));
        eStat->move(0, 40);
    }
    TButtonEdit* eOper;
    TButtonEdit* eStat;
};

struct ButtonEditFixture : ::testing::Test
{
    ScriptedModalHost host;
    std::unique_ptr<TwEntry> form = std::make_unique<TwEntry>();
    int validations = 0;
    QStringList validatedTexts;

    ButtonEditFixture() { form->eOper->setFocus(); }

    void countValidations(std::function<void(QString&, QString&, bool&)> extra = {})
    {
        form->eOper->OnValidate = [this, extra](QString& display, QString& errorText, bool& error) {
            ++validations;
            validatedTexts << display;
            if (extra)
                extra(display, errorText, error);
        };
    }
};

} // namespace

TEST_F(ButtonEditFixture, EnterValidatesTheEntry)
{
    countValidations();
    typeText(form->eOper, QStringLiteral("1234"));
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(validatedTexts, QStringList{"1234"});
    pressKey(form->eOper, VK_RETURN); // Enter always confirms again
    EXPECT_EQ(validations, 2);
}

TEST_F(ButtonEditFixture, LeavingValidatesOnlyAChangeTheOperatorMade)
{
    const struct
    {
        const char* name;
        bool typed;
        Qt::FocusReason reason;
        int validations;
        int afterTab; // after a later Tab: a pending change validates then
    } cases[] = {
        {"typed, then Tab", true, Qt::TabFocusReason, 1, 1},
        {"typed, then a click elsewhere", true, Qt::MouseFocusReason, 1, 1},
        {"set by code, then Tab", false, Qt::TabFocusReason, 0, 0},
        {"typed, then another window opens", true, Qt::ActiveWindowFocusReason, 0, 1},
        {"typed, then a popup opens", true, Qt::PopupFocusReason, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        validations = 0;
        countValidations();
        form->eOper->setText(QString());
        if (c.typed)
            typeText(form->eOper, QStringLiteral("7"));
        else
            form->eOper->setText(QStringLiteral("7"));
        leaveFocus(form->eOper, c.reason);
        EXPECT_EQ(validations, c.validations);
        leaveFocus(form->eOper, Qt::TabFocusReason);
        EXPECT_EQ(validations, c.afterTab);
    }
}

TEST_F(ButtonEditFixture, AMessageBoxOpenedByTheHandlerDoesNotValidateAgain)
{
    // A real message box takes the focus from the box while the handler runs;
    // whatever the reason the focus-out carries, the handler must not run again.
    countValidations([this](QString&, QString&, bool&) {
        leaveFocus(form->eOper, Qt::ActiveWindowFocusReason);
        leaveFocus(form->eOper, Qt::OtherFocusReason);
        MessageDlg(QStringLiteral("You have entered an invalid operator."), mtInformation, mbOK);
        pressKey(form->eOper, VK_RETURN);
    });
    typeText(form->eOper, QStringLiteral("99"));
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(host.messageTexts(), QStringList{"You have entered an invalid operator."});
    leaveFocus(form->eOper, Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
}

TEST_F(ButtonEditFixture, APreviewThatMovesTheFocusOnEnterStillValidatesOnce)
{
    // As the Enter-moves-focus component does: the form's preview moves the focus
    // on Enter (validating the changed box), and the key then reaches the box.
    form->setKeyPreview(true);
    form->OnKeyDown = [this](int& key, TShiftState) {
        if (key == VK_RETURN)
            leaveFocus(form->eOper, Qt::TabFocusReason);
    };
    countValidations();
    typeText(form->eOper, QStringLiteral("12"));
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(validations, 1);
    pressKey(form->eOper, VK_RETURN); // unchanged: only the Enter validates
    EXPECT_EQ(validations, 2);
}

TEST_F(ButtonEditFixture, ARefusedEntryShowsItsErrorTextAndKeepsTheFocus)
{
    countValidations([](QString&, QString& errorText, bool& error) {
        error = true;
        errorText = QStringLiteral("You have entered an invalid quantity.");
    });
    form->eStat->setFocus();
    typeText(form->eOper, QStringLiteral("x"));
    EXPECT_FALSE(form->eOper->ValidateEdit());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].text, QStringLiteral("You have entered an invalid quantity."));
    EXPECT_EQ(host.shown()[0].type, mtError);
    EXPECT_EQ(form->ActiveControl(), form->eOper->lineEdit());
    EXPECT_EQ(form->eOper->lineEdit()->selectedText(), QStringLiteral("X"));
}

TEST_F(ButtonEditFixture, ARefusalWithoutTextShowsAGenericError)
{
    countValidations([](QString&, QString&, bool& error) { error = true; });
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(host.messageTexts(), QStringList{"Invalid input value"});
}

TEST_F(ButtonEditFixture, TheHandlersDisplayValueBecomesTheText)
{
    countValidations([](QString& display, QString&, bool&) { display = QStringLiteral("op1"); });
    typeText(form->eOper, QStringLiteral("1234"));
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(form->eOper->Text(), QStringLiteral("OP1")); // still upper case
}

TEST_F(ButtonEditFixture, TextSetByTheHandlerStaysWhenTheDisplayValueIsUntouched)
{
    countValidations([this](QString&, QString&, bool&) { form->eOper->setText(QString()); });
    typeText(form->eOper, QStringLiteral("A1"));
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(form->eOper->Text(), QString());
}

TEST_F(ButtonEditFixture, AnExceptionInTheHandlerIsReportedAndTheBoxStaysUsable)
{
    countValidations([](QString&, QString&, bool&) { throw EConvertError(QStringLiteral("bad")); });
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(host.messageTexts(), QStringList{"bad."});
    EXPECT_FALSE(form->eOper->Validating());
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(validations, 2);
}

TEST_F(ButtonEditFixture, UpperCaseAppliesToTypedAndSetText)
{
    typeText(form->eOper, QStringLiteral("ab1c"));
    EXPECT_EQ(form->eOper->Text(), QStringLiteral("AB1C"));
    form->eOper->setText(QStringLiteral("xy"));
    EXPECT_EQ(form->eOper->Text(), QStringLiteral("XY"));
    form->eStat->setText(QStringLiteral("xy"));
    EXPECT_EQ(form->eStat->Text(), QStringLiteral("xy"));
}

TEST_F(ButtonEditFixture, PasswordEchoSwitchesOnAndOff)
{
    EXPECT_EQ(form->eOper->lineEdit()->echoMode(), QLineEdit::Password);
    form->eOper->setPasswordChar(QChar());
    EXPECT_EQ(form->eOper->lineEdit()->echoMode(), QLineEdit::Normal);
    form->eOper->setPasswordChar(QLatin1Char('*'));
    EXPECT_EQ(form->eOper->lineEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(ButtonEditFixture, EnterRunsOnEnterButNotTheReturnOfTheWindow)
{
    int entered = 0;
    form->eStat->OnEnter = [&] { ++entered; };
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(form->eStat->lineEdit(), &tab);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(form->eStat->lineEdit(), &back);
    EXPECT_EQ(entered, 1);
}

TEST_F(ButtonEditFixture, TheEllipsisButtonRunsOnButtonClick)
{
    int clicks = 0;
    form->eOper->OnButtonClick = [&] { ++clicks; };
    form->eOper->button()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->eOper->button()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ButtonEditFixture, TheKeyHandlerCanSwallowAKey)
{
    countValidations();
    QList<int> keys;
    form->eOper->OnKeyDown = [&](int& key, TShiftState) {
        keys << key;
        if (key == VK_RETURN)
            key = 0;
    };
    pressKey(form->eOper, VK_F7);
    pressKey(form->eOper, VK_RETURN);
    EXPECT_EQ(keys, (QList<int>{VK_F7, VK_RETURN}));
    EXPECT_EQ(validations, 0);
}
