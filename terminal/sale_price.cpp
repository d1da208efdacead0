// TForm1's item prices: reads the item, the station, the sale's customer and
// the multiplier table, prices the new line with the plain computations of
// item_price.h and writes the package line back. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "terminal/sale/item_price.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

using namespace tavro::terminal;

namespace {

QString numbered(const char* stem, int n)
{
    return QLatin1String(stem) + QString::number(n);
}

ItemPricing readPricing(const TtbTable& item)
{
    ItemPricing p;
    p.priceHow = item.FieldByName(QStringLiteral("PRICE_HOW")).AsString();
    for (int n = 1; n <= priceLevelCount; ++n) {
        p.levelPrices[n - 1] = item.FieldByName(numbered("price_lvls", n)).AsFloat();
        p.quantities[n - 1] = item.FieldByName(numbered("price_quan", n)).AsFloat();
    }
    p.salePrice = item.FieldByName(QStringLiteral("SALE_PRICE")).AsFloat();
    p.saleStart = item.FieldByName(QStringLiteral("SALE_SDATE")).AsDate();
    p.saleEnd = item.FieldByName(QStringLiteral("SALE_EDATE")).AsDate();
    return p;
}

LevelValues readMultipliers(const TtbTable& mult)
{
    LevelValues m{};
    for (int n = 1; n <= priceLevelCount; ++n)
        m[n - 1] = mult.FieldByName(numbered("MULTS", n)).AsFloat();
    return m;
}

} // namespace

bool TForm1::LocateSaleCustomer()
{
    return locateSaleCustomer(Core());
}

double TForm1::LookupItemPrice()
{
    const QString customer = Context().CustomerCode();
    int customerLevel = 1;
    if (!customer.isEmpty() && customer != QLatin1String("CASH") && LocateSaleCustomer())
        customerLevel = dm->tbKRARMAIN->FieldByName(QStringLiteral("LEVEL")).AsInteger();
    const int PriceLevel = salePriceLevel(customer, customerLevel);
    Context().setPriceLevel(PriceLevel);

    TtbTable& item = *dm->tbkrinmain;
    TtbTable& line = *dm->tbkrcsbody;
    const ItemPricing pricing = readPricing(item);
    double price = 0;

    switch (priceHowOf(pricing.priceHow)) {
    case PriceHow::Fixed:
        price = levelPrice(pricing, PriceLevel);
        if (price == 0 && locateStation(Core())
            && dm->tbkrcsstat->FieldByName(QStringLiteral("ENT_PRI")).AsString()
                   == QLatin1String("0")) {
            QString typed;
            TouchpadPrompt(QStringLiteral("Enter the price for this item"), true, QString(), typed);
            price = typedPrice(typed);
        }
        price = applySalePrice(pricing, price, Date());
        break;
    case PriceHow::Packages: {
        const PackageLine pack = packageLine(pricing, PackageChoicePanel(pricing.quantities),
                                             line.FieldByName(QStringLiteral("BD_QUAN")).AsFloat());
        line.FieldByName(QStringLiteral("BD_EXT")).setAsFloat(pack.extension);
        line.FieldByName(QStringLiteral("BD_QUAN")).setAsFloat(pack.quantity);
        price = pack.price;
        break;
    }
    case PriceHow::QuantityBreaks: {
        TtbTable& mult = *dm->tbKRINMULT;
        const int code = item.FieldByName(QStringLiteral("PRICE_MUL")).AsInteger();
        if (!findOn(mult, QStringLiteral("CODE"), {code})) {
            MessageOk(QStringLiteral("The multiplier for this item was not found."),
                      QStringLiteral("TavroPOS Message"));
            eMain->SetFocus();
            break;
        }
        const double quantity = line.FieldByName(QStringLiteral("BD_QUAN")).AsFloat();
        price = breakPrice(pricing, readMultipliers(mult), PriceLevel, quantity);
        if (quantityBreak(pricing.quantities, quantity))
            price = applySalePrice(pricing, price, Date());
        break;
    }
    case PriceHow::Unpriced:
        break;
    }
    return price;
}
