// LookupItemPrice: the unit price of an item being added, from the item's
// pricing fields, the sale's customer level, the station and the multiplier
// table, with the operator's typed price or package pick where the item asks.
// Terminal layer (the sale's core; the computations are in item_price.h).
#pragma once

#include "terminal/sale/item_price.h"

#include <optional>

class TtbTable;

namespace tavro::terminal {

class SaleCore;

ItemPricing readPricing(const TtbTable& item);

// The price of one line of `item` sold in `quantity`; a package sale also fixes
// the line's extension and quantity.
struct LinePrice
{
    double price = 0;
    std::optional<double> extension;
    std::optional<double> quantity;
};
// Sets the context's PriceLevel from the sale's customer.
LinePrice LookupItemPrice(SaleCore& core, const TtbTable& item, double quantity);

} // namespace tavro::terminal
