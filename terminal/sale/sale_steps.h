// The steps of a sale that AddItem and the tender call where they belong, each
// defined in its feature's own file of the core. Terminal layer (the sale's
// core).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::terminal {

class SaleCore;
struct TerminalSettings;

// --- weighed, random-weight and cross-referenced items

// The line's quantity after the scale and tare rules for an item of unit Uom
// and tare Weight, sold with the typed Quantity.
double WeighLine(SaleCore& core, const QString& Uom, double Weight, double Quantity);

// What a random-weight label sells instead of the code typed: AddItem is called
// with these; none when Code is not such a label.
struct LabelItem
{
    QString code;
    QString quantity;
    QString priceText;
};
std::optional<LabelItem> RandomWeightLabel(const TerminalSettings& settings, const QString& Code);

// The item code of a manufacturer's or cross-reference code; empty when none
// matches.
QString FindCrossReference(SaleCore& core, const QString& Code);

// --- recipes and follow-on items

// Queues the follow-on items of item Code sold in Quantity into the context's
// FollowOnItems; ParentRef is the line reference the item's line is about to
// take.
void QueueFollowOnItems(SaleCore& core, const QString& Code, double Quantity, double ParentRef);

// Takes the last queued follow-on item off the queue and adds it with AddItem;
// ParentRef is the calling AddItem's own.
void AddNextFollowOnItem(SaleCore& core, double ParentRef);

// --- customer rewards (built: customer_rewards.cpp)

// What UpdateRewards works on: the line just stored and its sale.
struct RewardLine
{
    QString type;     // BD_TYPE
    QString item;     // BD_ITEM
    double quantity;  // BD_QUAN
    QString customer; // HD_CODE
    double tran;      // HD_TRAN
};
// Writes the line's reward points into KRCRHIST inside the item's transaction and
// returns the receipt lines it adds.
QStringList UpdateRewards(SaleCore& core, const RewardLine& line);

// The open reward points of a customer (ShowPoints shows them).
double CustomerPoints(SaleCore& core, const QString& Customer);

} // namespace tavro::terminal
