// The unit price of an item being added. Terminal layer (the sale's core).
#include "terminal/sale/sale_price.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Builds the price of a line being added from the item's row. LookupItemPrice first settles the
// price level from the sale's customer and leaves it in the context, then takes the item's fields
// through readPricing and branches on the pricing method. The arithmetic belongs to item_price.h;
// the code here supplies its table rows and operator answers. The multiplier row is read for
// quantity breaks alone.
LevelValues readMultipliers(const TtbTable& mult)
{
    LevelValues m{};
    for (int n = 1; n <= priceLevelCount; ++n)
        m[n - 1] = numAt(mult, "MULTS", n);
    return m;
}

} // namespace

ItemPricing readPricing(const TtbTable& item)
{
    ItemPricing p;
    p.priceHow = str(item, "PRICE_HOW");
    for (int n = 1; n <= priceLevelCount; ++n) {
        p.levelPrices[n - 1] = numAt(item, "price_lvls", n);
        p.quantities[n - 1] = numAt(item, "price_quan", n);
    }
    p.salePrice = num(item, "SALE_PRICE");
    p.saleStart = date(item, "SALE_SDATE");
    p.saleEnd = date(item, "SALE_EDATE");
    return p;
}

LinePrice LookupItemPrice(SaleCore& core, const TtbTable& item, double quantity)
{
    SaleContext& context = core.context();
    const QString customer = context.CustomerCode();
    // Level 1 stands for a cash sale, a sale without a customer, and a customer whose row cannot
    // be found.
    int customerLevel = 1;
    if (!customer.isEmpty() && customer != QLatin1String("CASH") && locateSaleCustomer(core))
        customerLevel = integer(*dm->tbKRARMAIN, "LEVEL");
    const int priceLevel = salePriceLevel(customer, customerLevel);
    context.setPriceLevel(priceLevel);

    const ItemPricing pricing = readPricing(item);
    LinePrice result;
    switch (priceHowOf(pricing.priceHow)) {
    case PriceHow::Fixed: {
        double price = levelPrice(pricing, priceLevel);
        // The operator is asked only when the level price is exactly 0 and the station's ENT_PRI
        // is "0". The sale price is applied afterwards to a typed price too.
        if (price == 0 && locateStation(core)
            && str(*dm->tbkrcsstat, "ENT_PRI") == QLatin1String("0")) {
            QString typed;
            core.screen().TouchpadPrompt(QStringLiteral("Enter the price for this item"), true,
                                         QString(), typed);
            price = typedPrice(typed);
        }
        result.price = applySalePrice(pricing, price, Date());
        break;
    }
    case PriceHow::Packages: {
        // Closing the panel without a pick returns 1, so the first package is then priced.
        const PackageLine pack
            = packageLine(pricing, core.screen().PackageChoicePanel(pricing.quantities), quantity);
        result.extension = pack.extension;
        result.quantity = pack.quantity;
        result.price = pack.price;
        break;
    }
    case PriceHow::QuantityBreaks: {
        TtbTable& mult = *dm->tbKRINMULT;
        // Without a multiplier row the line goes back with price 0, after the message.
        if (!findOn(mult, QStringLiteral("CODE"), {integer(item, "PRICE_MUL")})) {
            core.screen().MessageOk(QStringLiteral("The multiplier for this item was not found."),
                                    QStringLiteral("TavroPOS Message"));
            break;
        }
        result.price = breakPrice(pricing, readMultipliers(mult), priceLevel, quantity);
        // The sale price is considered only when quantityBreak yields a result for this quantity.
        if (quantityBreak(pricing.quantities, quantity))
            result.price = applySalePrice(pricing, result.price, Date());
        break;
    }
    case PriceHow::Unpriced:
        break;
    }
    return result;
}

} // namespace tavro::terminal
