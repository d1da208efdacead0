// TForm1's item prices over the core (terminal/sale/sale_price.h): the item and
// line are the ones AddItem stands on while it builds the line. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button_edit.h"
#include "terminal/sale/sale_price.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

bool TForm1::LocateSaleCustomer()
{
    return tavro::terminal::locateSaleCustomer(Core());
}

double TForm1::LookupItemPrice()
{
    TtbTable& line = *dm->tbkrcsbody;
    TField& quantity = line.FieldByName(QStringLiteral("BD_QUAN"));
    const tavro::terminal::LinePrice price
        = tavro::terminal::LookupItemPrice(Core(), *dm->tbkrinmain, quantity.AsFloat());
    if (price.extension)
        line.FieldByName(QStringLiteral("BD_EXT")).setAsFloat(*price.extension);
    if (price.quantity)
        quantity.setAsFloat(*price.quantity);
    return price.price;
}
