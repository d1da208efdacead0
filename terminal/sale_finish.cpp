// TForm1's end of a sale over the core (terminal/sale/sale_finish.h), and the
// function code AN. Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/sale/sale_finish.h"
#include "terminal/tillbrookunit.h"

void TForm1::FinishSale(bool DoPrint, bool ForcePrint)
{
    tavro::terminal::FinishSale(Core(), DoPrint, ForcePrint);
}

void TForm1::PrintReceipt(bool Force)
{
    tavro::terminal::PrintReceipt(Core(), Force);
}

// The function code AN checks for a running sale; a tender adds its station's
// notes file only while its sale runs.
void TForm1::AddNotesFile(const QString& FileName)
{
    tavro::terminal::AddNotesFile(Core(), FileName);
}

namespace tavro::terminal {

void addNotesFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("AN"), FunctionNeeds::Sale,
        [&form](const QString& argument) { form.AddNotesFile(argument); },
        QStringLiteral("There is no sale started notes can not be added at this time."));
}

} // namespace tavro::terminal
