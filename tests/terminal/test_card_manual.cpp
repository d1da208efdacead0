// The manual card wizard: keyed digits, a month and a year reach the card
// dialog, which sends at once; the years run from the current one; closing
// without a choice is refused; Cancel leaves without a word.
#include "tests/terminal/card_fixture.h"

#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fc_button_group.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/page_control.h"
#include "terminal/dialogs/creditcard.h"
#include "terminal/dialogs/manualcard.h"
#include "tests/support/gui/gui_actions.h"

using namespace tavro::test;

namespace {

class ManualCardTest : public cardtest::CardTest
{
protected:
    // The base class has to be set up before the dialogs are started, and every test here needs
    // them running.
    void SetUp() override
    {
        cardtest::CardTest::SetUp();
        startWithCards();
    }
    // The card dialog's Manual button, with `script` operating the wizard.
    void manual(const std::function<void(TwManual&)>& script,
                const std::function<void(TwCreditCard&)>& after = {})
    {
        tavro::terminal::CardAuthorisation what;
        what.header.oper = QStringLiteral("OP1");
        what.header.stat = QStringLiteral("S1");
        what.header.tran = QStringLiteral("7");
        what.amount = 5;
        // Two dialogs are open inside one another: the click on dxButton3 shows the wizard, and
        // its script runs before that click returns. `after` therefore sees what the wizard has
        // handed over. The closing Cancel ends the card dialog in each run and adds its own
        // message.
        fixture.host().expectForm(QStringLiteral("TwCreditCard"), [&](TForm& form) {
            auto& cc = static_cast<TwCreditCard&>(form);
            clickButton(cc, QStringLiteral("dxButton3"));
            if (after)
                after(cc);
            clickButton(cc, QStringLiteral("dxButton2"));
        });
        fixture.host().expectForm(QStringLiteral("TwManual"),
                                  [&](TForm& form) { script(static_cast<TwManual&>(form)); });
        wCreditCard->Prepare(what);
        wCreditCard->ShowModal();
    }
    // The digit keys are driven by pressed(), which Qt sends as a button goes down, not by a
    // complete click.
    static void press(TButton* key) { emit key->pressed(); }
};

TEST_F(ManualCardTest, KeyedDigitsAMonthAndAYearAreSentAtOnce)
{
    manual(
        [](TwManual& w) {
            for (int digit : {4, 1, 1, 1})
                press(w.DigitButton(digit));
            EXPECT_EQ(w.eValue->Text(), QStringLiteral("4111"));
            clickButton(w, QStringLiteral("dxButton29"));
            EXPECT_EQ(w.PageControl1->ActivePageIndex(), 1);
            EXPECT_TRUE(w.bCancel->isVisibleTo(&w));
            // Buttons count from 0, so index 6 is the seventh month and arrives as "07". Choosing
            // it turns the page without a further button.
            w.fcButtonGroup1->Buttons(6)->Click();
            EXPECT_EQ(w.PageControl1->ActivePageIndex(), 2);
            // The clock stands in 2024: the years offered are 2024 to 2034.
            QStringList years;
            for (int i = 0; i < w.fcButtonGroup2->ButtonCount(); ++i)
                years << w.fcButtonGroup2->Buttons(i)->Caption();
            EXPECT_EQ(years.first(), QStringLiteral("2024"));
            EXPECT_EQ(years.last(), QStringLiteral("2034"));
            // Both ends are included: 2034 - 2024 + 1 = 11. Index 5 is then 2024 + 5 = 2029, which
            // the card dialog shows as "29" and sends as "2907" together with the month.
            EXPECT_EQ(years.size(), 11);
            w.fcButtonGroup2->Buttons(5)->Click(); // 2029
        },
        [this](TwCreditCard& cc) {
            EXPECT_EQ(cc.eCC->Text(), QStringLiteral("4111"));
            EXPECT_EQ(cc.eMonth->Text(), QStringLiteral("07"));
            EXPECT_EQ(cc.eYear->Text(), QStringLiteral("29"));
            // The dialog is already waiting although its OK button was not clicked: the return
            // from the wizard sends the request.
            EXPECT_TRUE(cc.AwaitingAnswer);
            EXPECT_EQ(cardtest::fileBytes(ccFile("ICVER1.REQ")),
                      QByteArray(R"("C1","OP1 S1","Tran#7","4111","2907","   5.00")") + "\r\n");
        });
    fixture.host().verify();
}

TEST_F(ManualCardTest, ClosingWithoutChoicesIsRefusedAndCancelIsNot)
{
    manual([](TwManual& w) {
        press(w.DigitButton(9));
        // Clears the keyed 9, so the wizard is closed with nothing entered at all.
        clickButton(w, QStringLiteral("dxButton28"));
        EXPECT_TRUE(w.eValue->Text().isEmpty());
        w.Close();
        EXPECT_FALSE(w.tryCloseModal());
        clickButton(w, QStringLiteral("bCancel"));
    });
    // Closing reports the missing month and the missing year one after the other and keeps the
    // wizard open. bCancel adds nothing; the third message comes from cancelling the card dialog
    // behind it.
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Select a Month: You must select a month"),
                                    QStringLiteral("Select a Year: You must select a year."),
                                    QStringLiteral("TavroPOS Message: Credit Card validation has "
                                                   "been cancelled by the user.")}));
    // The next showing starts afresh and checks again.
    manual([](TwManual& w) {
        EXPECT_EQ(w.PageControl1->ActivePageIndex(), 0);
        EXPECT_FALSE(w.fcButtonGroup1->Selected());
        clickButton(w, QStringLiteral("dxButton29"));
        // With a month chosen, closing complains about the year alone. That the year message comes
        // first also shows that the month check passed.
        w.fcButtonGroup1->Buttons(0)->Click();
        w.Close();
        EXPECT_FALSE(w.tryCloseModal());
        clickButton(w, QStringLiteral("bCancel"));
    });
    EXPECT_EQ(boxes().value(0), QStringLiteral("Select a Year: You must select a year."));
}

} // namespace
