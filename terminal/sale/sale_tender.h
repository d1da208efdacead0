// Tender: one payment on the running sale, from the checks through the tender
// line, the shift and customer totals to the closing of a paid sale with its
// invoice number and receipt trailer, all written in one transaction, then the
// finishing of the closed sale. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

enum class TenderResult {
    Refused, // the reason was shown (or the prompt cancelled); nothing written
    Partial, // a tender line written; the sale stays open
    Closed,  // the sale was paid (or refunded), closed and finished
};

// `AmountText` empty means 0, which asks for the amount.
TenderResult Tender(SaleCore& core, const QString& Code, const QString& AmountText);

} // namespace tavro::terminal
