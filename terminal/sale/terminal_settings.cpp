// Tillbrook.ini read into TerminalSettings. Terminal layer (the sale's core).
#include "terminal/sale/terminal_settings.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/inifile.h"

namespace tavro::terminal {

namespace {

// Reads of one section; the value the member holds is its default.
class Section
{
public:
    // Keeps a reference to the ini object, so a Section must not outlive it; the ones below are
    // locals or temporaries of the reading function.
    Section(const TIniFile& ini, const char* name)
        : m_ini(ini)
        , m_name(QString::fromLatin1(name))
    {}
    // The member is both the default passed in and the place the result goes, so it must hold its
    // default before the call. The overload follows the member's type: changing a member from bool
    // to int also changes how its key is parsed.
    void read(const QString& key, QString& value) const
    {
        value = m_ini.ReadString(m_name, key, value);
    }
    void read(const QString& key, bool& value) const { value = m_ini.ReadBool(m_name, key, value); }
    void read(const QString& key, int& value) const
    {
        value = m_ini.ReadInteger(m_name, key, value);
    }

private:
    const TIniFile& m_ini;
    QString m_name;
};

} // namespace

// The directory comes from the program's file name, not from the current directory:
// C:\Till\Sale.exe gives C:\Till\Tillbrook.ini. The delimiter is added only when the path lacks
// one.
QString settingsFileOf(const QString& programFile)
{
    return IncludeTrailingPathDelimiter(ExtractFilePath(programFile))
           + QStringLiteral("Tillbrook.ini");
}

TerminalSettings readTerminalSettings(const TIniFile& ini, const QString& programFile,
                                      const QString& defaultPrinter)
{
    TerminalSettings s;
    s.ExePath = IncludeTrailingPathDelimiter(ExtractFilePath(programFile));
    // The printer and the card path have defaults known only at run time, so they are set before
    // the sections are read; set later, they would overwrite what the ini file says. ExePath has
    // no key and stays as derived here.
    s.PrinterName = defaultPrinter;
    s.CCPath = programFile;

    const Section hardware(ini, "Hardware");
    hardware.read("CashDrawerPort", s.CashDrawerPort);
    hardware.read("Printer", s.PrinterName);
    hardware.read("Scale", s.UseScale);
    // Keys count from 1 and the array from 0, so Printer1 lands in RemotePrinters[0]. The bound is
    // the array's own size, so raising kitchenPrinterCount adds both the key and its place.
    for (int k = 1; k <= kitchenPrinterCount; ++k)
        hardware.read(QStringLiteral("Printer%1").arg(k), s.RemotePrinters[k - 1]);
    hardware.read("CashDrawerCMD", s.CashDrawerCMD);
    hardware.read("CutCMD", s.CutCMD);
    hardware.read("PoleDisplayPort", s.PoleDisplayPort);
    hardware.read("PoleDisplayInit", s.PoleDisplayInit);
    hardware.read("PoleDisplayExit", s.PoleDisplayExit);

    const Section options(ini, "Options");
    options.read("DebugLines", s.DebugLines);
    // The quoted key is what existing ini files contain and often differs from the member's name.
    // Renaming a member is harmless to them, but with a renamed key a stored value is no longer
    // found and the default applies without any message.
    options.read("Delete", s.AllowDelete);
    options.read("SaveReceipts", s.SaveReceipts);
    options.read("PrintManuf", s.PrintManuf);
    options.read("Fame", s.FameExport);
    options.read("FameGrade", s.FameGrade);
    options.read("FameStudent", s.FameStudent);
    options.read("GemCor", s.GemCorExport);
    options.read("GemCorGrade", s.GemCorGrade);
    options.read("GemCorStudent", s.GemCorStudent);
    options.read("PrintStudent", s.PrintStudent);
    options.read("KDS", s.UseKDS);
    options.read("Recalc", s.Recalc);
    options.read("OrderDesc", s.OrderDesc);
    options.read("Nutrition", s.UseNutrition);
    options.read("NoCode", s.NoCode);
    options.read("CatMessages", s.CatMessages);
    options.read("CrossReference", s.CrossReference);
    options.read("Screenmode", s.ScreenMode);
    // Read as an integer, unlike the switches around it, because the member is an int.
    options.read("AskDineIn", s.AskDineIn);
    options.read("NumberofEndLines", s.EndLines);
    options.read("CatalogPath", s.CatalogPath);
    options.read("WIC", s.UseWIC);
    options.read("NoQuantity", s.NoQuantity);
    options.read("ShowStandardButtons", s.ShowStandardButtons);
    options.read("ShowItemCode", s.ShowItemCode);
    options.read("Alias", s.Alias);
    options.read("Company", s.Company);
    options.read("Tables", s.TablesOption);
    options.read("CustomerRewards", s.CustomerRewardsOption);

    const Section printing(ini, "Printing");
    printing.read("TaxLabel", s.TaxLabel);
    // The three Ask settings are text with default "Y", not switches, so whatever the file holds
    // is kept as written and its meaning is left to the code that uses it.
    printing.read("AskDepositReceipt", s.AskDepositReceipt);
    printing.read("AskPrintDelete", s.AskPrintDelete);
    printing.read("AskPrintReceipt", s.AskPrintReceipt);
    printing.read("PrintPoints", s.PrintPoints);
    printing.read("CustomerNotes", s.CustomerNotes);
    printing.read("NumberofPAReceipts", s.PAReceipts);

    // The temporary Section lives until the end of this statement, which is enough for a single
    // key.
    Section(ini, "Inventory").read("LookupSort", s.LookupSort);

    const Section weighAndGo(ini, "WeighandGo");
    weighAndGo.read("WeighandGo", s.WeighAndGo);
    weighAndGo.read("PriceStart", s.PriceStart);
    weighAndGo.read("PriceChars", s.PriceChars);

    const Section card(ini, "CreditCard");
    // When Path is missing, CCPath keeps the program's full file name set above, including the
    // executable's own name and not just its directory.
    card.read("Path", s.CCPath);
    card.read("Terminal", s.CCTerminal);
    card.read("Food", s.CCFood);
    card.read("MM", s.CCMM);
    card.read("TimeOut", s.CCTimeOut);
    card.read("CCType", s.CCType);
    card.read("Log", s.CCLog);
    card.read("Debug", s.CCDebug);
    card.read("MID", s.CCMID);
    card.read("KeyFile", s.CCKeyFile);
    return s;
}

} // namespace tavro::terminal
