// The sale screen's devices: the receipt and kitchen printers as raw spooler jobs,
// the cash drawer and the pole display as device files, and the comma lists of
// byte codes that drive them. UI-free part of the terminal layer; TForm1 forwards here.
#pragma once

#include "terminal/sale/terminal_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The items of a comma text as the platform string list loads it: commas and
// blanks (any character up to the space) separate, a double-quoted item may hold
// both ("" inside it is one quote), and two commas in a row or a trailing comma
// give an empty item.
QStringList splitCommaText(const QString& text);

class SaleDevices
{
public:
    // Drives the devices the Hardware settings name; `settings` outlives this.
    explicit SaleDevices(const tavro::terminal::TerminalSettings& settings);

    // Items of CutCMD, of CashDrawerCMD; the drawer's are filled on first use.
    QStringList CutCodes;
    QStringList DrawerCodes;

    // Fills CutCodes from CutCMD, or empties it when CutCMD is "NONE".
    void loadCutCodes();

    // One raw job "TavroPOS Receipt": each line in Windows-1252 and CR LF, then
    // the cut codes. An empty PrinterName means the default printer. Throws
    // EPrinterNotFound ("Printer not found", nothing sent), EPrinterError, or
    // EConvertError for a cut code that is not a number (nothing sent).
    void PrintLines(const QStringList& Lines, const QString& PrinterName) const;

    // "NONE": nothing; "FILE": starts CashDrawerCMD without waiting; an empty
    // port: nothing; otherwise writes the DrawerCodes bytes to the port. Throws
    // EInOutError, EProgramError or EConvertError; nothing is written then.
    void OpenCashDrawer();
    // The function code NS: opens the drawer, also in the middle of a sale.
    void NoSale();

    // Shows two lines of 20 characters, after the init codes and CR LF.
    void PoleDisplay(const QString& Line1, const QString& Line2) const;
    // The function code PE: the exit codes and CR LF, or an empty write.
    void ExitPoleDisplay() const;

    // The bytes of a comma list of decimal codes, each the low byte of its
    // number. Throws EConvertError "'x' is not a valid integer value".
    static QByteArray ControlCodes(const QString& List);

private:
    const tavro::terminal::TerminalSettings& m_settings;
};
