// StartSale: opens a new transaction: the checks, the number from the company
// record and the header row in one transaction, the per-sale state, and the
// receipt header. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

enum class StartOutcome {
    Started,
    Refused,        // the reason was shown; nothing written
    StationRefused, // the station box did not pass ValidStation
};

// `Code` is the customer code; empty counts as "CASH". The station is the one
// in the sale screen's station box (SaleScreen::StationEntry).
StartOutcome StartSale(SaleCore& core, const QString& Code);

} // namespace tavro::terminal
