// Tests of the sale screen's settings: Tillbrook.ini read into TForm1's fields,
// their defaults, and what the options change on the screen.
#include "platform/vcl/button_edit.h"
#include "platform/vcl/panel.h"
#include "terminal/sale_devices.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    // The file has to be written before the screen is created, because creation is when the
    // settings are read. A null string leaves the ini file out altogether, whereas an empty but
    // non-null one would still write a file.
    TForm1& screen(const QString& ini = {})
    {
        if (!ini.isNull())
            fixture.writeIni(ini);
        fixture.createSaleScreen();
        return *Form1;
    }

    TerminalFixture fixture;
};

TEST_F(SettingsTest, NoIniFileGivesEveryDefault)
{
    TForm1& f = screen();
    // ExePath is expected to be this path up to and including its last slash, so "/a/b/prog" would
    // give "/a/b/". CCPath defaults to the full program path instead.
    const QString program = fixture.programFile();
    // QVariant lets strings, numbers and booleans share one table. Both sides are compared as
    // text, so a QString field matches a plain literal and a boolean compares as "true" or
    // "false".
    struct Expect
    {
        const char* field;
        QVariant actual;
        QVariant wanted;
    };
    const QList<Expect> expected = {
        {"ExePath", f.Settings().ExePath, QString(program.left(program.lastIndexOf('/') + 1))},
        {"DataPath", f.DataPath, fixture.store().dir()},
        {"CashDrawerPort", f.Settings().CashDrawerPort, "NONE"},
        {"PrinterName", f.Settings().PrinterName, "DefaultQueue"},
        {"UseScale", f.Settings().UseScale, true},
        {"RemotePrinters", f.Settings().RemotePrinters[4], ""},
        {"CutCMD", f.Settings().CutCMD, "NONE"},
        {"PoleDisplayPort", f.Settings().PoleDisplayPort, "NONE"},
        {"AllowDelete", f.Settings().AllowDelete, false},
        {"FameStudent", f.Settings().FameStudent, true},
        {"GemCorStudent", f.Settings().GemCorStudent, true},
        {"ScreenMode", f.Settings().ScreenMode, "Y"},
        {"AskDineIn", f.Settings().AskDineIn, 0},
        {"EndLines", f.Settings().EndLines, 5},
        {"TaxLabel", f.Settings().TaxLabel, "Tax"},
        {"AskDepositReceipt", f.Settings().AskDepositReceipt, "Y"},
        {"AskPrintDelete", f.Settings().AskPrintDelete, "Y"},
        {"AskPrintReceipt", f.Settings().AskPrintReceipt, "Y"},
        {"PrintPoints", f.Settings().PrintPoints, true},
        {"PAReceipts", f.Settings().PAReceipts, 1},
        {"LookupSort", f.Settings().LookupSort, "Code"},
        {"WeighAndGo", f.Settings().WeighAndGo, false},
        {"PriceStart", f.Settings().PriceStart, 8},
        {"PriceChars", f.Settings().PriceChars, 4},
        {"CCPath", f.Settings().CCPath, program},
        {"CCTimeOut", f.Settings().CCTimeOut, 45},
        {"CCType", f.Settings().CCType, "IC"},
        {"CCLog", f.Settings().CCLog, false},
        {"TableAssigned", f.Context().Sale.TableAssigned, false},
        {"catalog program", f.AHMAppStarter1.ExeFile, "catlook.exe"},
        {"catalog waits", f.AHMAppStarter1.Wait, true},
        {"quantity box enabled", f.eQuan->isEnabled(), true},
        {"F-key column shown", f.Panel4->Visible(), true},
        {"item panel shown", f.pnlItem->Visible(), true},
        {"no cut codes", f.Devices->CutCodes.size(), 0},
        {"no drawer codes", f.Devices->DrawerCodes.size(), 0},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(e.actual.toString(), e.wanted.toString());
    }
    // Stops the test here if there is no ini object, since the next line dereferences it. The
    // object exists and names its path even though no file was written.
    ASSERT_TRUE(f.IniFile);
    EXPECT_EQ(f.IniFile->FileName(), fixture.iniFile());
    EXPECT_TRUE(f.LoadedPanels);
    EXPECT_TRUE(f.Context().Sale.FollowOnItems.isEmpty());
}

TEST_F(SettingsTest, MissingRegistryValueGivesAnEmptyDataPath)
{
    const QByteArray registry = qgetenv("TAVRO_REGISTRY");
    // Points the registry at a file that does not exist, and does so before screen() because the
    // data path is looked up while the screen is created.
    qputenv("TAVRO_REGISTRY", fixture.store().tempPath("no-registry.ini").toUtf8());
    const QString dataPath = screen().DataPath;
    // The path has been copied out by now, so the variable can be restored before the check and
    // later tests in this process find their registry again.
    qputenv("TAVRO_REGISTRY", registry);
    EXPECT_TRUE(dataPath.isEmpty()) << dataPath.toStdString();
}

// One ini text with the check of what it produces. The name also becomes part of the test name, so
// it must be unique and contain only letters, digits and underscores.
struct IniCase
{
    const char* name;
    const char* ini;
    std::function<void(const TForm1&)> check;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniValueTest : public SettingsTest, public ::testing::WithParamInterface<IniCase>
{
};

TEST_P(IniValueTest, ReadsAsTheTerminalDoes)
{
    GetParam().check(screen(QString::fromLatin1(GetParam().ini)));
}

const IniCase iniCases[] = {
    {"LowerCaseScreenModeIsNotY", "[Options]\nScreenmode=y\n",
     [](const TForm1& f) { EXPECT_EQ(f.Settings().ScreenMode, "y"); }},
    {"BooleanWrittenTrueGivesItsDefault", "[Hardware]\nScale=True\n[Options]\nDelete=True\n",
     [](const TForm1& f) {
         // Booleans are read as numbers, so the word True counts as unreadable and each key falls
         // back to its own default: on for the scale, off for deleting. The same word thus gives
         // two different results.
         EXPECT_TRUE(f.Settings().UseScale);
         EXPECT_FALSE(f.Settings().AllowDelete);
     }},
    {"BooleanZeroAndNonZero", "[Hardware]\nScale=0\n[Options]\nDelete=2\n",
     [](const TForm1& f) {
         EXPECT_FALSE(f.Settings().UseScale);
         // A number other than 0 or 1 still counts as true; 2 is used to show that.
         EXPECT_TRUE(f.Settings().AllowDelete);
     }},
    {"KeysInAnotherCaseAreFound",
     "[OPTIONS]\nfame=1\nnumberofendlines=3\n[creditcard]\nPATH=/x/cc\n",
     [](const TForm1& f) {
         // Section and key names match whatever their case, while the value "/x/cc" is taken as
         // written.
         EXPECT_TRUE(f.Settings().FameExport);
         EXPECT_EQ(f.Settings().EndLines, 3);
         EXPECT_EQ(f.Settings().CCPath, "/x/cc");
     }},
    {"IntegerThatIsNoNumberGivesDefault", "[Options]\nNumberofEndLines=five\n",
     [](const TForm1& f) { EXPECT_EQ(f.Settings().EndLines, 5); }},
    {"CutCommandBecomesCodes", "[Hardware]\nCutCMD=27,105,0\n",
     [](const TForm1& f) {
         // The list is split at the commas and kept as text, and a code of 0 stays in it as an
         // entry of its own.
         EXPECT_EQ(f.Devices->CutCodes, QStringList({"27", "105", "0"}));
     }},
    {"CutCommandNoneSendsNothing", "[Hardware]\nCutCMD=NONE\n",
     [](const TForm1& f) { EXPECT_TRUE(f.Devices->CutCodes.isEmpty()); }},
    {"PrinterKeyWinsOverDefault", "[Hardware]\nPrinter=receipt\nPrinter3=kitchen\n",
     [](const TForm1& f) {
         EXPECT_EQ(f.Settings().PrinterName, "receipt");
         // The keys count from 1 and the array from 0, so Printer3 lands at index 2.
         EXPECT_EQ(f.Settings().RemotePrinters[2], "kitchen");
     }},
    {"NoQuantityDisablesTheQuantityBox", "[Options]\nNoQuantity=1\n",
     [](const TForm1& f) { EXPECT_FALSE(f.eQuan->isEnabled()); }},
    {"HiddenFunctionKeysShrinkTheRightPanel", "[Options]\nShowStandardButtons=0\n",
     [](const TForm1& f) {
         EXPECT_FALSE(f.Panel4->Visible());
         // With the function key column hidden, the right panel is left exactly as wide as Panel8;
         // the item panel is a separate option and stays.
         EXPECT_EQ(f.Panel3->Width(), f.Panel8->Width());
         EXPECT_TRUE(f.pnlItem->Visible());
     }},
    {"HiddenItemPanel", "[Options]\nShowItemCode=0\n",
     [](const TForm1& f) {
         EXPECT_FALSE(f.pnlItem->Visible());
         EXPECT_EQ(f.Panel3->Width(), 459);
     }},
    {"CatalogPathGoesToTheStarter", "[Options]\nCatalogPath=/srv/catalog\n",
     [](const TForm1& f) { EXPECT_EQ(f.AHMAppStarter1.DefaultPath, "/srv/catalog"); }},
};

// Names each case after its struct field, so a failure shows which ini text was in use rather than
// an index.
INSTANTIATE_TEST_SUITE_P(Keys, IniValueTest, ::testing::ValuesIn(iniCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
