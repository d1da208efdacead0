// The sale screen's settings: Tillbrook.ini beside the program read into the
// fields of TForm1, and what the options change on the screen. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/os/spooler.h"
#include "platform/rtl/fileutils.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/panel.h"

namespace {

const QString hardware = QStringLiteral("Hardware");
const QString options = QStringLiteral("Options");
const QString printing = QStringLiteral("Printing");
const QString inventory = QStringLiteral("Inventory");
const QString weighAndGo = QStringLiteral("WeighandGo");
const QString creditCard = QStringLiteral("CreditCard");

} // namespace

void TForm1::ReadSettings()
{
    const QString programFile = tavro::terminal::programFileName();
    ExePath = IncludeTrailingPathDelimiter(ExtractFilePath(programFile));
    IniFile = std::make_unique<TIniFile>(ExePath + QStringLiteral("Tillbrook.ini"));
    const TIniFile& ini = *IniFile;

    CashDrawerPort
        = ini.ReadString(hardware, QStringLiteral("CashDrawerPort"), QStringLiteral("NONE"));
    PrinterName = ini.ReadString(hardware, QStringLiteral("Printer"),
                                 tavro::os::spooler().defaultDestination());
    UseScale = ini.ReadBool(hardware, QStringLiteral("Scale"), true);
    for (int k = 1; k <= 5; ++k)
        RemotePrinters[k - 1] = ini.ReadString(hardware, QStringLiteral("Printer%1").arg(k), {});
    CashDrawerCMD = ini.ReadString(hardware, QStringLiteral("CashDrawerCMD"), {});
    CutCMD = ini.ReadString(hardware, QStringLiteral("CutCMD"), QStringLiteral("NONE"));
    PoleDisplayPort
        = ini.ReadString(hardware, QStringLiteral("PoleDisplayPort"), QStringLiteral("NONE"));
    PoleDisplayInit = ini.ReadString(hardware, QStringLiteral("PoleDisplayInit"), {});
    PoleDisplayExit = ini.ReadString(hardware, QStringLiteral("PoleDisplayExit"), {});

    DebugLines = ini.ReadBool(options, QStringLiteral("DebugLines"), false);
    AllowDelete = ini.ReadBool(options, QStringLiteral("Delete"), false);
    SaveReceipts = ini.ReadBool(options, QStringLiteral("SaveReceipts"), false);
    PrintManuf = ini.ReadBool(options, QStringLiteral("PrintManuf"), false);
    FameExport = ini.ReadBool(options, QStringLiteral("Fame"), false);
    FameGrade = ini.ReadBool(options, QStringLiteral("FameGrade"), false);
    FameStudent = ini.ReadBool(options, QStringLiteral("FameStudent"), true);
    GemCorExport = ini.ReadBool(options, QStringLiteral("GemCor"), false);
    GemCorGrade = ini.ReadBool(options, QStringLiteral("GemCorGrade"), false);
    GemCorStudent = ini.ReadBool(options, QStringLiteral("GemCorStudent"), true);
    PrintStudent = ini.ReadBool(options, QStringLiteral("PrintStudent"), false);
    UseKDS = ini.ReadBool(options, QStringLiteral("KDS"), false);
    Recalc = ini.ReadBool(options, QStringLiteral("Recalc"), false);
    OrderDesc = ini.ReadBool(options, QStringLiteral("OrderDesc"), false);
    UseNutrition = ini.ReadBool(options, QStringLiteral("Nutrition"), false);
    NoCode = ini.ReadBool(options, QStringLiteral("NoCode"), false);
    CatMessages = ini.ReadBool(options, QStringLiteral("CatMessages"), false);
    CrossReference = ini.ReadBool(options, QStringLiteral("CrossReference"), false);
    ScreenMode = ini.ReadString(options, QStringLiteral("Screenmode"), QStringLiteral("Y"));
    AskDineIn = ini.ReadInteger(options, QStringLiteral("AskDineIn"), 0);
    EndLines = ini.ReadInteger(options, QStringLiteral("NumberofEndLines"), 5);
    CatalogPath = ini.ReadString(options, QStringLiteral("CatalogPath"), {});
    UseWIC = ini.ReadBool(options, QStringLiteral("WIC"), false);

    TaxLabel = ini.ReadString(printing, QStringLiteral("TaxLabel"), QStringLiteral("Tax"));
    AskDepositReceipt
        = ini.ReadString(printing, QStringLiteral("AskDepositReceipt"), QStringLiteral("Y"));
    AskPrintDelete
        = ini.ReadString(printing, QStringLiteral("AskPrintDelete"), QStringLiteral("Y"));
    AskPrintReceipt
        = ini.ReadString(printing, QStringLiteral("AskPrintReceipt"), QStringLiteral("Y"));
    PrintPoints = ini.ReadBool(printing, QStringLiteral("PrintPoints"), true);
    CustomerNotes = ini.ReadBool(printing, QStringLiteral("CustomerNotes"), false);
    PAReceipts = ini.ReadInteger(printing, QStringLiteral("NumberofPAReceipts"), 1);

    LookupSort = ini.ReadString(inventory, QStringLiteral("LookupSort"), QStringLiteral("Code"));

    WeighAndGo = ini.ReadBool(weighAndGo, QStringLiteral("WeighandGo"), false);
    PriceStart = ini.ReadInteger(weighAndGo, QStringLiteral("PriceStart"), 8);
    PriceChars = ini.ReadInteger(weighAndGo, QStringLiteral("PriceChars"), 4);

    CCPath = ini.ReadString(creditCard, QStringLiteral("Path"), programFile);
    CCTerminal = ini.ReadString(creditCard, QStringLiteral("Terminal"), {});
    CCFood = ini.ReadBool(creditCard, QStringLiteral("Food"), false);
    CCMM = ini.ReadString(creditCard, QStringLiteral("MM"), {});
    CCTimeOut = ini.ReadInteger(creditCard, QStringLiteral("TimeOut"), 45);
    CCType = ini.ReadString(creditCard, QStringLiteral("CCType"), QStringLiteral("IC"));
    CCLog = ini.ReadBool(creditCard, QStringLiteral("Log"), false);
    CCDebug = ini.ReadBool(creditCard, QStringLiteral("Debug"), false);
    CCMID = ini.ReadString(creditCard, QStringLiteral("MID"), {});

    AHMAppStarter1 = {QStringLiteral("catlook.exe"), CatalogPath, true};

    if (ini.ReadBool(options, QStringLiteral("NoQuantity"), false))
        eQuan->setEnabled(false);

    const bool showButtons = ini.ReadBool(options, QStringLiteral("ShowStandardButtons"), true);
    Panel4->setVisible(showButtons);
    pnlItem->setVisible(ini.ReadBool(options, QStringLiteral("ShowItemCode"), true));
    if (!showButtons)
        Panel3->setWidth(Panel8->Width());

    DrawerCodes = std::make_unique<TStringList>();
    CutCodes = std::make_unique<TStringList>();
    if (CutCMD != QLatin1String("NONE"))
        CutCodes->setCommaText(CutCMD);
}
