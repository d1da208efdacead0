// TerminalSettings: every setting of Tillbrook.ini as one value, read once at
// start-up and passed by const reference to the core, the devices and the
// dialogs. Each member's initialiser is its one default. Terminal layer (the
// sale's core).
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>

#include <array>

class TIniFile;

namespace tavro::terminal {

struct TerminalSettings
{
    // --- where the program and its settings are
    QString ExePath; // the program's directory, ending in a path delimiter

    // --- [Hardware]
    QString CashDrawerPort = QStringLiteral("NONE");
    QString PrinterName; // default: the spooler's default printer
    bool UseScale = true;
    std::array<QString, kitchenPrinterCount> RemotePrinters; // Printer1..5 at [0..4]
    QString CashDrawerCMD;
    QString CutCMD = QStringLiteral("NONE");
    QString PoleDisplayPort = QStringLiteral("NONE");
    QString PoleDisplayInit;
    QString PoleDisplayExit;

    // --- [Options]
    bool DebugLines = false;
    bool AllowDelete = false; // key Delete
    bool SaveReceipts = false;
    bool PrintManuf = false;
    bool FameExport = false; // key Fame (the data module's FAME: one key)
    bool FameGrade = false;
    bool FameStudent = true;
    bool GemCorExport = false; // key GemCor
    bool GemCorGrade = false;
    bool GemCorStudent = true;
    bool PrintStudent = false;
    bool UseKDS = false; // key KDS
    bool Recalc = false;
    bool OrderDesc = false;
    bool UseNutrition = false; // key Nutrition
    bool NoCode = false;
    bool CatMessages = false;
    bool CrossReference = false;
    QString ScreenMode = QStringLiteral("Y"); // key Screenmode
    int AskDineIn = 0;
    int EndLines = 5; // key NumberofEndLines
    QString CatalogPath;
    bool UseWIC = false; // key WIC
    bool NoQuantity = false;
    bool ShowStandardButtons = true;
    bool ShowItemCode = true;
    // Read by the data module only: the database of every table and of the
    // company record, and the restaurant-tables and rewards switches, which
    // reach the sale through the data module (SaleCore::UseTables ...).
    QString Alias;
    QString Company;
    bool TablesOption = false;          // key Tables
    bool CustomerRewardsOption = false; // key CustomerRewards

    // --- [Printing]
    QString TaxLabel = QStringLiteral("Tax");
    QString AskDepositReceipt = QStringLiteral("Y");
    QString AskPrintDelete = QStringLiteral("Y");
    QString AskPrintReceipt = QStringLiteral("Y");
    bool PrintPoints = true;
    bool CustomerNotes = false;
    int PAReceipts = 1; // key NumberofPAReceipts

    // --- [Inventory]
    QString LookupSort = QStringLiteral("Code");

    // --- [WeighandGo]
    bool WeighAndGo = false;
    int PriceStart = 8;
    int PriceChars = 4;

    // --- [CreditCard]
    QString CCPath; // key Path; default: the program's full file name
    QString CCTerminal;
    bool CCFood = false; // key Food
    QString CCMM;
    int CCTimeOut = 45;
    QString CCType = QStringLiteral("IC");
    bool CCLog = false;
    bool CCDebug = false;
    QString CCMID;
    // The key file of the stored card data of tips (key KeyFile); empty: none,
    // and tips are refused.
    QString CCKeyFile;
};

// Reads every key of `ini`; a missing key (or a number that is not one) keeps
// the member's default. `programFile` gives ExePath and the default of CCPath,
// `defaultPrinter` the default of PrinterName.
TerminalSettings readTerminalSettings(const TIniFile& ini, const QString& programFile,
                                      const QString& defaultPrinter);

// The ini file beside the program: ExePath + "Tillbrook.ini".
QString settingsFileOf(const QString& programFile);

} // namespace tavro::terminal
