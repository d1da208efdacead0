// Recipes as the sale uses them: an item's KRINRECI rows read by key into values,
// the follow-on items they queue (fixed-width records in the sale's
// FollowOnItems, taken back last-in first-out) and the item lists of the choice
// panels. QueueFollowOnItems (sale_steps.h) is the step of a sale that queues.
// Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tavro::terminal {

// Positions of a recipe row: ITEMS1..30 and QUANTITY30, the pick count of a
// choice list; a follow-on row uses the first 20 positions.
inline constexpr int recipePositions = 30;
inline constexpr int followOnPositions = 20;
inline constexpr int recipePrintFlags = 28; // PRINT1..28

// One KRINRECI row, position n at [n - 1] (print flags past 28 are empty).
struct RecipeRow
{
    QString code;
    QString type; // "F" follow-on items, "P" page, "?" item choice, "C" category choice
    QString desc;
    std::array<QString, recipePositions> items;
    std::array<QString, recipePositions> usePrice;
    std::array<QString, recipePositions> print;
    std::array<double, recipePositions> quantity{};
};

// The row of item (or department) `code` and `type`; none when there is none.
std::optional<RecipeRow> readRecipeRow(const QString& code, const QString& type);

// One queued follow-on item.
struct FollowOnItem
{
    QString code;
    QString usePrice;     // "N": no price
    QString print;        // "Y": on the receipt
    QString quantityText; // as AddItem takes it
    double parentRef = 0; // the line that queued it
};

// The record of a follow-on item as the queue holds it:
// Format("%-20s%1s%1s%11.2f%11.2f", code, use-price flag, print flag, quantity,
// parent line reference).
QString followOnRecord(const QString& code, const QString& usePrice, const QString& print,
                       double quantity, double parentRef);
// Reads a record back; the code loses its padding. Numbers wider than their
// columns are read whole.
FollowOnItem parseFollowOnRecord(const QString& record);

// The records of an "F" row for a line of `lineQuantity` that takes the reference
// `parentRef`: every position 1 to 20 whose code is filled beyond four blanks, in
// position order, each quantity times the line's.
QStringList followOnRecords(const RecipeRow& row, double lineQuantity, double parentRef);

// The item codes of a "?" row, filled beyond four blanks, in position order.
QStringList choiceItems(const RecipeRow& row);
// The picks that close the panel of a "?" row: QUANTITY30 rounded, halves to even.
int choiceLimit(const RecipeRow& row);

// The codes of the items of category `category` (CAT), in code order.
QStringList categoryItems(const QString& category);
// The description of item `code` as the choice panels show it; none when the
// code names no item.
std::optional<QString> choiceCaption(const QString& code);

} // namespace tavro::terminal
