// The plain computations behind an item's unit price. Terminal layer.
#include "terminal/sale/item_price.h"

#include "platform/rtl/numbers.h"

#include <cmath>

namespace tavro::terminal {

namespace {

// Computes unit prices and package lines purely from the values passed in, keeping no state.
// Levels count from 1 while the arrays count from 0, so a caller's level or pick passes through
// here before it indexes: 0 or 11 reads the first slot instead of running outside the array.
int levelOrFirst(int level)
{
    return isPriceLevel(level) ? level : 1;
}

} // namespace

PriceHow priceHowOf(const QString& priceHow)
{
    if (priceHow == QLatin1String("F"))
        return PriceHow::Fixed;
    if (priceHow == QLatin1String("P"))
        return PriceHow::Packages;
    if (priceHow == QLatin1String("Q"))
        return PriceHow::QuantityBreaks;
    return PriceHow::Unpriced;
}

bool isPriceLevel(int level)
{
    return level >= 1 && level <= priceLevelCount;
}

int salePriceLevel(const QString& customerCode, int customerLevel)
{
    if (customerCode.isEmpty() || customerCode == QLatin1String("CASH"))
        return 1;
    return levelOrFirst(customerLevel);
}

double levelPrice(const ItemPricing& item, int level)
{
    return item.levelPrices[levelOrFirst(level) - 1];
}

double applySalePrice(const ItemPricing& item, double price, const QDate& today)
{
    if (!item.saleStart.isValid() || !item.saleEnd.isValid())
        return price;
    if (today < item.saleStart || today > item.saleEnd)
        return price;
    // The sale price can only lower the price: 6.00 against a level price of 5.00 leaves 5.00.
    return item.salePrice < price ? item.salePrice : price;
}

double typedPrice(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text.trimmed(), value) || !std::isfinite(value))
        return 0;
    return value;
}

PackageLine packageLine(const ItemPricing& item, int pick, double packages)
{
    const int k = levelOrFirst(pick);
    const double price = item.levelPrices[k - 1];
    // With a package size of 12 at 10.00, two packages give quantity 24, extension 20.00 and price
    // 10.00.
    return {item.quantities[k - 1] * packages, packages * price, price};
}

std::optional<int> quantityBreak(const LevelValues& limits, double quantity)
{
    const double size = std::fabs(quantity);
    for (int i = 0; i < priceLevelCount; ++i) {
        // The first match wins, so the limits must rise. With limits 5 and 12, a quantity of 6 or
        // -12 takes break 2.
        if (std::fabs(limits[i]) >= size)
            return i + 1;
    }
    return std::nullopt;
}

double breakPrice(const ItemPricing& item, const LevelValues& multipliers, int priceLevel,
                  double quantity)
{
    const std::optional<int> i = quantityBreak(item.quantities, quantity);
    if (!i)
        return 0;
    // The quantity picks the level price; the customer's level picks only the multiplier.
    return item.levelPrices[*i - 1] * multipliers[levelOrFirst(priceLevel) - 1];
}

} // namespace tavro::terminal
