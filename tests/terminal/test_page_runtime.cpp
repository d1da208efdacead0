// Tests of the page runtime: pages read once onto the sale screen with their new
// names, page windows and their nesting, the button checks and what each kind of
// button does, through the real sale screen on a fresh store.
#include "platform/vcl/component_io.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/tavropanel.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

using saletest::PageSaleTest;

// One button of a test page. Everything after the name has a default, so a case writes just the
// properties it is about, such as {"b", tpQuantity, "7", 3} for a button of level 3 without a
// password.
struct Btn
{
    Btn(const QString& n, TTavroPOSFunction k = tpNone, const QString& v = {}, int l = 0,
        const QString& p = {})
        : name(n)
        , kind(k)
        , value(v)
        , level(l)
        , password(p)
    {}
    QString name;
    TTavroPOSFunction kind;
    QString value;
    int level;
    QString password;
};

// Fixture for the cases below. A case normally calls startMode, writes its pages into pageDir and
// then loads the first one through Form1. Pages on the sale screen are reached with button and
// holder, those in windows with buttonIn.
class PageRuntimeTest : public PageSaleTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines after it edit a station row that must
        // already be in the store.
        PageSaleTest::SetUp();
        // A cash slot on the station, so that tender buttons can pay.
        TtbTable station;
        station.setTableName(QStringLiteral("KRCSSTAT"));
        station.Open();
        // Edit works on the current record, so the cursor is put on the first station row before
        // it.
        station.First();
        station.Edit();
        // Slot 1 gets the code CS, the two letters that the tender buttons below begin their value
        // with, as in CS20.00.
        station.FieldByName(QStringLiteral("TN_CODE1")).setAsString(QStringLiteral("CS"));
        station.FieldByName(QStringLiteral("TN_DESC1")).setAsString(QStringLiteral("Cash"));
        station.Post();
    }
    // Starts the terminal with an operator and a station accepted. The cases use N for pages that
    // replace each other on the sale screen and Y for pages that open in windows. An ASSERT
    // failing in here leaves just this helper, not the test that called it.
    void startMode(const QString& screenMode)
    {
        start(QStringLiteral("[Options]\nScreenmode=%1\n").arg(screenMode));
        // 11 is what gets entered; the accepted operator then stands in eOper as OP1, which the
        // last test relies on.
        ASSERT_TRUE(Form1->ValidOperator(QStringLiteral("11")));
        ASSERT_TRUE(Form1->ValidStation(QStringLiteral("S1")));
        // Whatever start-up showed is dropped, so that a case can expect an exact count of
        // messages, or none, from its own steps.
        fixture.host().clearRecord();
    }
    // Writes a page with the page writer: the outer panel, its surface and buttons.
    void writeTestPage(const QString& file, const QList<Btn>& buttons)
    {
        TPanel outer(nullptr, QStringLiteral("Panel2"));
        outer.resize(400, 300);
        // The surface and its buttons hang below outer, so writing outer stores the whole tree
        // under the names given here. Those are the names the sale screen replaces and a page
        // window keeps.
        auto* surface = new TPanel(&outer, QStringLiteral("TavroPOS_Panel"));
        surface->setAlign(alClient);
        int left = 0;
        for (const Btn& b : buttons) {
            auto* button = new TTavroButton(surface, b.name);
            button->setCaption(b.name);
            button->SetTavroPOSFunction(b.kind);
            button->TavroPOSFunctionValue = b.value;
            button->TavroPOSSecurityLevel = b.level;
            button->TavroPOSPassword = b.password;
            // Buttons are 60 wide and start 64 apart, at 0, 64, 128 and so on, so they do not
            // overlap. Five of them end at 316, inside the 400 of the outer panel.
            button->setBounds(left, 0, 60, 40);
            left += 64;
        }
        writePage(QDir(pageDir).filePath(file), outer);
    }
    // Searches the sale screen by the new name and gives null when no such button is there. The
    // new name exists only once the page has been loaded.
    static TTavroButton* button(const QString& name)
    {
        return Form1->findChild<TTavroButton*>(name);
    }
    // Searches a page window, where buttons still have the names from the file, such as cola or
    // hold. A name that is not found is reported as a test failure together with the name.
    static TTavroButton* buttonIn(const TForm& form, const QString& name)
    {
        auto* b = form.findChild<TTavroButton*>(name);
        EXPECT_TRUE(b) << name.toStdString();
        return b;
    }
    // The panel that holds a page on the sale screen. Pages are numbered from 1 in the order they
    // were first read, and a page that could not be read uses up no number.
    static TPanel* holder(int n)
    {
        return Form1->findChild<TPanel*>(QStringLiteral("vpanel%1").arg(n));
    }
    // Lists the stored body rows of one type. T rows give just the amount, as in "0.5", while
    // other types give item, quantity and amount, as in "COLA 2 2.5". Rows are not filtered by
    // transaction, so counts run on across sales.
    QStringList saleLines(const QString& type)
    {
        QStringList out;
        TtbTable body;
        body.setTableName(QStringLiteral("KRCSBODY"));
        // Orders the rows by transaction and then by reference, which makes the positions in the
        // returned list predictable.
        body.setIndexFieldNames(QStringLiteral("BD_TRAN;BD_REF"));
        body.Open();
        for (body.First(); !body.Eof(); body.Next()) {
            // The amounts are compared as the field's own text, which has no trailing zeros: 2.50
            // comes out as 2.5.
            if (body.FieldByName(QStringLiteral("BD_TYPE")).AsString() == type)
                out << (type == QLatin1String("T")
                            ? body.FieldByName(QStringLiteral("BD_EXT")).AsString()
                            : body.FieldByName(QStringLiteral("BD_ITEM")).AsString().trimmed() + " "
                                  + body.FieldByName(QStringLiteral("BD_QUAN")).AsString() + " "
                                  + body.FieldByName(QStringLiteral("BD_EXT")).AsString());
        }
        return out;
    }

};

TEST_F(PageRuntimeTest, PagesOnTheSaleScreenAreRenamedAndReadOnce)
{
    startMode(QStringLiteral("N"));
    writeTestPage(QStringLiteral("one.tpp"),
                  {{QStringLiteral("Button1")}, {QStringLiteral("Button2")}});
    writeTestPage(QStringLiteral("two.tpp"), {{QStringLiteral("Button1")}});

    Form1->LoadPanel(QStringLiteral("one.tpp"));
    Form1->LoadPanel(QStringLiteral("two.tpp"));
    ASSERT_TRUE(holder(1));
    ASSERT_TRUE(holder(2));
    // A new page hides the one before, whatever its surface covers.
    EXPECT_FALSE(holder(1)->Visible());
    EXPECT_TRUE(holder(2)->Visible());
    EXPECT_TRUE(Form1->findChild<QWidget*>(QStringLiteral("vpanel1_panel")));
    EXPECT_TRUE(Form1->findChild<QWidget*>(QStringLiteral("vpanel2_panel")));
    // The component number starts again at 0 on each page, so both pages can hold a stored Button1
    // without a clash of names.
    for (const char* name : {"vpanel1_comp_0", "vpanel1_comp_1", "vpanel2_comp_0"})
        EXPECT_TRUE(button(QString::fromLatin1(name))) << name;
    // Captions are the stored ones, not the new names.
    EXPECT_EQ(button(QStringLiteral("vpanel1_comp_1"))->Caption(), QStringLiteral("Button2"));
    // The stored name of the surface must be gone after renaming, because every page file written
    // here uses the same one.
    EXPECT_FALSE(Form1->findChild<QWidget*>(QStringLiteral("TavroPOS_Panel")));

    // A changed file is not read again; bringing a page back renames nothing.
    QFile::remove(QDir(pageDir).filePath(QStringLiteral("one.tpp")));
    Form1->LoadPanel(QStringLiteral("one.tpp"));
    EXPECT_TRUE(holder(1)->Visible());
    EXPECT_FALSE(holder(2)->Visible());
    EXPECT_EQ(Form1->LoadedPanels->Count(), 2);
    EXPECT_TRUE(fixture.host().messageTexts().isEmpty());

    // Another letter case finds the same page.
    Form1->LoadPanel(QStringLiteral("TWO.TPP"));
    EXPECT_FALSE(holder(1)->Visible());
    EXPECT_TRUE(holder(2)->Visible());
    EXPECT_EQ(Form1->LoadedPanels->Count(), 2);
}

TEST_F(PageRuntimeTest, TheStartPageIsFoundWhateverItsCase)
{
    // The start page is read while the sale screen is made.
    writeTestPage(QStringLiteral("DEFAULT.TPP"), {{QStringLiteral("bCola"), tpInventory, "COLA"}});
    startMode(QStringLiteral("N"));
    ASSERT_EQ(Form1->LoadedPanels->Count(), 1);
    // The list holds the name the terminal asked for, in lower case, and not the spelling of the
    // file on disk.
    EXPECT_EQ(Form1->LoadedPanels->Strings(0), QStringLiteral("default.tpp"));
    EXPECT_TRUE(button(QStringLiteral("vpanel1_comp_0")));
}

TEST_F(PageRuntimeTest, ABadPageIsRefusedWithItsNameAndTheTerminalGoesOn)
{
    QFile bad(QStringLiteral("default.tpp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The bytes open with TPF0, the signature of a Delphi binary component stream, but plain text
    // follows where the component data should be.
    bad.write("TPF0 this is no page");
    bad.close();
    startMode(QStringLiteral("N"));
    // Start-up went on: the settings were read after the page step.
    EXPECT_EQ(Form1->Settings().ScreenMode, QStringLiteral("N"));
    // The refused start page is not entered in the list, so home.tpp below becomes page 1.
    EXPECT_EQ(Form1->LoadedPanels->Count(), 0);

    writeTestPage(QStringLiteral("good.tpp"), {{QStringLiteral("b")}});
    writeTestPage(QStringLiteral("home.tpp"), {{QStringLiteral("toBad"), tpPage, "missing.tpp"},
                                               {QStringLiteral("toGood"), tpPage, "good.tpp"}});
    Form1->LoadPanel(QStringLiteral("home.tpp"));
    // The first button names a page that was never written, so this press has to fail while
    // home.tpp is showing.
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    const QStringList texts = fixture.host().messageTexts();
    // Stops the test here if the count is wrong, since first() below needs a list that is not
    // empty.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("missing.tpp")))
        << texts.first().toStdString();
    // Nothing half-built: the page shown before stays, and the next page still reads.
    EXPECT_EQ(Form1->LoadedPanels->Count(), 1);
    EXPECT_TRUE(holder(1)->Visible());
    button(QStringLiteral("vpanel1_comp_1"))->Click();
    EXPECT_EQ(Form1->CurrentPage, QStringLiteral("good.tpp"));
    // good.tpp is page 2: the failed attempt in between took no number.
    EXPECT_TRUE(holder(2));
}

// The button needs level 3. Level 2 is refused, 3 itself is enough and 9 is more than enough. With
// no operator accepted the press is refused as well.
TEST_F(PageRuntimeTest, ButtonLevelsAreCheckedAgainstTheAcceptedOperator)
{
    startMode(QStringLiteral("N"));
    writeTestPage(QStringLiteral("p.tpp"), {{QStringLiteral("b"), tpQuantity, "7", 3}});
    Form1->LoadPanel(QStringLiteral("p.tpp"));
    struct Case
    {
        bool valid;
        int level;
        // True when the press is expected to put 7 into the quantity box.
        bool acts;
    } cases[] = {{true, 2, false}, {true, 3, true}, {true, 9, true}, {false, 9, false}};
    // The last case follows one accepted at level 9, so it also shows that clearing the operator
    // takes that level away again. Its own level is used just for the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.valid)
            tavro::test::acceptOperator("OP1", c.level);
        else
            Form1->Context().clearOperator();
        // Put back to 1 each time; otherwise the 7 left by an earlier case would look like a press
        // that worked.
        Form1->eQuan->setText(QStringLiteral("1"));
        fixture.host().clearRecord();
        button(QStringLiteral("vpanel1_comp_0"))->Click();
        EXPECT_EQ(Form1->eQuan->Text(), c.acts ? QStringLiteral("7") : QStringLiteral("1"));
        // The whole transcript is compared: a press that acts shows nothing at all, and a refused
        // one shows exactly this message.
        EXPECT_EQ(fixture.host().transcript(),
                  c.acts ? QStringList()
                         : QStringList{QStringLiteral(
                             "Security: Your security level is too low for this option.")});
    }
}

TEST_F(PageRuntimeTest, APasswordButtonActsOnlyOnTheRightPassword)
{
    startMode(QStringLiteral("N"));
    writeTestPage(QStringLiteral("p.tpp"), {{QStringLiteral("b"), tpQuantity, "4", 0, "PW"}});
    Form1->LoadPanel(QStringLiteral("p.tpp"));
    Form1->eQuan->setText(QStringLiteral("1"));
    // The form is expected before the press because the password dialog opens and is answered
    // inside Click. Answering No must leave the quantity at 1.
    fixture.host()
        .expectForm(QStringLiteral("TwPassword"),
                    [](TForm& f) { tavro::test::clickButton(f, QStringLiteral("bNo")); })
        .withText(QStringLiteral("Enter button password."));
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("1"));
    // The second time the right password is entered and confirmed, and the quantity becomes 4.
    fixture.host().expectForm(QStringLiteral("TwPassword"), [](TForm& f) {
        tavro::test::setText(f, QStringLiteral("ePass"), QStringLiteral("PW"));
        tavro::test::clickButton(f, QStringLiteral("bYes"));
    });
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("4"));
    fixture.host().verify();
}

// Five buttons are pressed in turn within one sale. The order counts: the quantity button has to
// come before the plain item button that uses its 2.
TEST_F(PageRuntimeTest, SaleScreenButtonsSellCommentTenderAndSetTheQuantity)
{
    startMode(QStringLiteral("N"));
    // The number after the bar is in cents, and the quantity is worked out from it. At a unit
    // price of 1.25, 250 gives 2.50 / 1.25 = 2, although eQuan holds 1 at that press.
    writeTestPage(QStringLiteral("p.tpp"), {{QStringLiteral("cola"), tpInventory, "COLA|250"},
                                            {QStringLiteral("qty"), tpQuantity, "2"},
                                            {QStringLiteral("plain"), tpInventory, "COLA"},
                                            {QStringLiteral("note"), tpComment, "Thanks"},
                                            {QStringLiteral("cash20"), tpTendering, "CS20.00"}});
    Form1->LoadPanel(QStringLiteral("p.tpp"));
    Form1->eQuan->setText(QStringLiteral("1"));
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    button(QStringLiteral("vpanel1_comp_1"))->Click();
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("2"));
    button(QStringLiteral("vpanel1_comp_2"))->Click();
    button(QStringLiteral("vpanel1_comp_3"))->Click();
    // "COLA|250" is the line's amount 2.50 whatever eQuan holds; the plain
    // button sells the quantity in eQuan (its price is the price lookup's).
    const QStringList items = saleLines("I");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), QStringLiteral("COLA 2 2.5"));
    EXPECT_TRUE(items.at(1).startsWith(QStringLiteral("COLA 2 "))) << items.at(1).toStdString();
    EXPECT_TRUE(receipt().contains(QStringLiteral("Thanks")));
    // The transaction number is taken before the tender press, so the lookup below does not depend
    // on where the header table stands after the payment.
    const double tran = dm->tbkrcshead->FieldByName(QStringLiteral("HD_TRAN")).AsFloat();
    button(QStringLiteral("vpanel1_comp_4"))->Click();
    TtbTable body;
    body.setTableName(QStringLiteral("KRCSBODY"));
    body.setIndexFieldNames(QStringLiteral("BD_TRAN;BD_REF"));
    body.Open();
    // The key values follow the index fields, so this 20.0 is the line's reference BD_REF. The
    // 20.0 checked further down is the amount from CS20.00.
    ASSERT_TRUE(body.FindKey({tran, 20.0}));
    EXPECT_EQ(body.FieldByName(QStringLiteral("BD_TYPE")).AsString(), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(body.FieldByName(QStringLiteral("BD_EXT")).AsFloat(), 20.0);
}

// The value CS names the tender but gives no amount, so the press opens the touchpad for it.
TEST_F(PageRuntimeTest, ATenderButtonWithoutAnAmountAsksForIt)
{
    startMode(QStringLiteral("N"));
    writeTestPage(QStringLiteral("p.tpp"), {{QStringLiteral("cola"), tpInventory, "COLA"},
                                            {QStringLiteral("cash"), tpTendering, "CS"}});
    Form1->LoadPanel(QStringLiteral("p.tpp"));
    Form1->eQuan->setText(QStringLiteral("1"));
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    // Drops what selling the cola may have recorded, so that the record from here on belongs to
    // the tender.
    fixture.host().clearRecord();
    fixture.host().expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        tavro::test::setText(f, QStringLiteral("eValue"), QStringLiteral("0.50"));
        tavro::test::clickButton(f, QStringLiteral("bOK"));
    });
    button(QStringLiteral("vpanel1_comp_1"))->Click();
    fixture.host().verify();
    EXPECT_EQ(saleLines("T"), QStringList{QStringLiteral("0.5")});
    // 0.50 does not cover the cola, so the payment is stored and the sale stays open for the rest.
    EXPECT_TRUE(Form1->Context().SaleStarted());
}

// Both rounds open the same window with a limit of three picks. In the first the third pick closes
// it; in the second Hold is pressed beforehand and the window stays open even after a fourth pick.
TEST_F(PageRuntimeTest, AChoiceLimitClosesTheWindowOnTheLastPickUnlessHeld)
{
    startMode(QStringLiteral("Y"));
    writeTestPage(QStringLiteral("choice.tpp"), {{QStringLiteral("cola"), tpInventory, "COLA|100"},
                                                 {QStringLiteral("hold"), tpNone, "Hold"}});
    writeTestPage(QStringLiteral("home.tpp"), {{QStringLiteral("open"), tpPage, "choice.tpp"}});
    Form1->LoadPanel(QStringLiteral("home.tpp"));
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        // Limit and count live on the sale screen and not in the window, so both are set again
        // before each round.
        Form1->ChoiceLimit = 3;
        Form1->ChoiceCount = 0;
        fixture.host().expectForm(
            QStringLiteral("TwTavroPanel"),
            [held](TForm& f) {
                auto& window = static_cast<TwTavroPanel&>(f);
                EXPECT_EQ(window.Caption(), QStringLiteral("Tavro Panel"));
                EXPECT_EQ(window.CurPage, QStringLiteral("choice.tpp"));
                if (held)
                    buttonIn(f, QStringLiteral("hold"))->Click();
                // The result is checked before each pick, so closing too early is reported with
                // the number of the pick.
                for (int pick = 1; pick <= 3; ++pick) {
                    EXPECT_EQ(f.ModalResult(), mrNone) << "closed before pick " << pick;
                    buttonIn(f, QStringLiteral("cola"))->Click();
                }
                EXPECT_EQ(f.ModalResult() != mrNone, !held);
                if (held) {
                    buttonIn(f, QStringLiteral("cola"))->Click();
                    EXPECT_EQ(f.ModalResult(), mrNone);
                }
            },
            held ? mrCancel : mrNone);
        button(QStringLiteral("vpanel1_comp_0"))->Click();
        fixture.host().verify();
    }
    // Three picks in the first round and four in the held one make seven lines.
    EXPECT_EQ(saleLines("I").size(), 7);
    // 100 cents at the unit price of 1.25 is a quantity of 1.00 / 1.25 = 0.8.
    EXPECT_EQ(saleLines("I").first(), QStringLiteral("COLA 0.8 1"));
}

TEST_F(PageRuntimeTest, BackAndCloseUnwindNestedWindows)
{
    startMode(QStringLiteral("Y"));
    writeTestPage(QStringLiteral("a.tpp"), {{QStringLiteral("toB"), tpPage, "b.tpp"},
                                            {QStringLiteral("fn"), tpFunction, "ZZ"}});
    // The words Back and CLOSE stand where a page name would. The next test writes back in lower
    // case, so the spelling may vary in case.
    writeTestPage(QStringLiteral("b.tpp"), {{QStringLiteral("back"), tpPage, "Back"},
                                            {QStringLiteral("close"), tpPage, "CLOSE"}});
    writeTestPage(QStringLiteral("home.tpp"), {{QStringLiteral("open"), tpPage, "a.tpp"}});
    Form1->LoadPanel(QStringLiteral("home.tpp"));

    // A QPointer turns null when its object is destroyed, so the list can still be examined after
    // the windows are gone.
    QList<QPointer<TwTavroPanel>> windows;
    auto record = [&windows](TForm& f) {
        windows << QPointer<TwTavroPanel>(&static_cast<TwTavroPanel&>(f));
    };
    auto& host = fixture.host();
    // a -> b -> back (a again) -> b -> close: every window closes.
    host.expectForm(QStringLiteral("TwTavroPanel"), [&](TForm& f) {
        record(f);
        buttonIn(f, QStringLiteral("fn"))->Click();
        EXPECT_EQ(f.ModalResult(), mrNone); // a function leaves the window open
        buttonIn(f, QStringLiteral("toB"))->Click();
    });
    host.expectForm(QStringLiteral("TwTavroPanel"), [&](TForm& f) {
        record(f);
        auto& w = static_cast<TwTavroPanel&>(f);
        EXPECT_EQ(w.CurPage, QStringLiteral("b.tpp"));
        EXPECT_EQ(w.PrevPage, QStringLiteral("a.tpp"));
        buttonIn(f, QStringLiteral("back"))->Click();
    });
    // Back opens a window of its own on a.tpp instead of uncovering the first one. CurPage and
    // PrevPage have therefore swapped places compared with the second window.
    host.expectForm(QStringLiteral("TwTavroPanel"), [&](TForm& f) {
        record(f);
        auto& w = static_cast<TwTavroPanel&>(f);
        EXPECT_EQ(w.CurPage, QStringLiteral("a.tpp"));
        EXPECT_EQ(w.PrevPage, QStringLiteral("b.tpp"));
        EXPECT_TRUE(buttonIn(f, QStringLiteral("toB")));
        buttonIn(f, QStringLiteral("toB"))->Click();
    });
    // Close is pressed in the fourth window alone, yet the whole chain has to end for the Click on
    // the sale screen to return.
    host.expectForm(QStringLiteral("TwTavroPanel"), [&](TForm& f) {
        record(f);
        buttonIn(f, QStringLiteral("close"))->Click();
    });
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    host.verify();
    // The count must hold before the entries 0 and 1 are used below.
    ASSERT_EQ(windows.size(), 4);
    // The windows free themselves, innermost inside its opener.
    EXPECT_EQ(windows.at(1)->parent(), windows.at(0).data());
    // Qt holds back deferred deletes until control returns to an event loop. A test has none
    // running, so they are delivered here by hand, after the parent check that still needs the
    // windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& w : windows)
        EXPECT_TRUE(w.isNull());
}

// The first window has no page before it, so back simply closes it, and nothing is reported.
TEST_F(PageRuntimeTest, BackInTheFirstWindowReturnsToTheSaleScreen)
{
    startMode(QStringLiteral("Y"));
    writeTestPage(QStringLiteral("a.tpp"), {{QStringLiteral("back"), tpPage, "back"}});
    writeTestPage(QStringLiteral("home.tpp"), {{QStringLiteral("open"), tpPage, "a.tpp"}});
    Form1->LoadPanel(QStringLiteral("home.tpp"));
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"),
                              [](TForm& f) { buttonIn(f, QStringLiteral("back"))->Click(); });
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    fixture.host().verify();
    EXPECT_TRUE(fixture.host().messageTexts().isEmpty());
}

TEST_F(PageRuntimeTest, AWindowWhosePageCannotBeReadIsNotShown)
{
    startMode(QStringLiteral("Y"));
    writeTestPage(QStringLiteral("home.tpp"), {{QStringLiteral("open"), tpPage, "gone.tpp"}});
    Form1->LoadPanel(QStringLiteral("home.tpp"));
    // No form is expected here: the press must end in a message without any window being shown.
    button(QStringLiteral("vpanel1_comp_0"))->Click();
    const QStringList texts = fixture.host().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("gone.tpp")));
    EXPECT_TRUE(Form1->findChildren<TwTavroPanel*>().isEmpty());
}

TEST_F(PageRuntimeTest, DesignModeIsOnlyForTheHighestFunctionLevel)
{
    // Two functions with levels 9 and 5 are in the menu. An operator of level 5 reaches the lower
    // one and is still refused design mode; level 9 gets it.
    fixture.addRow("KRMNMENU", {{"FUNC", "ZT"}, {"SEC", 9}});
    fixture.addRow("KRMNMENU", {{"FUNC", "NS"}, {"SEC", 5}});
    startMode(QStringLiteral("N"));
    // The designer must not list the password of a button among the properties it shows.
    EXPECT_TRUE(
        Form1->DreamDesigner1->HiddenProperties().contains(QStringLiteral("TavroPOSPassword")));
    struct Case
    {
        bool valid;
        int level;
        bool designs;
    } cases[] = {{true, 5, false}, {false, 9, false}, {true, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.valid)
            tavro::test::acceptOperator("OP1", c.level);
        else
            Form1->Context().clearOperator();
        fixture.host().clearRecord();
        Form1->ToggleDesignMode();
        EXPECT_EQ(Form1->DreamDesigner1->Active(), c.designs);
        // The two outcomes exclude each other: design mode comes on silently, and a refusal leaves
        // something in the transcript.
        EXPECT_EQ(fixture.host().transcript().isEmpty(), c.designs);
        // Switches design mode off again, so the next case starts from the same state.
        if (Form1->DreamDesigner1->Active())
            Form1->ToggleDesignMode();
        EXPECT_FALSE(Form1->DreamDesigner1->Active());
    }
}

} // namespace

namespace {

// A press on a page button as the touch screen gives it: mouse down and up. A
// page button takes no keyboard focus, so the press cannot take it from the
// item box.
void touch(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    const QPointF at(5, 5);
    // The press lists the left button as held down, while the release below lists none, since Qt
    // reports the buttons still down after the event.
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    // Lets posted events run, so that a test sees the state after the press has fully taken
    // effect.
    QCoreApplication::processEvents();
}

TEST_F(PageRuntimeTest, AfterEveryPageButtonAScannedItemRings)
{
    startMode(QStringLiteral("N"));
    writeTestPage(QStringLiteral("p.tpp"), {{QStringLiteral("more"), tpPage, "q.tpp"},
                                            {QStringLiteral("qty"), tpQuantity, "2"},
                                            {QStringLiteral("cash"), tpTendering, "CS50.00"}});
    writeTestPage(QStringLiteral("q.tpp"), {{QStringLiteral("back"), tpPage, "p.tpp"}});
    // p.tpp is read first and is page 1. q.tpp becomes page 2 when the more button is touched.
    Form1->LoadPanel(QStringLiteral("p.tpp"));
    Form1->show();
    // Qt reports a focus widget only for an active window, so the screen is shown and activated
    // before the item box gets the focus.
    QApplication::setActiveWindow(Form1);
    Form1->eMain->SetFocus();
    QCoreApplication::processEvents();

    int rung = 0;
    // The scan goes to whatever has the focus, not to a named box. Had the button taken the focus,
    // the item would not ring and the count would fall behind.
    auto expectOneMoreLine = [&](const char* after) {
        SCOPED_TRACE(after);
        tavro::test::scanIntoFocus(QStringLiteral("COLA"));
        // The count goes on after the sale is paid, since saleLines also returns the lines of the
        // finished sale.
        ++rung;
        EXPECT_EQ(saleLines("I").size(), rung);
        EXPECT_EQ(QApplication::focusWidget(), Form1->eMain->lineEdit());
    };
    expectOneMoreLine("nothing");
    touch(button(QStringLiteral("vpanel1_comp_1"))); // Quantity 2
    expectOneMoreLine("a quantity button");
    touch(button(QStringLiteral("vpanel1_comp_0"))); // the next page
    expectOneMoreLine("a page change");
    touch(button(QStringLiteral("vpanel2_comp_0"))); // back
    expectOneMoreLine("a page change back");
    touch(button(QStringLiteral("vpanel1_comp_2"))); // Cash $50.00 pays the sale
    EXPECT_FALSE(Form1->Context().SaleStarted());
    expectOneMoreLine("a sale paid by a page button");
    EXPECT_TRUE(Form1->Context().SaleStarted());
}

TEST_F(PageRuntimeTest, KeysTypedIntoTheAcceptedOperatorsBoxGoToTheItemBox)
{
    startMode(QStringLiteral("N"));
    Form1->show();
    QApplication::setActiveWindow(Form1);
    // The focus is put on the operator box on purpose. The scan must still ring the cola and leave
    // OP1 as it was.
    Form1->eOper->SetFocus();
    QCoreApplication::processEvents();
    tavro::test::scanIntoFocus(QStringLiteral("COLA"));
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("OP1"));
    EXPECT_EQ(saleLines("I").size(), 1);
}

} // namespace
