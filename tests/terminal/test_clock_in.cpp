// Tests of operator clock in and out through the real dialog and the function
// codes TI and TO on a fresh store: the rows the operator box then finds, the
// refusals that keep the dialog open, and the signed-on operator's level that
// stays the one checked whoever is clocked in or out.
#include "terminal/dialogs/krtcclki_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <gtest/gtest.h>

using namespace tavro::test;
using saletest::rowCount;
using saletest::storedRow;

namespace {

const QString kCaption = QStringLiteral("TavroPOS Message: ");

class ClockInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 4), QTime(7, 58)));
        fixture.writeIni(QString());
        for (const char* code : {"TI", "TO"})
            fixture.addRow("KRMNMENU", {{"FUNC", code}, {"SEC", 0}});
        fixture.addRow("KRMNMENU", {{"FUNC", "VE"}, {"NAME", "Version"}, {"SEC", 5}});
        fixture.addRow("KRCSOPER",
                       {{"CODE", "07"}, {"PASS", "4407"}, {"CLOCK_IN", "Y"}, {"SECURITY", 1}});
        fixture.addRow("KRCSOPER", {{"CODE", "MGR"}, {"PASS", "999"}, {"SECURITY", 9}});
        fixture.startTerminal();
        fixture.host().answerAlways("TwMessageOk", mrOk);
    }
    void TearDown() override { tavro::rtl::resetClock(); }

    // Runs TI or TO with one password; `closes`: the dialog must close after OK.
    void clock(const char* code, const QString& password, bool closes = true)
    {
        fixture.host().expectForm("Tkrtcclki", [password, closes](TForm& f) {
            setText(f, "eOper", password);
            clickButton(f, "bYes");
            EXPECT_EQ(f.ModalCloseAccepted(), closes);
            if (!closes)
                clickButton(f, "bNo");
        });
        Form1->RunFunction(QString::fromLatin1(code));
        fixture.host().verify();
    }
    QStringList messages() { return fixture.takeOkMessages(); }

    TerminalFixture fixture;
};

TEST_F(ClockInTest, AnOperatorWhoMustClockInIsAcceptedOnceClockedIn)
{
    EXPECT_FALSE(Form1->ValidOperator("4407"));
    EXPECT_EQ(messages(),
              QStringList{kCaption + "You must clock in before starting a transaction"});

    fixture.host().expectForm("Tkrtcclki", [](TForm& f) {
        auto& d = static_cast<Tkrtcclki&>(f);
        EXPECT_EQ(d.Caption(), "Operator Clock In");
        EXPECT_EQ(d.Label1->Caption(), "Operator Password:");
        EXPECT_EQ(d.Label2->Caption(), "Date In:");
        EXPECT_EQ(d.Label3->Caption(), "Time In:");
        EXPECT_EQ(d.ClockMode, 0);
        EXPECT_TRUE(d.eOper->Text().isEmpty());
        EXPECT_FALSE(d.eOper->PasswordChar().isNull());
        setText(f, "eOper", "4407");
        clickButton(f, "bYes");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->RunFunction("TI");
    fixture.host().verify();
    EXPECT_EQ(messages(), QStringList{kCaption + "Operator has been Clocked In."});
    EXPECT_EQ(storedRow("KRTCMAIN", "OPER", {"07"})["DATE_IN"].toDate(), QDate(2024, 3, 4));

    // Twice: refused, the dialog stays open, still one row.
    clock("TI", "4407", false);
    EXPECT_EQ(messages(), QStringList{kCaption + "The operator is already Clocked In."});
    EXPECT_EQ(rowCount("KRTCMAIN"), 1);

    EXPECT_TRUE(Form1->ValidOperator("4407"));
    EXPECT_EQ(Form1->Context().Operator().code, "07");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(ClockInTest, ClockOutMovesTheRowAndTheOperatorMustClockInAgain)
{
    clock("TI", "4407");
    messages();
    fixture.host().expectForm("Tkrtcclki", [](TForm& f) {
        auto& d = static_cast<Tkrtcclki&>(f);
        EXPECT_EQ(d.Caption(), "Operator Clock Out");
        EXPECT_EQ(d.Label2->Caption(), "Date Out:");
        EXPECT_EQ(d.Label3->Caption(), "Time Out:");
        EXPECT_EQ(d.ClockMode, 1);
        setText(f, "eOper", "4407");
        clickButton(f, "bYes");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->RunFunction("TO");
    fixture.host().verify();
    EXPECT_EQ(messages(), QStringList{kCaption + "Operator has been Clocked Out."});
    EXPECT_EQ(rowCount("KRTCMAIN"), 0);
    EXPECT_EQ(rowCount("KRTCHIST"), 1);

    clock("TO", "4407", false);
    EXPECT_EQ(messages(), QStringList{kCaption + "The operator has not Clocked In."});
    clock("TI", "1234", false);
    EXPECT_EQ(messages(),
              QStringList{kCaption + "The operator password that you entered does not exist."});
    EXPECT_FALSE(Form1->ValidOperator("4407"));
}

TEST_F(ClockInTest, CancelWritesNothing)
{
    fixture.host().expectForm("Tkrtcclki", [](TForm& f) {
        setText(f, "eOper", "4407");
        clickButton(f, "bNo");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->RunFunction("TI");
    fixture.host().verify();
    EXPECT_EQ(rowCount("KRTCMAIN"), 0);
}

TEST_F(ClockInTest, TheSignedOnOperatorsLevelStaysTheOneChecked)
{
    // A cashier signed on clocks the manager in and out: the manager's row is
    // the one the clock dialog found, but the cashier's level is checked.
    clock("TI", "4407");
    ASSERT_TRUE(Form1->ValidOperator("4407"));
    clock("TI", "999");
    messages();
    fixture.host()
        .expectForm("TwMessageOk", mrOk)
        .withText("Your security level is too low for this option.")
        .withCaption("Security");
    Form1->RunFunction("VE");
    fixture.host().verify();
    clock("TO", "999");
    fixture.host()
        .expectForm("TwMessageOk", mrOk)
        .withText("Your security level is too low for this option.");
    Form1->RunFunction("VE");
    fixture.host().verify();

    // The manager signed on clocks the cashier out: the manager's level holds.
    Form1->ClearOperator();
    ASSERT_TRUE(Form1->ValidOperator("999"));
    clock("TO", "4407");
    fixture.host().expectForm("TwAbout", mrOk);
    Form1->RunFunction("VE");
    fixture.host().verify();
    EXPECT_EQ(Form1->Context().OperatorLevel(), 9);
}

} // namespace
