// The plain computations behind an item's unit price: the customer's price
// level, fixed level prices with a dated sale price, packages and quantity
// breaks. No tables and no form; TForm1::LookupItemPrice feeds them. Terminal layer.
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace tavro::terminal {

using LevelValues = std::array<double, priceLevelCount>; // level n at [n - 1]

// The item's pricing fields, as KRINMAIN holds them.
struct ItemPricing
{
    QString priceHow; // "F" fixed levels, "P" packages, "Q" quantity breaks
    LevelValues levelPrices{};
    LevelValues quantities{};
    double salePrice = 0;
    QDate saleStart; // null: no sale
    QDate saleEnd;
};

enum class PriceHow { Fixed, Packages, QuantityBreaks, Unpriced };
PriceHow priceHowOf(const QString& priceHow);

// True for a level that names an existing price field and multiplier.
bool isPriceLevel(int level);

// The level a sale prices at: 1 for a cash sale (no code or "CASH"), else the
// customer's LEVEL; a level outside 1 to 10 is 1, since no price field holds it.
int salePriceLevel(const QString& customerCode, int customerLevel);

// The level price of a fixed-level item (level outside 1 to 10: level 1).
double levelPrice(const ItemPricing& item, int level);

// The dated sale price undercuts `price` on the days from start to end, both
// included; without both dates there is no sale.
double applySalePrice(const ItemPricing& item, double price, const QDate& today);

// An operator-typed price: the number the text holds, 0 when it holds none.
double typedPrice(const QString& text);

// The line of a package sale: `packages` packages of the picked level.
struct PackageLine
{
    double quantity = 0;  // units: packages times the package size
    double extension = 0; // packages times the package price
    double price = 0;     // one package
};
// A pick outside 1 to 10 (the panel closed without one) is level 1.
PackageLine packageLine(const ItemPricing& item, int pick, double packages);

// The first break whose limit, in size, covers the quantity, 1 to 10; none
// when every limit lies below it. Returns compare sizes too, so a return of
// twelve refunds the unit price that a sale of twelve charged.
std::optional<int> quantityBreak(const LevelValues& limits, double quantity);

// The unit price of a quantity-break item, before the sale price: the break's
// level price times the multiplier of the sale's price level; 0 without a break.
double breakPrice(const ItemPricing& item, const LevelValues& multipliers, int priceLevel,
                  double quantity);

} // namespace tavro::terminal
