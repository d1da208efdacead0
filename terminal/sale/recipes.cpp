// Recipes, follow-on items and choice lists. Terminal layer (the sale's core).
#include "terminal/sale/recipes.h"

#include "platform/db/field_access.h"
#include "platform/db/filter_parser.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/rtl/moment.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_item.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

#include <QHash>

namespace tavro::terminal {

namespace {

// Reads recipe rows into plain values and turns them into queued follow-on items or choice lists.
// Selling an item queues its follow-on rows as fixed-width text records in the sale's context;
// each later call takes the newest record off, parses it and sells it through AddItem. Choice
// panels use the same row reader, plus lookups in the item view. Lookups move the shared table
// cursors, so results are copied out before they are returned.
constexpr int filledBlanks = 4;

// Whether a code has recipe rows of any kind, as found in this moment: most
// items have none, and selling one asks for four kinds.
bool hasAnyRecipe(TtbTable& recipes, const QString& code)
{
    // The answers are kept across calls but only for one moment value, so a recipe added later is
    // seen as soon as the moment changes.
    static quint64 moment = 0;
    static QHash<QString, bool> known;
    const quint64 now = tavro::rtl::currentMoment();
    // Without a current moment nothing can be cached; true only means "perhaps", and the caller's
    // own lookup decides.
    if (now == 0)
        return true;
    if (now != moment) {
        moment = now;
        known.clear();
    }
    const auto found = known.constFind(code);
    if (found != known.constEnd())
        return *found;
    // Only the first field of the index is given, so a row of any type matches.
    const bool any = findOn(recipes, QStringLiteral("CODE;TYPE"), {code});
    known.insert(code, any);
    return any;
}

} // namespace

std::optional<RecipeRow> readRecipeRow(const QString& code, const QString& type)
{
    if (!dm || !dm->tbKRINRECI->Active())
        return std::nullopt;
    TtbTable& recipes = *dm->tbKRINRECI;
    // The second lookup is needed even after a yes: the first may come from the cache without
    // moving the cursor, or stop on a row of another type.
    if (!hasAnyRecipe(recipes, code) || !findOn(recipes, QStringLiteral("CODE;TYPE"), {code, type}))
        return std::nullopt;
    using tavro::db::numAt;
    using tavro::db::str;
    using tavro::db::strAt;
    RecipeRow row;
    row.code = str(recipes, "CODE");
    row.type = str(recipes, "TYPE");
    row.desc = str(recipes, "DESC");
    for (int n = 1; n <= recipePositions; ++n) {
        row.items[n - 1] = strAt(recipes, "ITEMS", n);
        row.usePrice[n - 1] = strAt(recipes, "USE_PRICE", n);
        // PRINT has fewer positions than the other arrays, so reading it must stop earlier.
        if (n <= recipePrintFlags)
            row.print[n - 1] = strAt(recipes, "PRINT", n);
        row.quantity[n - 1] = numAt(recipes, "QUANTITY", n);
    }
    return row;
}

QString followOnRecord(const QString& code, const QString& usePrice, const QString& print,
                       double quantity, double parentRef)
{
    // Flags are cut to one character and padded when empty, which keeps the columns fixed: code at
    // 0 to 19, flags at 20 and 21, numbers from 22.
    return Format(QStringLiteral("%-20s%1s%1s%11.2f%11.2f"), code, usePrice.left(1), print.left(1),
                  quantity, parentRef);
}

FollowOnItem parseFollowOnRecord(const QString& record)
{
    FollowOnItem item;
    item.code = TrimRight(record.left(20));
    item.usePrice = record.mid(20, 1);
    item.print = record.mid(21, 1);
    // Splitting on blanks instead of by column copes with a quantity that outgrew its width. A
    // missing number gives an empty quantity text or a parent reference of 0.
    const QStringList numbers = record.mid(22).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    item.quantityText = numbers.value(0);
    item.parentRef = StrToFloatDef(numbers.value(1), 0);
    return item;
}

QStringList followOnRecords(const RecipeRow& row, double lineQuantity, double parentRef)
{
    QStringList records;
    for (int i = 0; i < followOnPositions; ++i) {
        if (tavro::rtl::FilledBeyondBlanks(row.items[i], filledBlanks))
            records << followOnRecord(row.items[i], row.usePrice[i], row.print[i],
                                      row.quantity[i] * lineQuantity, parentRef);
    }
    return records;
}

QStringList choiceItems(const RecipeRow& row)
{
    QStringList items;
    for (const QString& code : row.items) {
        if (tavro::rtl::FilledBeyondBlanks(code, filledBlanks))
            items << code;
    }
    return items;
}

int choiceLimit(const RecipeRow& row)
{
    // The last position serves as the pick count: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(Round(row.quantity[recipePositions - 1]));
}

QStringList categoryItems(const QString& category)
{
    if (!dm)
        return {};
    // A cursor of its own: the filter stays off the data module's item view.
    const TtbTable& view = *dm->tbkrinmainlook;
    // Session, names, index and filter are all set before Open, so the loop below walks only this
    // category, in code order.
    TtbTable items;
    items.setSession(&view.Session());
    items.setDatabaseName(view.DatabaseName());
    items.setTableName(view.TableName());
    items.setReadOnly(true);
    items.setIndexFieldNames(QStringLiteral("CODE"));
    items.setFilter(QStringLiteral("CAT = ") + tavro::db::QuotedFilterValue(category));
    items.setFiltered(true);
    items.Open();
    QStringList codes;
    for (items.First(); !items.Eof(); items.Next())
        codes << tavro::db::str(items, "CODE");
    return codes;
}

std::optional<QString> choiceCaption(const QString& code)
{
    // Needs the data module to exist, and moves the shared item view to the code it finds.
    TtbTable& items = *dm->tbkrinmainlook;
    // Looked up as AddItem looks the code up when it is picked.
    if (!items.Active() || !findOn(items, QStringLiteral("CODE"), {UpperCase(code)}))
        return std::nullopt;
    return tavro::db::str(items, "DESC");
}

void QueueFollowOnItems(SaleCore& core, const QString& Code, double Quantity, double ParentRef)
{
    // Records go to the end of the queue and are taken from the end, so items A, B, C are sold as
    // C, B, A, and anything queued in between goes first.
    if (const std::optional<RecipeRow> row = readRecipeRow(UpperCase(Code), QStringLiteral("F")))
        core.context().Sale.FollowOnItems << followOnRecords(*row, Quantity, ParentRef);
}

void AddNextFollowOnItem(SaleCore& core, double ParentRef)
{
    QStringList& queue = core.context().Sale.FollowOnItems;
    if (queue.isEmpty())
        return;
    // The record leaves the queue before AddItem runs, so it cannot be taken twice if selling the
    // item touches the queue.
    const FollowOnItem next = parseFollowOnRecord(queue.takeLast());
    // The whole chain hangs on the line that started it.
    AddItem(core, next.code, next.quantityText, QString(), next.usePrice, next.print,
            ParentRef > 0 ? ParentRef : next.parentRef);
}

} // namespace tavro::terminal
