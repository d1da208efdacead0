// FinishSale, PrintReceipt and AddNotesFile: the end of every sale: kitchen
// tickets, the receipt's closing lines and its copy file, the drawer, the
// printing, the invoice questions and the reset for the next sale; and notes
// files added to the receipt. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

// Ends the sale the context names (its caller has stored it: paid, kept,
// deleted; a reprint puts the stored sale there first). A printer or drawer
// failure is told and the finishing goes on; any other failure still ends the
// sale on the screen before it is reported.
void FinishSale(SaleCore& core, bool DoPrint, bool ForcePrint);

// The receipt lines, the station's copies plus the sale's extra ones, unless
// the station prints only when forced.
void PrintReceipt(SaleCore& core, bool Force);

// The lines of a text file onto the receipt.
void AddNotesFile(SaleCore& core, const QString& FileName);

// The unsent item lines of the sale to the kitchen printers of their
// categories, one ticket each; a line is flagged as sent once every ticket it
// went on was printed.
void KitchenTickets(SaleCore& core);

} // namespace tavro::terminal
