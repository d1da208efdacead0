// AddItem: sells one item on the running sale (starting one when none runs):
// the checks and the operator's prompts, the line worked out from the rows read,
// then the line reference, the line, the header totals with the line's tax, the
// rewards and the item's and store's stock in one durable transaction, and the
// receipt, pole and kitchen-display lines of the stored line. Terminal layer
// (the sale's core).
#pragma once

#include <QDate>
#include <QString>

namespace tavro::terminal {

class SaleCore;

// Where the entry goes after an item: the item box, unless a refusal sends the
// operator to another box first.
enum class ItemFocus { ItemBox, OperatorBox, StationBox };

struct ItemOutcome
{
    bool added = false; // a line was stored (by this call or a nested one)
    ItemFocus focus = ItemFocus::ItemBox;
    // What the quantity box shows afterwards; empty: unchanged.
    QString quantityText;
};

// The arguments as every way of selling an item passes them.
ItemOutcome AddItem(SaleCore& core, const QString& Code, const QString& Quantity,
                    const QString& PriceText, const QString& UsePrice, const QString& PrintLine,
                    double ParentRef);

// The fields of one new sale line, worked out before anything is written.
struct SaleLineValues
{
    QString item; // BD_ITEM: the item's own CODE
    QString desc; // BD_DESC
    double quantity = 0;
    double price = 0;
    double extension = 0;
    double cost = 0;
    QDate date;
    QString store;
    QString slsp;
    QString taxable; // "Y" or not
    QString category;
    QString itemClass;
    QString itemType;
    double orgPrice = 0;
    double salesAccount = 0;
    QString salesDepartment;
    bool printed = true; // false: BD_TCODE "NO"
    double parentRef = 0;
};

} // namespace tavro::terminal
