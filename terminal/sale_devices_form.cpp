// The sale screen's device methods: TForm1's PrintLines, OpenCashDrawer, NoSale,
// PoleDisplay, ExitPoleDisplay and ControlCodes forward to its one SaleDevices.
// Terminal layer; the device work itself is in sale_devices.cpp.
#include "terminal/tillbrookunit.h"

#include "terminal/sale_devices.h"

void TForm1::applyDeviceSettings()
{
    syncDevicesBefore();
    Devices->loadCutCodes();
    if (CutCodes)
        CutCodes->Assign(Devices->CutCodes);
}

// The settings fields of the form stay the ones the rest of the terminal reads
// and changes, and its two code lists stay in step with what the devices use.
void TForm1::syncDevicesBefore()
{
    SaleDevices& d = *Devices;
    d.PrinterName = PrinterName;
    d.CutCMD = CutCMD;
    d.CashDrawerPort = CashDrawerPort;
    d.CashDrawerCMD = CashDrawerCMD;
    d.PoleDisplayPort = PoleDisplayPort;
    d.PoleDisplayInit = PoleDisplayInit;
    d.PoleDisplayExit = PoleDisplayExit;
    d.CutCodes = CutCodes ? CutCodes->toStringList() : QStringList();
    d.DrawerCodes = DrawerCodes ? DrawerCodes->toStringList() : QStringList();
}

void TForm1::syncDevicesAfter()
{
    if (DrawerCodes)
        DrawerCodes->Assign(Devices->DrawerCodes);
}

void TForm1::PrintLines(const QStringList& Lines, const QString& PrinterName)
{
    syncDevicesBefore();
    Devices->PrintLines(Lines, PrinterName);
}

void TForm1::OpenCashDrawer()
{
    syncDevicesBefore();
    // The codes filled on first use are kept even when the write then fails.
    struct KeepCodes
    {
        TForm1* form;
        ~KeepCodes() { form->syncDevicesAfter(); }
    } keep{this};
    Devices->OpenCashDrawer();
}

void TForm1::NoSale()
{
    OpenCashDrawer();
}

void TForm1::PoleDisplay(const QString& Line1, const QString& Line2)
{
    syncDevicesBefore();
    Devices->PoleDisplay(Line1, Line2);
}

void TForm1::ExitPoleDisplay()
{
    syncDevicesBefore();
    Devices->ExitPoleDisplay();
}

QByteArray TForm1::ControlCodes(const QString& List)
{
    return SaleDevices::ControlCodes(List);
}
