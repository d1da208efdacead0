// Tests of Tillbrook's start-up: the order and reports of the creations, the
// stop after a failing customer form, the sale screen's frame and close
// refusal, and the real program started and quit on the demo store.
#include "platform/vcl/application.h"
#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/timer.h"
#include "terminal/startup.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "terminal/twdeleteline.h"
#include "terminal/twmessageok.h"
#include "terminal/twtouchpad.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "platform/vcl/dialogs.h"
#include "terminal/twpassword.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using tavro::terminal::runStartup;
using tavro::terminal::StartupForm;
using tavro::terminal::startupForms;
using tavro::test::ShownDialog;

namespace {

// Finds a row by class name and returns a reference into the caller's list, so a test can replace
// its create function in place. The reference is good as long as that list lives and is not
// resized. Tests work on their own copy of the list, so a replaced function does not reach the
// next test.
StartupForm& formRow(QList<StartupForm>& forms, const QString& className)
{
    for (StartupForm& form : forms) {
        if (form.className == className)
            return form;
    }
    // A misspelt class name ends the test here; otherwise the test would run with nothing
    // replaced.
    throw std::logic_error("no such start-up row");
}

TEST(Startup, MissingItemStockIsReportedAndStartUpGoesOn)
{
    // The store is built for a run in which the KRINSTOR table cannot be opened.
    TerminalFixture fixture({"KRINSTOR"});
    runStartup();
    EXPECT_EQ(fixture.host().transcript(),
              QStringList({"Error opening file.: Error opening file: KRINSTOT"}));
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Application->HelpFile(), "Tillbrook.hlp");
    ASSERT_NE(dm, nullptr);
    // One table that fails stays closed while another is open, and the forms checked below exist,
    // so the failure is confined to its own table.
    EXPECT_FALSE(dm->tbkrinstor->Active());
    EXPECT_TRUE(dm->tbKRTCHIST->Active());
    EXPECT_NE(wMessageOk, nullptr);
    EXPECT_NE(wDeleteLine, nullptr);
}

TEST(Startup, EveryFailingCreationShowsItsTextInOrder)
{
    TerminalFixture fixture;
    QList<StartupForm> forms = startupForms();
    // Guarded rows are made to throw. The customer form gets an empty function instead, because
    // its failure would end the start-up before the later rows are reached. Rows that are not
    // guarded, such as the sale screen, keep their real function.
    for (StartupForm& form : forms) {
        if (form.className == "TKrarmcst")
            form.create = [] {};
        else if (form.guarded)
            form.create = [] { throw std::runtime_error("cannot build"); };
    }
    runStartup(forms);
    const QStringList texts = {
        "Error creating data module.",
        "Error creating password form.",
        "Error creating message form.",
        "Error creating item lookup form.",
        "Error creating menu function form.",
        "Error creating customer lookup form.",
        "Error creating message form.",
        "Error creating login form.",
        "Error creating paid out form.",
        "Error creating gl lookup form.",
        "Error creating clock in form.",
        "Error creating find order form.",
        "Error creating touchpad form.",
        "Error creating XT form.",
        "Error creating ZT form.",
        "Error creating comments form.",
        "Error creating about form.",
        "Error creating payment on account form.",
        "Error creating serial number form.",
        "Error creating credit card form.",
        "Error creating reset form.",
        "Error creating delete line form.",
        "Error creating customer lookup form.",
        "Error creating station lookup form.",
        "Error creating manual credit card form.",
        "Error creating get transaction form.",
    };
    // The lists are compared as a whole, so order and repeats count: the texts for the message
    // form and the customer lookup form each occur twice.
    QStringList expected;
    for (const QString& text : texts)
        expected.append(Application->Title() + ": " + text);
    EXPECT_EQ(fixture.host().transcript(), expected);
    // The real creation of the data module was replaced by one that throws, so its pointer stays
    // null, while the sale screen was really built.
    EXPECT_EQ(dm, nullptr);
    EXPECT_NE(Form1, nullptr);
}

TEST(Startup, FailingCustomerFormStopsStartUp)
{
    TerminalFixture fixture;
    QList<StartupForm> forms = startupForms();
    // The customer form is the row whose failure is both shown and passed on. The dialog has the
    // fixed text of the row; the text given here travels with the exception to the caller.
    formRow(forms, "TKrarmcst").create = [] { throw std::runtime_error("KRARCLAS missing"); };
    bool laterCreated = false;
    // The delete line form comes later in the list than the customer form, so the flag tells
    // whether the run went on. The lambda holds a reference to the flag, which therefore has to
    // outlive runStartup.
    formRow(forms, "TwDeleteLine").create = [&laterCreated] { laterCreated = true; };
    EXPECT_THROW(runStartup(forms), std::runtime_error);
    EXPECT_EQ(fixture.host().transcript(),
              QStringList({Application->Title() + ": Error creating customer form."}));
    EXPECT_FALSE(laterCreated);
    EXPECT_NE(wTouchpad, nullptr); // created before the customer form
}

TEST(Startup, TheSaleScreenIsNotGuarded)
{
    TerminalFixture fixture;
    QList<StartupForm> forms = startupForms();
    bool dataModuleCreated = false;
    // The sale screen's row has no guard: its exception leaves runStartup directly, without a
    // dialog.
    formRow(forms, "TForm1").create = [] { throw std::runtime_error("no screen"); };
    formRow(forms, "Tdm").create = [&] { dataModuleCreated = true; };
    EXPECT_THROW(runStartup(forms), std::runtime_error);
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    // The sale screen is made ahead of the data module, so nothing of the data module may exist
    // when the screen fails.
    EXPECT_FALSE(dataModuleCreated);
}

// Builds the sale screen alone, without running the start-up list. The fixture is a member, so it
// is complete before the constructor body asks it for the screen, although it is declared below.
class SaleScreenTest : public ::testing::Test
{
protected:
    SaleScreenTest() { fixture.createSaleScreen(); }
    TerminalFixture fixture;
};

TEST_F(SaleScreenTest, LayoutHasTheComponentsOfTheScreen)
{
    TForm1& f = *Form1;
    EXPECT_EQ(f.Caption(), "Tillbrook");
    EXPECT_EQ(f.WindowState(), wsMaximized);
    struct Size
    {
        const char* name;
        int actual;
        int wanted;
    };
    // The actual values are read while the list is built, and the list lives until the loop ends.
    // The name goes into the trace, so a failure tells which measure is wrong.
    for (const Size& s : std::initializer_list<Size>{
             {"Panel1 height", f.Panel1->Height(), 41},
             {"pnlItem height", f.pnlItem->Height(), 83},
             {"Panel7 height", f.Panel7->Height(), 39},
             {"Panel3 width", f.Panel3->Width(), 459},
             {"Panel8 width", f.Panel8->Width(), 328},
             {"eMain width", f.eMain->Width(), 345},
             {"lBalance font", f.lBalance->Font().pixelSize(), 32},
             {"Timer2 interval", f.Timer2->Interval(), 150},
             {"ccTimer interval", f.ccTimer->Interval(), 250},
         }) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.actual, s.wanted);
    }
    EXPECT_EQ(f.Panel1->parent(), f.Panel5);
    EXPECT_EQ(f.Panel7->parent(), f.Panel6);
    EXPECT_EQ(f.RichEdit1->parent(), f.Panel8);
    EXPECT_EQ(f.Panel4->parent(), f.Panel3);
    EXPECT_EQ(f.eQuan->Text(), "1.00");
    EXPECT_EQ(f.lTitle->Caption(), "Balance:");
    EXPECT_EQ(f.lBalance->Caption(), "0.00");
    EXPECT_EQ(f.lTitle->Font().family(), "Arial");
    // The timers have their intervals from the start but do not run until something enables them.
    EXPECT_FALSE(f.Timer2->Enabled());
    EXPECT_FALSE(f.ccTimer->Enabled());
    EXPECT_FALSE(f.ProgressBar1->Visible());
    EXPECT_FALSE(f.gbCust->Visible());
    EXPECT_FALSE(f.gbSale->Visible());
    // A component can be found by its name and is the same object as the member.
    EXPECT_EQ(f.FindComponent<TButton>("bF3"), f.bF3);
    const QStringList captions
        = {"F1-Help", "F2-Inv.", "F3-Quan",  "F4-Delete", "F5-Funcs", "F6-Disc",
           "F7-AR",   "F8-CC",   "F9-Check", "F10-Cash",  "F11-Save", "F12-Find"};
    // The buttons are indexed from 0, so index k belongs to function key k + 1: index 9 is
    // F10-Cash.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(f.FunctionButtons()[k]->Caption(), captions[k]);
}

TEST_F(SaleScreenTest, FunctionKeysFillTheirColumnEvenly)
{
    TForm1& f = *Form1;
    // The first height divides evenly, 600 / 12 = 50. The second does not: 611 / 12 is 50 with 11
    // left over, so the last button ends at 600 and 11 pixels stay free below it.
    for (const QSize size : {QSize(129, 600), QSize(100, 611)}) {
        SCOPED_TRACE(size.height());
        // Without an alignment the parent's layout does not set the panel back to its own size.
        // The handler is then called directly, so the result does not depend on a resize event.
        f.Panel4->setAlign(alNone);
        f.Panel4->resize(size);
        f.Panel4Resize();
        const int h = size.height() / 12;
        for (int k = 0; k < 12; ++k) {
            const TButton* b = f.FunctionButtons()[k];
            EXPECT_EQ(b->Top(), k * h);
            EXPECT_EQ(b->Height(), h);
            // The buttons are two pixels narrower than the panel: 127 for a width of 129 and 98
            // for 100.
            EXPECT_EQ(b->Width(), size.width() - 2);
        }
    }
}

TEST_F(SaleScreenTest, CloseIsRefusedWhileASaleIsStarted)
{
    TForm1& f = *Form1;
    f.Show();
    tavro::test::runSale(1, "S1");
    f.Close();
    EXPECT_EQ(fixture.host().transcript(),
              QStringList({"TavroPOS Message: There is a sale started.  Complete the transaction "
                           "and then close."}));
    EXPECT_TRUE(f.isVisible());
    // A refused close must not release anything, since the screen goes on being used; the settings
    // are still there. Once the sale has ended, the same call hides the window and lets go of both
    // the settings and the loaded panels.
    EXPECT_TRUE(f.IniFile);

    tavro::test::endSale();
    f.Close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.IniFile);
    EXPECT_FALSE(f.LoadedPanels);
}

// Starts the built program on a demo store and lets it quit once its sale
// screen is shown.
TEST(TillbrookProgram, StartsOnTheDemoStoreAndQuits)
{
    const QString bin = qEnvironmentVariable("TAVRO_BIN_DIR");
    // The test needs the built programs and is skipped, not failed, where they are absent.
    if (!QFile::exists(bin + "/tillbrook") || !QFile::exists(bin + "/tavrostore"))
        GTEST_SKIP() << "programs not built in " << bin.toStdString();
    // Holds the store, the registry file and the program copy. It is declared before the
    // processes, so it is removed after they are gone.
    QTemporaryDir dir;
    const QString registry = dir.filePath("registry.ini");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both programs share this registry file, which is how the till finds the store made by the
    // first one. It also keeps the test away from the registry of the machine, and the offscreen
    // platform lets it run without a display.
    env.insert("TAVRO_REGISTRY", registry);
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess store;
    store.setProcessEnvironment(env);
    store.start(bin + "/tavrostore", {"demo", dir.filePath("store")});
    // The store has to be complete before the till starts, so the test waits here and stops if it
    // was not made.
    ASSERT_TRUE(store.waitForFinished(30000));
    ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();

    // The program reads Tillbrook.ini beside itself, so it runs from a copy.
    const QString program = dir.filePath("tillbrook");
    ASSERT_TRUE(QFile::copy(bin + "/tillbrook", program));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TAVRO_SOURCE_DIR") + "/demo/Tillbrook.ini",
                            dir.filePath("Tillbrook.ini")));

    // Set after the store program has run, so it reaches the till alone and makes it quit by
    // itself; without it the wait below would run into its limit.
    env.insert("TILLBROOK_QUIT_WHEN_SHOWN", "1");
    QProcess till;
    till.setProcessEnvironment(env);
    till.setWorkingDirectory(dir.path());
    QElapsedTimer clock;
    // Started before the process, so the time includes loading the program and quitting, not just
    // building the screen.
    clock.start();
    till.start(program, {});
    // The wait is much longer than the five seconds allowed below, so a slow start is reported
    // with its measured time and not as a program that hangs.
    ASSERT_TRUE(till.waitForFinished(30000));
    const qint64 elapsed = clock.elapsed();
    const QString out = QString::fromUtf8(till.readAllStandardOutput());
    // The exit code has a meaning only after a normal exit, so a crash is checked for separately.
    EXPECT_EQ(till.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(till.exitCode(), 0) << till.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("sale screen shown after")) << out.toStdString();
    RecordProperty("startup_ms", QString::number(elapsed).toStdString());
    EXPECT_LT(elapsed, 5000);
}

} // namespace

namespace {

// A store that does not open at all: its directory missing, its file damaged,
// or a file that is no store.
TEST(Startup, AStoreThatDoesNotOpenIsToldWithItsPathAndEndsStartUp)
{
    struct Case
    {
        const char* name;
        // Prepares the broken store and returns the directory to register. It needs the fixture of
        // its own case for a temporary path.
        std::function<QString(TerminalFixture&)> breakStore; // the directory registered
        const char* cause;
    } cases[] = {
        {"missing directory",
         [](TerminalFixture& f) { return f.store().tempPath(QStringLiteral("no-such-store")); },
         "there is no store database in"},
        {"damaged file",
         [](TerminalFixture& f) {
             const QString dir = f.store().tempPath(QStringLiteral("damaged"));
             QDir().mkpath(dir);
             // The file object closes at the end of the function, so the bytes are on disk before
             // the start-up tries to open them.
             QFile file(dir + QStringLiteral("/tavro.db"));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
             return dir;
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture fixture;
        const QString dir = c.breakStore(fixture);
        // Points the alias at the broken directory after the fixture has set up a good store and
        // before the start-up reads it.
        fixture.store().registerAlias(QStringLiteral("Tavro"), dir);
        EXPECT_THROW(runStartup(), tavro::terminal::EStoreNotOpened);
        const QList<ShownDialog> shown = fixture.host().shown();
        // Stops the test on any other count, because the loop below indexes seven dialogs.
        ASSERT_EQ(shown.size(), 7);
        // The names are compared by position, so KRINMAIN stands here twice, first and sixth.
        const char* tables[]
            = {"KRINMAIN", "KRINSERL", "KRINSTOT", "KRINMULT", "KRINRECI", "KRINMAIN", "KRINCENT"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(shown[i].caption, QStringLiteral("Error opening file."));
            // Only the beginning is compared, since the path and the cause follow the table name
            // in the same text.
            EXPECT_TRUE(shown[i].text.startsWith(QStringLiteral("Error opening file: ")
                                                 + QString::fromLatin1(tables[i])))
                << shown[i].text.toStdString();
            EXPECT_TRUE(shown[i].text.contains(dir)) << shown[i].text.toStdString();
        }
        // The cause is looked for in the first dialog, without regard to case; the path has to be
        // in all seven.
        EXPECT_TRUE(shown[0].text.contains(QString::fromLatin1(c.cause), Qt::CaseInsensitive))
            << shown[0].text.toStdString();
        // No sale screen that cannot work: the dialogs after the data module
        // were never made.
        EXPECT_EQ(wPassword, nullptr);
        EXPECT_EQ(wMessageOk, nullptr);
    }
}

} // namespace
