// Tests of station login and logout through the real dialog on a fresh store:
// the shift row in KRCSZFIL with its copied tender slots, the logout stamp, and
// every refused entry keeping the dialog open.
#include "terminal/dialogs/krcslgin_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/label.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/terminal/sale_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace tavro::test;

namespace {

// The clock stands at this moment during the tests, so the stamps in the shift row can be compared
// exactly.
const QDateTime kLoginTime(QDate(2024, 3, 5), QTime(9, 30, 15));

// Runs the real dialog against a fixed clock and two stations. A test first announces how the
// dialog is to be answered and then calls the sale screen's login or logout, which opens it; the
// stored shift row is read afterwards with shiftRow and shift.
class StationLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(kLoginTime);
        QVariantMap station{{"CODE", "ST1"}, {"DESC", "Front"}};
        // Codes use the last digit of the slot, so slot 10 is T0 and slot 11 has T1 again like
        // slot 1, while the descriptions stay different. Odd slots carry the cash flag.
        for (int i = 1; i <= 15; ++i) {
            const QString n = QString::number(i);
            // Slot 7 has a blank code but a description and cash flag.
            station["TN_CODE" + n]
                = i == 7 ? QStringLiteral("  ") : QStringLiteral("T%1").arg(i % 10);
            station["TN_DESC" + n] = QStringLiteral("Tender %1").arg(i);
            station["TN_CASH" + n] = i % 2 ? QStringLiteral("Y") : QStringLiteral("N");
        }
        fixture.addRow("KRCSSTAT", station);
        // A second station that no setup step logs in, for the logout without a login.
        fixture.addRow("KRCSSTAT", {{"CODE", "ST2"}});
        fixture.writeIni(QString());
        fixture.startTerminal();
        // A marker for the station before the dialog: a successful login or logout replaces it, a
        // cancelled one must leave it.
        Form1->eStat->setText(QStringLiteral("OLD"));
    }
    // The test clock is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { tavro::rtl::resetClock(); }

    // Answers the dialog with a station and cash and OK.
    void answer(const QString& station, const QString& cash)
    {
        // The answer runs later, when the dialog opens and this function has returned, so the
        // lambda takes copies of both strings.
        fixture.host().expectForm(QStringLiteral("Tkrcslgin"), [station, cash](TForm& f) {
            setText(f, QStringLiteral("eStat"), station);
            setText(f, QStringLiteral("eStartCash"), cash);
            clickButton(f, QStringLiteral("bYes"));
            EXPECT_TRUE(f.ModalCloseAccepted());
        });
    }
    void login(const QString& station, const QString& cash)
    {
        answer(station, cash);
        Form1->LoginStation();
        fixture.host().verify();
    }
    bool shiftRow(const QString& station)
    {
        // Reads the table again before searching, so a row just written by the dialog is found. A
        // successful search also leaves the table on that row.
        dm->tbkrcszfil->Refresh();
        return dm->tbkrcszfil->FindKey({station});
    }
    // Reads from the current row, so it is meaningful after a shiftRow that returned true.
    QVariant shift(const QString& field) { return dm->tbkrcszfil->FieldByName(field).Value(); }

    TerminalFixture fixture;
};

TEST_F(StationLoginTest, LoginOpensTheShiftWithTheStationsTenderSlots)
{
    fixture.host().expectForm(QStringLiteral("Tkrcslgin"), [](TForm& f) {
        // The cast is sound because the expectation names this very class.
        auto& d = static_cast<Tkrcslgin&>(f);
        EXPECT_EQ(d.Caption(), QStringLiteral("Login Station"));
        EXPECT_EQ(d.Label1->Caption(), QStringLiteral("Enter Station Code:"));
        EXPECT_EQ(d.Label2->Caption(), QStringLiteral("Date In:"));
        EXPECT_EQ(d.Label3->Caption(), QStringLiteral("Time In:"));
        EXPECT_EQ(d.Label4->Caption(), QStringLiteral("Starting Cash:"));
        EXPECT_EQ(d.LoginMode, 0);
        EXPECT_TRUE(d.eStat->Text().isEmpty());
        EXPECT_EQ(d.eStartCash->Text(), QStringLiteral("0.0"));
        // The focus may be in the editor inside the control and not on the control itself, so both
        // are accepted.
        EXPECT_TRUE(d.ActiveControl() == d.eStat || d.eStat->isAncestorOf(d.ActiveControl()));
        EXPECT_FALSE(d.cxDateEdit1->isEnabled());
        setText(f, QStringLiteral("eStat"), QStringLiteral("st1")); // upper-cased
        setText(f, QStringLiteral("eStartCash"), QStringLiteral("125.50"));
        // Stamped when OK is pressed, not when the dialog opened.
        tavro::rtl::advanceClockForTesting(60'000);
        clickButton(f, QStringLiteral("bYes"));
    });
    Form1->LoginStation();
    fixture.host().verify();

    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("ST1"));
    ASSERT_TRUE(shiftRow("ST1"));
    EXPECT_EQ(shift("DIN").toDate(), kLoginTime.date());
    // The dialog opened at 9:30:15 and OK came 60 seconds later, so the shift starts at 9:31:15.
    EXPECT_EQ(shift("TIN").toTime(), kLoginTime.time().addSecs(60));
    EXPECT_DOUBLE_EQ(shift("IN_AMOUNT").toDouble(), 125.5);
    // An empty date out marks a shift that is still open.
    EXPECT_TRUE(dm->tbkrcszfil->FieldByName("DOUT").IsNull());
    EXPECT_DOUBLE_EQ(shift("OUT_AMOUNT").toDouble(), 0);
    // The station table has to stand on ST1, because the loop compares its current row with the
    // shift row slot by slot.
    ASSERT_TRUE(dm->tbkrcsstat->FindKey({"ST1"}));
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        const QString n = QString::number(i);
        for (const auto& [to, from] :
             {std::pair{"TEND_TYPE", "TN_CODE"}, std::pair{"TEND_DESC", "TN_DESC"},
              std::pair{"TEND_CASH", "TN_CASH"}})
            EXPECT_EQ(shift(QLatin1String(to) + n).toString(),
                      dm->tbkrcsstat->FieldByName(QLatin1String(from) + n).AsString());
        EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT" + n).toDouble(), 0);
    }
    // The blank code of slot 7 does not make the copy skip the slot.
    EXPECT_EQ(shift("TEND_DESC7").toString(), QStringLiteral("Tender 7"));
}

TEST_F(StationLoginTest, LogoutStampsTheShift)
{
    login(QStringLiteral("ST1"), QStringLiteral("not cash")); // stored as 0
    ASSERT_TRUE(shiftRow("ST1"));
    EXPECT_DOUBLE_EQ(shift("IN_AMOUNT").toDouble(), 0);

    // A day later than the login, so a date out taken from the date in would be noticed.
    tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 6), QTime(17, 5, 0)));
    Form1->eStat->setText(QStringLiteral("OLD"));
    fixture.host().expectForm(QStringLiteral("Tkrcslgin"), [](TForm& f) {
        auto& d = static_cast<Tkrcslgin&>(f);
        EXPECT_EQ(d.Caption(), QStringLiteral("Logout Station"));
        EXPECT_EQ(d.Label2->Caption(), QStringLiteral("Date Out:"));
        EXPECT_EQ(d.Label3->Caption(), QStringLiteral("Time Out:"));
        EXPECT_EQ(d.Label4->Caption(), QStringLiteral("Ending Cash:"));
        EXPECT_EQ(d.LoginMode, 1);
        EXPECT_EQ(d.eStartCash->Text(), QStringLiteral("0.0"));
        setText(f, QStringLiteral("eStat"), QStringLiteral("ST1"));
        setText(f, QStringLiteral("eStartCash"), QStringLiteral("80.25"));
        clickButton(f, QStringLiteral("bYes"));
    });
    Form1->LogoutStation();
    fixture.host().verify();

    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("ST1"));
    ASSERT_TRUE(shiftRow("ST1"));
    EXPECT_EQ(shift("DOUT").toDate(), QDate(2024, 3, 6));
    EXPECT_EQ(shift("TOUT").toTime(), QTime(17, 5, 0));
    EXPECT_DOUBLE_EQ(shift("OUT_AMOUNT").toDouble(), 80.25);
    // The logout completes the row of the login: the date in is unchanged and there is still a
    // single row.
    EXPECT_EQ(shift("DIN").toDate(), kLoginTime.date());
    EXPECT_EQ(dm->tbkrcszfil->RecordCount(), 1);
}

TEST_F(StationLoginTest, RefusedEntriesKeepTheDialogOpen)
{
    login(QStringLiteral("ST1"), QStringLiteral("10"));
    // One refused entry: mode 0 logs in and 1 logs out, and stationLeft is what the station field
    // holds after the message. In these cases a refused login keeps the entry and a refused logout
    // clears it.
    struct Case
    {
        const char* name;
        int mode;
        const char* station;
        const char* message;
        const char* stationLeft;
    };
    // The order matters, because the cases build on each other. ST1 is logged in before the loop,
    // the fourth case logs it out first, and the fifth needs that logout to be done.
    const Case cases[] = {
        {"unknown station", 0, "XX", "You have entered an invalid station.", "XX"},
        {"login twice", 0, "ST1", "The station that you have entered is already logged in.", "ST1"},
        {"logout without login", 1, "ST2",
         "The station that you have selected has not been "
         "logged in.",
         ""},
        {"logout then login", 0, "ST1", "The station that you have entered is already logged in.",
         "ST1"},
        {"second logout", 1, "ST1",
         "The station that you have selected has already been "
         "logged out.",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A real logout that succeeds comes before the refused login. The shift row stays in the
        // table after it, and the login is still answered with the message that the station is
        // already logged in.
        if (QString::fromLatin1(c.name) == QLatin1String("logout then login")) {
            answer(QStringLiteral("ST1"), QStringLiteral("5"));
            Form1->LogoutStation();
        }
        Form1->eStat->setText(QStringLiteral("OLD"));
        // OK is refused and leaves the dialog open, so the answer then presses No to get out;
        // otherwise the modal dialog would not end. Taking the case by reference is fine here,
        // since the dialog runs within the same pass of the loop.
        fixture.host().expectForm(QStringLiteral("Tkrcslgin"), [&c](TForm& f) {
            setText(f, QStringLiteral("eStat"), QString::fromLatin1(c.station));
            clickButton(f, QStringLiteral("bYes"));
            EXPECT_FALSE(f.ModalCloseAccepted());
            EXPECT_EQ(textOf(f, QStringLiteral("eStat")), QString::fromLatin1(c.stationLeft));
            clickButton(f, QStringLiteral("bNo"));
            EXPECT_TRUE(f.ModalCloseAccepted());
        });
        // The message appears while the login dialog is still up, during its click on OK, so it is
        // announced second.
        fixture.host()
            .expectForm(QStringLiteral("TwMessageOk"), mrOk)
            .withText(QString::fromLatin1(c.message))
            .withCaption(QStringLiteral("TavroPOS Message"));
        if (c.mode == 0)
            Form1->LoginStation();
        else
            Form1->LogoutStation();
        fixture.host().verify();
        // Leaving with No after a refusal does not change the station of the sale screen.
        EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("OLD"));
    }
    // None of the refusals added a shift: the one row is that of ST1.
    EXPECT_EQ(dm->tbkrcszfil->RecordCount(), 1);
    EXPECT_FALSE(shiftRow("ST2"));
}

TEST_F(StationLoginTest, FunctionCodesReachTheDialog)
{
    fixture.addRow("KRMNMENU", {{"FUNC", "LI"}, {"SEC", 0}});
    // The terminal was started in SetUp, before this menu row was added, so the open table has to
    // be read again to see it.
    dm->tbKRMNMENU->Refresh();
    answer(QStringLiteral("ST2"), QStringLiteral("1"));
    Form1->RunFunction(QStringLiteral("LI"));
    fixture.host().verify();
    EXPECT_TRUE(shiftRow("ST2"));
}

} // namespace

namespace {

// The register's own road: a station that is not logged in is logged in from
// the sale screen, then an item is touched.
class LoginThenSell : public saletest::SaleTest
{
protected:
    // Announces the login of station S2; it has to be called before the action that opens the
    // dialog.
    void answerLogin()
    {
        fixture.host().expectForm(QStringLiteral("Tkrcslgin"), [](TForm& f) {
            setText(f, QStringLiteral("eStat"), QStringLiteral("S2"));
            setText(f, QStringLiteral("eStartCash"), QStringLiteral("50"));
            clickButton(f, QStringLiteral("bYes"));
        });
    }
};

TEST_F(LoginThenSell, TheStationLoggedInFromItsOfferSellsTheNextItem)
{
    fixture.addRow("KRCSSTAT", {{"CODE", "S2"}, {"STORE", ""}});
    start();
    Form1->eStat->Clear();
    // Two dialogs come one after the other: the question whether to log in, answered with yes, and
    // then the login itself. They are announced in that order.
    fixture.host().expectForm(QStringLiteral("TwMessageYesNo"), mrYes).withCaption("Login");
    answerLogin();
    Form1->show();
    // Keyboard focus needs an active window, and the events are processed so that the focus has
    // settled before the keys are sent.
    QApplication::setActiveWindow(Form1);
    Form1->eStat->SetFocus();
    QCoreApplication::processEvents();
    typeText(Form1->eStat, QStringLiteral("S2"));
    pressKey(Form1->eStat, VK_RETURN);
    fixture.host().verify();
    // The logged-in station is taken, and the next entry is the item.
    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("S2"));
    // The item field is a compound control, so the focus is on the line editor inside it.
    EXPECT_EQ(QApplication::focusWidget(), Form1->eMain->lineEdit());
    messages();

    // The scan goes to whatever has the focus, not to a named field, so it reaches the item entry
    // only because the login moved the focus there.
    scanIntoFocus(QStringLiteral("COLA"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("S2"));
    ASSERT_TRUE(Form1->Context().SaleStarted());
    // Nothing here calls StartSale: the scanned item starts the sale, and its header carries the
    // station from the login.
    EXPECT_EQ(header(1000)["HD_STAT"].toString(), QStringLiteral("S2"));
    EXPECT_FALSE(line(1000, 5).isEmpty());
}

TEST_F(LoginThenSell, TheStationLoggedInByItsFunctionCodeSellsTheNextItem)
{
    fixture.addRow("KRCSSTAT", {{"CODE", "S2"}, {"STORE", ""}});
    // Added before start(), so the menu table needs no second reading here.
    fixture.addRow("KRMNMENU", {{"FUNC", "LI"}, {"SEC", 0}});
    start();
    answerLogin();
    Form1->RunFunction(QStringLiteral("LI"));
    fixture.host().verify();
    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("S2"));
    messages();
    // The item is added directly, without focus or keys, so this test covers the station alone:
    // the sale it starts is stored under S2.
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(header(1000)["HD_STAT"].toString(), QStringLiteral("S2"));
}

} // namespace
