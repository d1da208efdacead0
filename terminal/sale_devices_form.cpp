// The sale screen's device methods: TForm1's PrintLines, OpenCashDrawer, NoSale,
// PoleDisplay, ExitPoleDisplay and ControlCodes forward to its one SaleDevices,
// which reads the Hardware settings; and the function codes NS and PE.
// Terminal layer; the device work itself is in sale_devices.cpp.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "terminal/sale_devices.h"

void TForm1::PrintLines(const QStringList& Lines, const QString& PrinterName)
{
    Devices->PrintLines(Lines, PrinterName);
}

void TForm1::OpenCashDrawer()
{
    Devices->OpenCashDrawer();
}

void TForm1::NoSale()
{
    OpenCashDrawer();
}

void TForm1::PoleDisplay(const QString& Line1, const QString& Line2)
{
    Devices->PoleDisplay(Line1, Line2);
}

void TForm1::ExitPoleDisplay()
{
    Devices->ExitPoleDisplay();
}

QByteArray TForm1::ControlCodes(const QString& List)
{
    return SaleDevices::ControlCodes(List);
}

namespace tavro::terminal {

void addDeviceFunctionCodes(FunctionTable& table, TForm1& form)
{
    // The drawer opens also in the middle of a sale.
    table.add(QStringLiteral("NS"), FunctionNeeds::Anything,
              [&form](const QString&) { form.NoSale(); });
    table.add(QStringLiteral("PE"), FunctionNeeds::Anything,
              [&form](const QString&) { form.ExitPoleDisplay(); });
}

} // namespace tavro::terminal
