// Tests of the sale screen's entry through the real forms: the operator and
// station checks, the focus flow, the key map on the item box, the price
// override, the quantity check, the post-sale clearing and the device forwarding.
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale_devices.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "terminal/twtouchpad.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tavro::test;

namespace {

// The expected texts carry the dialog's title as a prefix because they are compared with the
// host's transcript. Tests that read `shown()[n].text` compare the message alone, without the
// prefix.
const QString invalidOperator
    = QStringLiteral("TavroPOS Message: You have entered an invalid operator.");
const QString clockIn
    = QStringLiteral("TavroPOS Message: You must clock in before starting a transaction");

// Every test gets a new store and a new terminal through the `fixture` member. The tests drive the
// boxes by focus and keys, then look at three results: the focus, the accepted state in
// `Context()` and the dialogs recorded by the scripted host.
class SaleEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both device ports are ordinary files in the store's temporary folder, so what is sent
        // can be read back as bytes. The codes are decimal: 12 arrives as \x0c, and 27,112 as
        // \x1b\x70.
        fixture.writeIni(QStringLiteral("[Hardware]\nPoleDisplayPort=%1\nPoleDisplayInit=12\n"
                                        "CashDrawerPort=%2\nCashDrawerCMD=27,112\n")
                             .arg(polePath(), drawerPath()));
        fixture.addRow("KRCSOPER", {{"CODE", "MGR"},
                                    {"PASS", "9999"},
                                    {"SECURITY", 9},
                                    {"SLSP", "S9"},
                                    {"CLOCK_IN", "N"}});
        // CASH has to clock in and has a time clock row below; LATE has to clock in and has none.
        // That pair decides between acceptance and the clock-in message.
        fixture.addRow("KRCSOPER", {{"CODE", "CASH"},
                                    {"PASS", "1111"},
                                    {"SECURITY", 1},
                                    {"SLSP", "S1"},
                                    {"CLOCK_IN", "Y"}});
        fixture.addRow("KRCSOPER", {{"CODE", "LATE"}, {"PASS", "2222"}, {"CLOCK_IN", "Y"}});
        fixture.addRow("KRCSOPER", {{"CODE", "LOWER"}, {"PASS", "ABC"}});
        // Two operators share one entry code; ZED is first in the index.
        fixture.addRow("KRCSOPER", {{"CODE", "ZED"}, {"PASS", "7777"}});
        fixture.addRow("KRCSOPER", {{"CODE", "ADA"}, {"PASS", "7777"}});
        fixture.addRow("KRTCMAIN", {{"OPER", "CASH"}});
        // Station 1 has a greeting and blank copies, station 2 asks for three copies, station 3
        // has a logout date in its shift row and station 4 has a letter for copies.
        fixture.addRow("KRCSSTAT", {{"CODE", "1"},
                                    {"PD_MESS", "Welcome to the corner store"},
                                    {"NUM_COPIES", ""},
                                    {"CLEAR_STAT", "Y"},
                                    {"ENT_OPER", "Y"}});
        fixture.addRow("KRCSSTAT", {{"CODE", "2"}, {"NUM_COPIES", "3"}});
        fixture.addRow("KRCSSTAT", {{"CODE", "3"}});
        fixture.addRow("KRCSSTAT", {{"CODE", "4"}, {"NUM_COPIES", "X"}});
        fixture.addRow("KRCSZFIL", {{"STN", "1"}});
        fixture.addRow("KRCSZFIL", {{"STN", "2"}});
        fixture.addRow("KRCSZFIL", {{"STN", "3"}, {"DOUT", QDate(2024, 3, 5)}});
        fixture.addRow("KRCSZFIL", {{"STN", "4"}});
        fixture.startTerminal();
        ASSERT_NE(Form1, nullptr);
        // Message boxes are answered without being scripted, so a refusal does not stop a test.
        // They are still recorded, and any other form still has to be expected.
        fixture.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
        Form1->show();
        // Focus events reach the boxes only in the active window. Without this step the enter and
        // exit handlers that most of these tests are about would not run.
        QApplication::setActiveWindow(Form1);
        Form1->eOper->SetFocus();
        ASSERT_TRUE(Form1->eOper->Focused());
    }

    QString polePath() { return fixture.store().tempPath(QStringLiteral("pole")); }
    QString drawerPath() { return fixture.store().tempPath(QStringLiteral("drawer")); }
    // A pole file that does not exist yet reads as empty. The tests compare the whole content, so
    // they expect the file to hold just the latest output.
    QByteArray pole()
    {
        QFile f(polePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reading here does not clear the record; `clearRecord()` does that. The cast is needed
    // because `host()` cannot be called on the const fixture.
    QStringList messages() const
    {
        return const_cast<TerminalFixture&>(fixture).host().transcript();
    }

    // Types an entry into a box and confirms it with Enter.
    static void enter(TButtonEdit* box, const QString& text)
    {
        box->SetFocus();
        typeText(box, text);
        pressKey(box, VK_RETURN);
    }

    // The default signs on MGR, with level 9, at station 1. The order is fixed, since the station
    // box does not keep the focus without an operator. Clearing the record last lets a test count
    // its own messages from zero.
    void signOn(const QString& entry = QStringLiteral("9999"),
                const QString& station = QStringLiteral("1"))
    {
        enter(Form1->eOper, entry);
        ASSERT_TRUE(Form1->Context().OperatorValid());
        enter(Form1->eStat, station);
        ASSERT_TRUE(Form1->eMain->Focused());
        fixture.host().clearRecord();
    }

    static bool echoesPassword(const TButtonEdit* box)
    {
        return box->lineEdit()->echoMode() == QLineEdit::Password;
    }

    TerminalFixture fixture;
};

} // namespace

TEST_F(SaleEntryTest, ShowingTheSaleScreenGivesItTheKeyboard)
{
    // Without a window manager nobody activates a shown window, and a window
    // that is not active gets no focus events: the boxes' enter and exit
    // handlers never ran although the keys reached them.
    QWidget other;
    other.show();
    // A second window takes the activation away, so that the form has something to win back. The
    // assertion below makes sure that this worked, as the test would otherwise pass without
    // proving anything.
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Form1->isActiveWindow());
    Form1->Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form1->isActiveWindow());
    EXPECT_TRUE(Form1->eOper->Focused());
}

TEST_F(SaleEntryTest, AnAcceptedOperatorShowsTheCodeAndMovesOnToTheStation)
{
    // The entry is the operator's PASS value, but afterwards the box shows the CODE. The echo
    // therefore turns from password characters to plain text once the operator is accepted.
    enter(Form1->eOper, QStringLiteral("9999"));
    EXPECT_TRUE(Form1->Context().OperatorValid());
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("MGR"));
    EXPECT_FALSE(echoesPassword(Form1->eOper));
    EXPECT_TRUE(Form1->eStat->Focused());
    EXPECT_EQ(Form1->Context().Operator().code, QStringLiteral("MGR"));
    EXPECT_EQ(Form1->Context().Operator().slsp, QStringLiteral("S9"));
    EXPECT_EQ(Form1->Context().OperatorLevel(), 9);
    EXPECT_TRUE(messages().isEmpty());
}

// A refusal has to leave everything as it was before the entry: empty box, password echo, focus
// still in the box and level 0. An accepted entry shows the code and moves on to the station.
TEST_F(SaleEntryTest, TheOperatorEntryIsCheckedAgainstThePassAndTheClock)
{
    const struct
    {
        const char* name;
        const char* entry;
        bool accepted;
        const char* code;
        QString message;
    } cases[] = {
        {"unknown entry", "4321", false, "", invalidOperator},
        {"blank entry", "   ", false, "", invalidOperator},
        {"clock-in required, clocked in", "1111", true, "CASH", {}},
        {"clock-in required, not clocked in", "2222", false, "", clockIn},
        {"lower case is matched in upper case", "abc", true, "LOWER", {}},
        {"a shared entry code: the first of the index", "7777", true, "ZED", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round because an accepted operator cannot be typed over; without it every
        // case after "1111" would still show CASH.
        Form1->ClearOperator();
        fixture.host().clearRecord();
        enter(Form1->eOper, QString::fromLatin1(c.entry));
        EXPECT_EQ(Form1->Context().OperatorValid(), c.accepted);
        EXPECT_EQ(Form1->eOper->Text(), QString::fromLatin1(c.code));
        EXPECT_EQ(echoesPassword(Form1->eOper), !c.accepted);
        // For 7777 the answer is ZED although ADA comes first by code. The lookup therefore goes
        // by the entry, and the row first in that index wins.
        EXPECT_EQ(Form1->Context().Operator().code, QString::fromLatin1(c.code));
        if (c.accepted) {
            EXPECT_TRUE(Form1->eStat->Focused());
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_TRUE(Form1->eOper->Focused());
            EXPECT_EQ(messages(), QStringList{c.message});
            EXPECT_EQ(Form1->Context().OperatorLevel(), 0);
        }
    }
}

TEST_F(SaleEntryTest, WithTheStationBoxDisabledTheOperatorGoesOnToTheItemBox)
{
    // The text goes in first because an empty station box draws the focus back from the item box.
    // With a station shown and its box disabled, Enter in the operator box has only the item box
    // to go to.
    Form1->eStat->setText(QStringLiteral("1"));
    Form1->eStat->setEnabled(false);
    enter(Form1->eOper, QStringLiteral("9999"));
    EXPECT_TRUE(Form1->eMain->Focused());
}

TEST_F(SaleEntryTest, AnAcceptedOperatorCannotBeOverwrittenFromTheBox)
{
    // CASH has level 1, so the last check would also notice a switch to MGR, whose entry begins
    // with the 9 typed below.
    enter(Form1->eOper, QStringLiteral("1111"));
    ASSERT_TRUE(Form1->Context().OperatorValid());
    // Typing over the code, or the keypad, leaves the accepted operator shown.
    enter(Form1->eOper, QStringLiteral("9"));
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("CASH"));
    Form1->eOper->ButtonClick(); // no keypad: the scripted host fails on an unexpected form
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("CASH"));
    EXPECT_EQ(Form1->Context().OperatorLevel(), 1);
}

TEST_F(SaleEntryTest, TheOperatorKeypadEchoesPasswordCharacters)
{
    fixture.host().expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        auto& pad = static_cast<TwTouchpad&>(f);
        EXPECT_EQ(pad.Caption(), QStringLiteral("Enter Operator Code"));
        // The keypad hides its digits as the operator box does, since what is typed there is the
        // same secret entry.
        EXPECT_EQ(pad.eValue->echoMode(), QLineEdit::Password);
        pad.eValue->setText(QStringLiteral("9999"));
        clickButton(f, QStringLiteral("bOK"));
    });
    // The keypad is modal, so it is filled in and closed by the handler above before this call
    // returns. The entry is then checked as if it had been typed and confirmed.
    Form1->eOper->ButtonClick();
    EXPECT_TRUE(Form1->Context().OperatorValid());
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("MGR"));
}

TEST_F(SaleEntryTest, TheStationIsCheckedForExistingLoggedInAndOpen)
{
    // The operator comes first because the station box sends the focus back while there is none.
    // One sign-on is enough for all the cases.
    enter(Form1->eOper, QStringLiteral("9999"));
    const struct
    {
        const char* name;
        const char* station;
        bool accepted;
        QString message;
    } cases[] = {
        {"unknown", "9", false,
         QStringLiteral("TavroPOS Message: The station that you have entered is invalid.")},
        {"logged out", "3", false,
         QStringLiteral(
             "TavroPOS Message: The station that you have entered has been logged out.")},
        {"open", "2", true, {}},
    };
    // The order of the cases matters: a refused station empties the box and keeps the focus, ready
    // for the next entry, while the accepted one moves the focus on and so comes last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.host().clearRecord();
        enter(Form1->eStat, QString::fromLatin1(c.station));
        if (c.accepted) {
            EXPECT_EQ(Form1->eStat->Text(), QString::fromLatin1(c.station));
            EXPECT_TRUE(Form1->eMain->Focused());
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_EQ(Form1->eStat->Text(), QString());
            EXPECT_TRUE(Form1->eStat->Focused());
            EXPECT_EQ(messages(), QStringList{c.message});
        }
    }
}

TEST_F(SaleEntryTest, AStationNotLoggedInOffersTheLoginAndIsConfirmedAgain)
{
    // Station 5 exists but has no shift row.
    fixture.addRow("KRCSSTAT", {{"CODE", "5"}});
    // The row was added after the terminal had opened its tables, so the station table is read
    // again before the lookup.
    dm->tbkrcsstat->Refresh();
    enter(Form1->eOper, QStringLiteral("9999"));
    // Either answer ends the same way, with an empty station box that keeps the focus. Even after
    // "Yes" the operator has to enter the station again, and it is not accepted merely because the
    // login dialog was opened.
    for (const char* button : {"bNo", "bYes"}) {
        SCOPED_TRACE(button);
        fixture.host()
            .expectForm(QStringLiteral("TwMessageYesNo"),
                        [button](TForm& f) { clickButton(f, QString::fromLatin1(button)); })
            .withCaption(QStringLiteral("Login"))
            .withText(QStringLiteral("The station that you have entered is not logged in.  "
                                     "Would you like to login a station now?"));
        // "Yes" opens the login dialog, here cancelled.
        if (QLatin1String(button) == QLatin1String("bYes"))
            fixture.host().expectForm(QStringLiteral("Tkrcslgin"),
                                      [](TForm& f) { clickButton(f, QStringLiteral("bNo")); });
        enter(Form1->eStat, QStringLiteral("5"));
        fixture.host().verify();
        EXPECT_EQ(Form1->eStat->Text(), QString());
        EXPECT_TRUE(Form1->eStat->Focused());
    }
}

TEST_F(SaleEntryTest, AnOpenStationGreetsOnThePoleAndSetsTheReceiptCopies)
{
    // The byte counts are explicit: three bytes for the init code, carriage return and line feed,
    // then at most twenty for the greeting. "Welcome to the corner store" loses everything after
    // "corne", which makes 23 bytes.
    const struct
    {
        const char* name;
        const char* station;
        int copies;
        QByteArray pole;
    } cases[] = {
        {"blank copies, greeting cut to 20", "1", 1,
         QByteArray("\x0c\r\nWelcome to the corne", 23)},
        {"three copies, no greeting", "2", 3, QByteArray("\x0c\r\n", 3)},
        {"a letter for copies", "4", 1, QByteArray("\x0c\r\n", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets a copy count that no case expects, so that the 1 or 3 checked below can only come
        // from `ValidStation` and not from the round before.
        Form1->Context().acceptStation(QStringLiteral("S0"), 99);
        ASSERT_TRUE(Form1->ValidStation(QString::fromLatin1(c.station)));
        EXPECT_EQ(Form1->Context().ReceiptCopies(), c.copies);
        EXPECT_EQ(pole(), c.pole);
        // Later work reads the station's rows where the check left them.
        EXPECT_EQ(dm->tbkrcsstat->FieldByName("CODE").AsString(), QString::fromLatin1(c.station));
        EXPECT_EQ(dm->tbkrcszfil->FieldByName("STN").AsString(), QString::fromLatin1(c.station));
    }
}

TEST_F(SaleEntryTest, TheEnterHandlersSendTheFocusBackToTheFirstEmptyBox)
{
    // The chain is operator, station, item. Asking for a later box gives the focus to the first of
    // these that is still missing, and the quantity box follows the same rule.
    Form1->eMain->SetFocus();
    EXPECT_TRUE(Form1->eOper->Focused()) << "no operator yet";
    Form1->eQuan->SetFocus();
    EXPECT_TRUE(Form1->eOper->Focused()) << "quantity without an operator";
    Form1->eStat->SetFocus();
    EXPECT_TRUE(Form1->eOper->Focused()) << "station without an operator";
    enter(Form1->eOper, QStringLiteral("9999"));
    Form1->eMain->SetFocus();
    EXPECT_TRUE(Form1->eStat->Focused()) << "no station yet";
}

TEST_F(SaleEntryTest, TenderKeysClearTheItemBoxAndOtherModifiersDoNothing)
{
    signOn();
    const struct
    {
        const char* name;
        int vk;
        unsigned shift;
        bool handled;
    } cases[] = {
        {"F7", VK_F7, 0, true},
        {"F8", VK_F8, 0, true},
        {"F9", VK_F9, 0, true},
        {"F10", VK_F10, 0, true},
        {"Shift+F10", VK_F10, ssShift, false},
        {"Ctrl+F8", VK_F8, ssCtrl, false},
    };
    // The record is not cleared between the cases, so the messages add up. After the four plain
    // keys there are four, and the two keys with a modifier must leave the count there.
    int tenders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->eMain->setText(QStringLiteral("5.00"));
        Form1->eMain->SetFocus();
        // A modifier decides whether the key counts as a tender key: F10 alone empties the box,
        // while Shift+F10 leaves the 5.00 untouched.
        pressKey(Form1->eMain, c.vk, TShiftState(c.shift));
        EXPECT_EQ(Form1->eMain->Text(), c.handled ? QString() : QStringLiteral("5.00"));
        EXPECT_TRUE(Form1->eMain->Focused());
        tenders += c.handled;
        // With no sale running, every tender key reaches Tender, which refuses.
        EXPECT_EQ(messages().size(), tenders);
    }
}

TEST_F(SaleEntryTest, FunctionKeysInTheOperatorBoxDoNothing)
{
    Form1->eOper->setText(QStringLiteral("12"));
    Form1->eMain->setText(QStringLiteral("7"));
    // Alt+F3 and the tender keys act on the item box, so both boxes get text beforehand: a key
    // handled for the wrong box would clear one of them, set the override or show a dialog.
    for (int vk : {VK_F3, VK_F7, VK_F10}) {
        for (unsigned shift : {0u, unsigned(ssAlt)}) {
            SCOPED_TRACE(vk);
            pressKey(Form1->eOper, vk, TShiftState(shift));
        }
    }
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("12"));
    EXPECT_EQ(Form1->eMain->Text(), QStringLiteral("7"));
    EXPECT_FALSE(Form1->Context().Sale.PriceOverride);
    EXPECT_TRUE(fixture.host().shown().isEmpty());
}

TEST_F(SaleEntryTest, AltF3SetsAPriceOverrideForExactlyOneItem)
{
    signOn();
    const struct
    {
        const char* name;
        const char* text;
        double price;
    } cases[] = {
        {"not a number", "abc", 0},
        {"a number", "12.5", 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Alt+F3 takes its price from the item box and then empties it for the item. Text that is
        // not a number still sets the override, with a price of 0.
        typeText(Form1->eMain, QString::fromLatin1(c.text));
        pressKey(Form1->eMain, VK_F3, ssAlt);
        EXPECT_TRUE(Form1->Context().Sale.PriceOverride);
        EXPECT_DOUBLE_EQ(Form1->Context().Sale.OverridePrice, c.price);
        EXPECT_EQ(Form1->eMain->Text(), QString());
        EXPECT_TRUE(Form1->eMain->Focused());
        // Enter on an empty box adds nothing and keeps the override.
        pressKey(Form1->eMain, VK_RETURN);
        EXPECT_TRUE(Form1->Context().Sale.PriceOverride);
        // This class adds no item called COLA, yet entering it uses up the override. Any entry
        // that is not empty ends it, so a price cannot carry over to a later item.
        enter(Form1->eMain, QStringLiteral("COLA"));
        EXPECT_FALSE(Form1->Context().Sale.PriceOverride);
        EXPECT_DOUBLE_EQ(Form1->Context().Sale.OverridePrice, 0);
        EXPECT_EQ(Form1->eMain->Text(), QString());
        EXPECT_TRUE(Form1->eMain->Focused());
    }
}

TEST_F(SaleEntryTest, AQuantityThatIsNotANumberKeepsTheQuantityBox)
{
    signOn();
    enter(Form1->eQuan, QStringLiteral("x"));
    ASSERT_EQ(fixture.host().shown().size(), 1);
    EXPECT_EQ(fixture.host().shown()[0].text,
              QStringLiteral("You have entered an invalid quantity."));
    EXPECT_TRUE(Form1->eQuan->Focused());
    fixture.host().clearRecord();
    // The refused "x" stays in the box and typing does not replace it, so it is removed before the
    // next quantity is typed.
    Form1->eQuan->setText({});
    enter(Form1->eQuan, QStringLiteral("2"));
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    EXPECT_TRUE(Form1->eMain->Focused());
}

// CLEAR_STAT and ENT_OPER are separate choices, and the four combinations show that neither
// affects the other. The last case has both set but no finished sale, and then nothing may be
// cleared.
TEST_F(SaleEntryTest, TheTimerClearsStationAndOperatorAsTheStationAsks)
{
    const struct
    {
        const char* name;
        const char* clearStat;
        const char* entOper;
        bool saleDone;
        bool stationCleared;
        bool operatorCleared;
    } cases[] = {
        {"both", "Y", "Y", true, true, true},
        {"station only", "Y", "N", true, true, false},
        {"operator only", "N", "Y", true, false, true},
        {"neither", "N", "N", true, false, false},
        {"no sale done", "Y", "Y", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TtbTable& stat = *dm->tbkrcsstat;
        // The row is found before it is edited, since the earlier round left the table wherever
        // its own check had put it.
        ASSERT_TRUE(stat.FindKey({"1"}));
        stat.Edit();
        stat.FieldByName("CLEAR_STAT").setAsString(QString::fromLatin1(c.clearStat));
        stat.FieldByName("ENT_OPER").setAsString(QString::fromLatin1(c.entOper));
        stat.Post();
        Form1->ClearOperator();
        // Undoes the previous round: a case that does not clear the station leaves its box
        // disabled, and a disabled box could not take the focus during `signOn`.
        Form1->eStat->setEnabled(true);
        Form1->eStat->Clear();
        signOn();
        Form1->eStat->setEnabled(false); // as the start of a sale leaves it
        Form1->SaleDone = c.saleDone;
        Form1->Timer2->setEnabled(true);
        // The handler is called directly, so the test does not wait for the interval. It has to
        // switch its own timer off and reset `SaleDone`, whether or not it cleared anything.
        Form1->Timer2->OnTimer();
        EXPECT_FALSE(Form1->Timer2->Enabled());
        EXPECT_FALSE(Form1->SaleDone);
        EXPECT_EQ(Form1->eStat->Text().isEmpty(), c.stationCleared);
        // The box is enabled again only together with clearing it; a station that is kept stays
        // locked as the sale left it.
        EXPECT_EQ(Form1->eStat->Enabled(), c.stationCleared);
        EXPECT_EQ(Form1->Context().OperatorValid(), !c.operatorCleared);
        EXPECT_EQ(Form1->eOper->Text().isEmpty(), c.operatorCleared);
        EXPECT_EQ(echoesPassword(Form1->eOper), c.operatorCleared);
        // A cleared operator loses the level too, so nobody goes on working with the 9 that MGR
        // had.
        EXPECT_EQ(Form1->Context().OperatorLevel(), c.operatorCleared ? 0 : 9);
        if (c.operatorCleared) {
            EXPECT_TRUE(Form1->eOper->Focused());
        }
    }
}

TEST_F(SaleEntryTest, TheDevicesUseTheSettingsAndCodeLists)
{
    Form1->OpenCashDrawer();
    QFile drawer(drawerPath());
    ASSERT_TRUE(drawer.open(QIODevice::ReadOnly));
    // The list 27,112 from the settings arrives as two raw bytes, not as text.
    EXPECT_EQ(drawer.readAll(), QByteArray("\x1b\x70", 2));
    EXPECT_EQ(Form1->Devices->DrawerCodes, QStringList({"27", "112"}));
    // A space after the comma does not matter: "65, 66" still gives the two characters A and B.
    EXPECT_EQ(Form1->ControlCodes(QStringLiteral("65, 66")), QByteArray("AB"));
    // The devices read the one settings value: a change is the one used next.
    tavro::test::changeSettings([](auto& s) { s.PoleDisplayInit.clear(); });
    Form1->PoleDisplay(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(pole(), QByteArray("A                   B"));
}

TEST_F(SaleEntryTest, TheCloseIsRefusedWhileASaleIsStarted)
{
    // A started sale is enough for the refusal, so none is entered through the screen. It is ended
    // again on the last line, before the fixture closes the terminal.
    tavro::test::runSale(1, Form1->Context().StationCode());
    Form1->Close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("TavroPOS Message: There is a sale started.  Complete "
                                         "the transaction and then close.")});
    tavro::test::endSale();
}

TEST_F(SaleEntryTest, ARefusalAnsweredFromTheKeyboardIsShownOnce)
{
    // The operator closes each message with a key; the Enter that confirmed the
    // entry must not validate the emptied box a second time.
    fixture.host()
        .expectForm(
            QStringLiteral("TwMessageOk"), [](TForm& f) { pressKey(&f, VK_SPACE); }, mrOk)
        .withText(QStringLiteral("You have entered an invalid operator."));
    enter(Form1->eOper, QStringLiteral("4321"));
    fixture.host().verify();
    EXPECT_EQ(messages(), QStringList{invalidOperator});
    // Starts the count again, so that the single message expected at the end is the one from the
    // station.
    fixture.host().clearRecord();
    enter(Form1->eOper, QStringLiteral("9999"));
    fixture.host()
        .expectForm(
            QStringLiteral("TwMessageOk"), [](TForm& f) { pressKey(&f, VK_SPACE); }, mrOk)
        .withText(QStringLiteral("The station that you have entered is invalid."));
    enter(Form1->eStat, QStringLiteral("9"));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(SaleEntryTest, ACancelledKeypadLeavesTheOperatorAndStationBoxes)
{
    // The same cancel is used for both keypads. It counts as no entry at all, so neither box may
    // go on to check an empty value and complain about it.
    const auto cancel = [](TForm& f) { clickButton(f, QStringLiteral("bPadCancel")); };
    fixture.host().expectForm(QStringLiteral("TwTouchpad"), cancel);
    Form1->eOper->ButtonClick();
    EXPECT_FALSE(Form1->Context().OperatorValid());
    enter(Form1->eOper, QStringLiteral("9999"));
    fixture.host().expectForm(QStringLiteral("TwTouchpad"), cancel);
    Form1->eStat->ButtonClick();
    fixture.host().verify();
    for (const ShownDialog& d : fixture.host().shown())
        EXPECT_EQ(d.className, QStringLiteral("TwTouchpad")) << "no message after a cancel";
    fixture.host().expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        static_cast<TwTouchpad&>(f).eValue->setText(QStringLiteral("2"));
        clickButton(f, QStringLiteral("bOK"));
    });
    // The keypad's OK runs the full station check and does not merely fill the box: the three
    // copies come from the row of station 2.
    Form1->eStat->ButtonClick();
    EXPECT_EQ(Form1->eStat->Text(), QStringLiteral("2"));
    EXPECT_EQ(Form1->Context().ReceiptCopies(), 3);
}

namespace {

// A plain TEST with its own fixture, because the stored value has to be changed from outside
// between adding the rows and starting the terminal. `SaleEntryTest` has already started it by the
// time a test body runs.
TEST(StationCopies, ACountStoredBeyondItsFieldIsReportedAndOneCopyIsPrinted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "needs the sqlite3 shell to store what another program would";
    TerminalFixture fixture;
    // The nine digits can be stored only where the database does not enforce the column's size, so
    // on a server the test is skipped.
    if (fixture.store().onServer())
        GTEST_SKIP() << "a server's column holds nothing beyond its size";
    fixture.writeIni(QString());
    fixture.addRow("KRCSSTAT", {{"CODE", "S1"}});
    fixture.addRow("KRCSZFIL", {{"STN", "S1"}});
    // Another program stored nine digits in the one-character field.
    QProcess shell;
    // The update has no condition and sets all rows of the table; the only row added here is S1.
    shell.start(QStringLiteral("sqlite3"),
                {fixture.store().databaseFile(),
                 QStringLiteral("UPDATE \"KRCSSTAT\" SET \"NUM_COPIES\"='999999999'")});
    // Waits up to ten seconds. The exit code is checked as well, because a failed update would
    // leave a blank count, which also gives one copy but no report.
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    fixture.startTerminal();
    fixture.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);

    // The bad count does not close the station. The check accepts it, shows one report naming the
    // table and the field, and falls back to a single copy.
    EXPECT_TRUE(Form1->ValidStation(QStringLiteral("S1")));
    ASSERT_EQ(fixture.host().shown().size(), 1);
    const QString report = fixture.host().shown().first().text;
    EXPECT_TRUE(report.contains(QStringLiteral("KRCSSTAT"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("NUM_COPIES"))) << report.toStdString();
    EXPECT_EQ(Form1->Context().ReceiptCopies(), 1);
}

} // namespace
