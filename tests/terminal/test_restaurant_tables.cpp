// Tests of the restaurant tables through the real plan form on a fresh store with
// the scripted modal host: the plan's colours and shapes, a free table starting
// a seated sale, a taken table bringing its sale back, a stale or closed
// occupation, a plan closed without a pick, the plan editor, and several
// terminal processes seating sales at one table at once.
#include "terminal/dialogs/krremtab_form.h"

#include "platform/db/tbtransaction.h"
#include "platform/vcl/button.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/sale/restaurant_tables.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/sale_fixture.h"

#include <functional>
#include <string>

using namespace saletest;
using tavro::test::clickButton;

namespace {

constexpr char workerVariable[] = "TAVRO_TABLE_WORKER";

// "seat:TRAN": on "go" from stdin, seats sale TRAN at table T1 and says
// "seated" or "taken".
int runWorker(const std::string& mode)
{
    const double tran = std::stod(mode.substr(5));
    tavro::test::say("ready");
    if (!tavro::test::heard("go"))
        return 2;
    tavro::test::say(tavro::terminal::seatSale(tran, QStringLiteral("T1")) ? "seated" : "taken");
    return 0;
}

[[maybe_unused]] const bool workerDone
    = tavro::test::runAsGuardedWorkerWhenAsked(workerVariable, runWorker);

class RestaurantTablesTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        table("T1", "R", 4, 10, 20);
        table("T2", "C", 2, 10, 200);
        table("T3", "X", 6, 200, 20);
    }
    void table(const QString& code, const QString& type, int seats, int top, int left)
    {
        fixture.addRow("KRRETABL", {{"CODE", code},
                                    {"TYPE", type},
                                    {"NUM_SEATS", seats},
                                    {"TOP", top},
                                    {"LEFT", left},
                                    {"WIDTH", 120},
                                    {"HEIGHT", 90}});
    }
    void seated(const QString& code, double tran, const QString& type = "O", double balance = 0)
    {
        if (!type.isEmpty())
            fixture.addRow("KRCSHEAD", {{"HD_TRAN", tran},
                                        {"HD_TYPE", type},
                                        {"HD_STAT", "S1"},
                                        {"HD_BAL", balance},
                                        {"HD_CODE", "CASH"}});
        fixture.addRow("KRCSTABL", {{"TBL_CODE", code}, {"TBL_TRAN", tran}});
    }
    void startWithTables() { start("[Options]\nTables=1\n"); }

    static TfcShapeBtn* shape(TForm& form, const QString& code)
    {
        for (TfcShapeBtn* b : form.findChildren<TfcShapeBtn*>()) {
            if (b->Hint() == code && b->isVisibleTo(&form))
                return b;
        }
        return nullptr;
    }
    // Shows the plan and clicks the table `code`.
    void pick(const QString& code)
    {
        fixture.host().expectForm("TKRREMTAB", [code](TForm& form) {
            TfcShapeBtn* b = shape(form, code);
            ASSERT_NE(b, nullptr) << code.toStdString();
            b->Click();
        });
        Form1->AssignTable();
        fixture.host().verify();
    }
    QStringList occupations()
    {
        TtbTable t;
        t.setTableName("KRCSTABL");
        t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << t.FieldByName("TBL_CODE").AsString() + "|"
                        + t.FieldByName("TBL_TRAN").AsString();
        return rows;
    }
};

// Sets the type of stored sale `tran`, as another terminal closing or reopening it.
void setSaleType(double tran, const char* type)
{
    TtbTable head;
    head.setTableName("KRCSHEAD");
    head.setIndexFieldNames("HD_TRAN");
    head.Open();
    ASSERT_TRUE(head.FindKey({tran}));
    head.Edit();
    head.FieldByName("HD_TYPE").setAsString(type);
    head.Post();
}

TEST_F(RestaurantTablesTest, ThePlanShowsEachTableFreeOrTaken)
{
    seated("T2", 900);
    seated("T3", 901, "I"); // its sale was closed: the table is free again
    startWithTables();
    fixture.host().expectForm("TKRREMTAB", [](TForm& form) {
        EXPECT_EQ(form.Caption(), "Tables");
        EXPECT_FALSE(form.FindComponent<TPanel>("Panel1")->Visible());
        const struct
        {
            const char* code;
            TfcButtonShape shape;
            const char* caption;
            QColor colour;
        } expected[] = {{"T1", bsRect, "4", QColor(0, 128, 0)},
                        {"T2", bsEllipse, "2", QColor(255, 0, 0)},
                        {"T3", bsDiamond, "6", QColor(0, 128, 0)}};
        for (const auto& e : expected) {
            SCOPED_TRACE(e.code);
            TfcShapeBtn* b = shape(form, e.code);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Shape(), e.shape);
            EXPECT_EQ(b->Caption(), e.caption);
            EXPECT_EQ(b->palette().color(b->backgroundRole()), e.colour);
            EXPECT_EQ(b->font().pointSize(), 14);
        }
        EXPECT_EQ(shape(form, "T2")->geometry(), QRect(200, 10, 120, 90));
        // Escape closes the plan without a pick.
        tavro::test::pressKey(form.focusWidget() ? form.focusWidget() : &form, VK_ESCAPE);
        EXPECT_EQ(form.ModalResult(), mrCancel);
    });
    Form1->AssignTable();
    fixture.host().verify();
    EXPECT_EQ(occupations(), QStringList({"T2|900"}));
    // Closed without a pick: nothing starts.
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_EQ(rowCount("KRCSHEAD"), 2);
}

TEST_F(RestaurantTablesTest, AFreeTableStartsASaleSeatedThere)
{
    startWithTables();
    pick("T1");
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(Form1->Context().Tran(), 1000);
    EXPECT_EQ(header(1000).value("HD_CODE").toString(), "CASH");
    EXPECT_EQ(occupations(), QStringList({"T1|1000"}));
    EXPECT_FALSE(Form1->Context().Sale.TableAssigned);

    // With a sale running a free table seats nothing more.
    pick("T3");
    EXPECT_EQ(Form1->Context().Tran(), 1000);
    EXPECT_EQ(occupations(), QStringList({"T1|1000"}));
    EXPECT_EQ(rowCount("KRCSHEAD"), 1);

    // And the next plan shows T1 taken.
    fixture.host().expectForm(
        "TKRREMTAB",
        [](TForm& form) {
            EXPECT_EQ(shape(form, "T1")->palette().color(shape(form, "T1")->backgroundRole()),
                      QColor(255, 0, 0));
        },
        mrCancel);
    Form1->AssignTable();
    fixture.host().verify();
}

TEST_F(RestaurantTablesTest, ATakenTableBringsItsSaleBack)
{
    seated("T2", 900, "O", 12.5);
    startWithTables();
    pick("T2");
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(Form1->Context().Tran(), 900);
    EXPECT_EQ(Form1->lTitle->Caption(), "Balance");
    EXPECT_EQ(Form1->lTitle->FontColor(), QColor(Qt::red));
    EXPECT_EQ(Form1->lBalance->Caption().trimmed(), "$12.50");
    EXPECT_TRUE(Form1->gbSale->isVisibleTo(Form1));
    const QStringList lines = receipt();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"", "Balance      $12.50", ""}));
    EXPECT_EQ(occupations(), QStringList({"T2|900"}));
    tavro::test::endSale();
}

TEST_F(RestaurantTablesTest, ATableTakesOverTheScreenAndItsSaleRunsAtThisStation)
{
    // T2's sale was started at station S2 and holds two colas.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 900},
                                {"HD_TYPE", "O"},
                                {"HD_STAT", "S2"},
                                {"HD_CODE", "CASH"},
                                {"HD_DATE", QDate(2024, 3, 15)},
                                {"HD_SBTL", 2.5},
                                {"HD_TOTAL", 2.5},
                                {"HD_BAL", 2.5}});
    fixture.addRow("KRCSBODY", {{"BD_TRAN", 900},
                                {"BD_REF", 5},
                                {"BD_TYPE", "I"},
                                {"BD_ITEM", "COLA"},
                                {"BD_DESC", "Cola 12oz"},
                                {"BD_QUAN", 2},
                                {"BD_PRICE", 1.25},
                                {"BD_EXT", 2.5},
                                {"BD_TXBL", "N"}});
    fixture.addRow("KRCSTABL", {{"TBL_CODE", "T2"}, {"TBL_TRAN", 900}});
    startWithTables();
    pick("T1");
    ASSERT_EQ(Form1->Context().Tran(), 1000);
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);

    // T2's sale replaces the running one on the screen, rebuilt from its lines.
    pick("T2");
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(Form1->Context().Tran(), 900);
    const QStringList lines = receipt();
    EXPECT_EQ(lines.filter("Cola 12oz"), QStringList({"Cola 12oz"}));
    EXPECT_EQ(lines.filter("Trans 900").size(), 1);
    EXPECT_TRUE(lines.filter("1000").isEmpty());
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"", "Balance       $2.50", ""}));
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 1 Units: 2");
    EXPECT_EQ(header(900).value("HD_STAT").toString().trimmed(), "S1");
    // The sale that left the screen stays stored at its table.
    EXPECT_EQ(header(1000).value("HD_TYPE").toString(), "O");
    EXPECT_EQ(line(1000, 5).value("BD_ITEM").toString().trimmed(), "COLA");

    // Paid here: its tender goes to this station and the table is free.
    Form1->Tender("CS", "2.50");
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(900).value("HD_TYPE").toString(), "I");
    EXPECT_EQ(occupations(), QStringList({"T1|1000"}));

    // T1 brings the first sale back with its line.
    pick("T1");
    EXPECT_EQ(Form1->Context().Tran(), 1000);
    EXPECT_EQ(receipt().filter("Cola 12oz"), QStringList({"Cola 12oz"}));
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 1 Units: 1");
    tavro::test::endSale();
}

TEST_F(RestaurantTablesTest, AStaleOccupationIsToldAndRemoved)
{
    seated("T2", 777, QString()); // no such transaction
    startWithTables();
    messages();
    pick("T2");
    EXPECT_EQ(messages().filter("Error"),
              QStringList({"Error finding transaction: There transaction was not found."}));
    EXPECT_TRUE(occupations().isEmpty());
    EXPECT_FALSE(Form1->Context().SaleStarted());
    // Free now: the next click seats a new sale.
    pick("T2");
    EXPECT_EQ(occupations(), QStringList({"T2|1000"}));
}

TEST_F(RestaurantTablesTest, ASaleClosedWhileThePlanIsOpenIsNotBroughtBack)
{
    seated("T2", 900, "O");
    startWithTables();
    const struct
    {
        const char* name;
        int answer;
        QStringList afterwards;
    } cases[] = {{"no new sale", mrNo, {}}, {"a new sale", mrYes, {"T2|1000"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.host().expectForm("TKRREMTAB", [](TForm& form) {
            // Another terminal closes the sale before the click.
            ASSERT_NO_FATAL_FAILURE(setSaleType(900, "I"));
            shape(form, "T2")->Click();
        });
        fixture.host().expectForm("TwMessageYesNo", c.answer);
        Form1->AssignTable();
        fixture.host().verify();
        EXPECT_EQ(occupations(), c.afterwards);
        EXPECT_EQ(Form1->Context().SaleStarted(), c.answer == mrYes);
        EXPECT_NE(Form1->Context().SaleStarted() ? Form1->Context().Tran() : 0, 900);
        // Set up the occupation again for the next case.
        fixture.addRow("KRCSTABL", {{"TBL_CODE", "T2"}, {"TBL_TRAN", 900}});
        ASSERT_NO_FATAL_FAILURE(setSaleType(900, "O"));
    }
    tavro::test::endSale();
}

TEST_F(RestaurantTablesTest, AClosedTablesSaleClickedDuringASaleIsOnlyTold)
{
    seated("T2", 900, "I"); // closed after the plan was drawn
    startWithTables();
    pick("T1");
    ASSERT_EQ(Form1->Context().Tran(), 1000);
    messages();
    // Drawing the plan for T1 freed T2; as if its sale closed after the plan
    // was drawn, the occupation is back when T2 is clicked.
    fixture.addRow("KRCSTABL", {{"TBL_CODE", "T2"}, {"TBL_TRAN", 900}});
    Form1->TakeUpTable("T2");
    EXPECT_EQ(messages(), QStringList({"TavroPOS Message: The sale at table T2 has been closed."}));
    EXPECT_EQ(Form1->Context().Tran(), 1000);
    EXPECT_EQ(occupations(), QStringList({"T1|1000"}));
    tavro::test::endSale();
}

TEST_F(RestaurantTablesTest, ARefusedSaleLeavesNoTableWaiting)
{
    startWithTables();
    Form1->ClearOperator(); // nobody signed on: the sale is refused
    pick("T1");
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_FALSE(Form1->Context().Sale.TableAssigned);
    EXPECT_TRUE(occupations().isEmpty());
}

TEST_F(RestaurantTablesTest, AClosedOrDeletedSaleFreesItsTableAKeptOneStays)
{
    fixture.addRow("KRMNMENU", {{"FUNC", "DS"}, {"NAME", "Delete Sale"}});
    startWithTables();
    const struct
    {
        const char* name;
        std::function<void()> end;
        const char* type;
        bool seated;
    } cases[] = {
        {"paid", [] { Form1->Tender("CS", "5.00"); }, "I", false},
        {"deleted",
         [this] {
             fixture.host().expectForm("TwMessageYesNo", mrYes);
             Form1->bf4Click();
         },
         "D", false},
        {"kept",
         [this] {
             fixture.host().expectForm("TwMessageYesNo", mrNo); // no deposit receipt
             Form1->SaveOrder();
         },
         "O", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pick("T1");
        ASSERT_TRUE(Form1->Context().SaleStarted());
        const double tran = Form1->Context().Tran();
        Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
        c.end();
        fixture.host().verify();
        EXPECT_FALSE(Form1->Context().SaleStarted());
        EXPECT_EQ(header(tran).value("HD_TYPE").toString(), c.type);
        EXPECT_EQ(occupations(),
                  c.seated ? QStringList({"T1|" + QString::number(tran)}) : QStringList());
    }
}

TEST_F(RestaurantTablesTest, ATableTakenMeanwhileIsNotSeatedTwice)
{
    seated("T1", 900); // another station's sale got there first
    startWithTables();
    messages();
    Form1->Context().Sale.TableAssigned = true;
    Form1->Context().Sale.TableCode = "T1";
    ASSERT_TRUE(Form1->StartSale("CASH"));
    EXPECT_EQ(messages().filter("T1"),
              QStringList({"TavroPOS Message: Table T1 was taken at another station meanwhile. "
                           "This sale is not seated at it."}));
    EXPECT_EQ(occupations(), QStringList({"T1|900"}));
    EXPECT_FALSE(Form1->Context().Sale.TableAssigned);
    EXPECT_TRUE(Form1->Context().Sale.TableCode.isEmpty());
    tavro::test::endSale();
}

TEST_F(RestaurantTablesTest, WithoutTheTablesOptionNothingShows)
{
    start();
    Form1->AssignTable();
    EXPECT_TRUE(fixture.host().shown().isEmpty());
}

TEST_F(RestaurantTablesTest, ThePlanEditorAddsMovesAndRemovesTables)
{
    startWithTables();
    fixture.host().expectForm(
        "TKRREMTAB",
        [this](TForm& form) {
            auto* editor = form.FindComponent<TPanel>("Panel1");
            tavro::test::pressKey(form.focusWidget() ? form.focusWidget() : &form, VK_F12);
            EXPECT_TRUE(editor->Visible());

            // A code already on the plan is refused; a new one is a 100 x 100 rectangle.
            fixture.host().expectInput("Table Code", "T1");
            clickButton(form, "btnAdd");
            fixture.host().expectInput("Table Code", "T4");
            clickButton(form, "btnAdd");
            TfcShapeBtn* added = shape(form, "T4");
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->geometry(), QRect(0, 0, 100, 100));
            EXPECT_EQ(added->Caption(), "0");
            EXPECT_EQ(added->Shape(), bsRect);
            for (int i = 0; i < 4; ++i)
                clickButton(form, "btnRight");
            clickButton(form, "btnDown");
            clickButton(form, "BitBtn1");
            EXPECT_EQ(added->geometry(), QRect(4, 1, 101, 101));

            // An edit in the inspector shows Save, which puts the row on the button.
            EXPECT_FALSE(form.FindComponent<TButton>("btnSave")->isVisibleTo(&form));
            auto* seats = form.FindComponent<TDBEdit>("eSeats");
            seats->setFocus();
            tavro::test::typeText(seats, "8");
            form.FindComponent<TComboBox>("cbType")->activated(1);
            EXPECT_TRUE(form.FindComponent<TButton>("btnSave")->isVisibleTo(&form));
            clickButton(form, "btnSave");
            EXPECT_EQ(added->Caption(), "8");
            EXPECT_EQ(added->Shape(), bsEllipse);

            // Removing asks first.
            fixture.host().expectMessage("Are you sure that you want to remove the selected table?",
                                         mrNo);
            clickButton(form, "btnRemove");
            EXPECT_NE(shape(form, "T4"), nullptr);
            fixture.host().expectMessage("Are you sure that you want to remove the selected table?",
                                         mrYes);
            clickButton(form, "btnRemove");
            EXPECT_EQ(shape(form, "T4"), nullptr);

            tavro::test::pressKey(form.focusWidget() ? form.focusWidget() : &form, VK_F12);
            EXPECT_FALSE(editor->Visible());
        },
        mrCancel);
    Form1->AssignTable();
    fixture.host().verify();
    EXPECT_TRUE(messages().contains("Already Exists: You have entered a table code that already "
                                    "exists."));
    EXPECT_TRUE(storedRow("KRRETABL", "CODE", {"T4"}).isEmpty());
}

TEST_F(RestaurantTablesTest, MovesAreStoredAtOnce)
{
    startWithTables();
    fixture.host().expectForm(
        "TKRREMTAB",
        [this](TForm& form) {
            tavro::test::pressKey(form.focusWidget() ? form.focusWidget() : &form, VK_F12);
            fixture.host().expectInput("Table Code", "T5");
            clickButton(form, "btnAdd");
            for (int i = 0; i < 4; ++i)
                clickButton(form, "btnRight");
            clickButton(form, "btnUp");
            clickButton(form, "BitBtn2");
        },
        mrCancel);
    Form1->AssignTable();
    fixture.host().verify();
    const QVariantMap row = storedRow("KRRETABL", "CODE", {"T5"});
    EXPECT_EQ(row.value("LEFT").toInt(), 4);
    EXPECT_EQ(row.value("TOP").toInt(), -1);
    EXPECT_EQ(row.value("WIDTH").toInt(), 99);
    EXPECT_EQ(row.value("TYPE").toString(), "R");
}

TEST(SeatingProcesses, OnlyOneOfSeveralTerminalsSeatsItsSaleAtATable)
{
    TerminalFixture fixture;
    for (int tran = 2001; tran <= 2004; ++tran)
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", tran}, {"HD_TYPE", "O"}});
    fixture.addRow("KRRETABL", {{"CODE", "T1"}});

    QStringList modes;
    for (int tran = 2001; tran <= 2004; ++tran)
        modes << QStringLiteral("seat:%1").arg(tran);
    const auto answers = tavro::test::runWorkers(workerVariable, modes, 20000, true);
    ASSERT_TRUE(answers);
    int seatedCount = 0;
    for (const QStringList& lines : *answers) {
        ASSERT_FALSE(lines.isEmpty());
        const QString& answer = lines[0];
        EXPECT_TRUE(answer == "seated" || answer == "taken") << answer.toStdString();
        seatedCount += answer == "seated";
    }
    EXPECT_EQ(seatedCount, 1);
    EXPECT_EQ(rowCount("KRCSTABL"), 1);
}

} // namespace
