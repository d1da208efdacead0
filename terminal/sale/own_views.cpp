// Views of the food-service features' own on the store tables. Terminal layer
// (the sale's core).
#include "terminal/sale/own_views.h"

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

std::unique_ptr<TtbTable> openOwnView(const QString& table, const QString& indexFields,
                                      const QString& filter)
{
    auto view = std::make_unique<TtbTable>();
    if (dm) {
        // The tables of the data module's database (its Alias), in its session.
        view->setSession(dm->tbSession1);
        view->setDatabaseName(dm->tbkrcshead->DatabaseName());
    }
    view->setTableName(table);
    if (!indexFields.isEmpty())
        view->setIndexFieldNames(indexFields);
    if (!filter.isEmpty()) {
        view->setFilter(filter);
        view->setFiltered(true);
    }
    view->Open();
    return view;
}

} // namespace tavro::terminal
