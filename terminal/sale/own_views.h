// Views of the food-service features' own on the store tables: a table cursor
// on the data module's session, with its index and filter set and opened, so a
// step can find its rows by key without moving a view the sale screen and the
// dialogs share. Terminal layer (the sale's core).
#pragma once

#include <QString>

#include <memory>

class TtbTable;

namespace tavro::terminal {

// An open view of `table` on the data module's session (so that it takes part
// in that session's transactions) ordered by `indexFields` ("CODE;NUM"; empty:
// insertion order), with `filter` applied when it is not empty.
std::unique_ptr<TtbTable> openOwnView(const QString& table, const QString& indexFields,
                                      const QString& filter = {});

} // namespace tavro::terminal
