// Test support of the shift tests of the core (clock, X and Z totals, paid out):
// the stored rows of tables read afresh, and a sweep of one failing write over
// an operation that must write whole or not at all.
#pragma once

#include "platform/db/db_errors.h"
#include "platform/db/fault_injector.h"
#include "platform/db/tbtable.h"

#include "tests/terminal/qstring_print.h"
#include "tests/terminal/store_rows.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>

namespace shifttest {

// Every row of the tables, one text per row, read through views of their own.
inline QStringList storedRows(const QStringList& tables)
{
    QStringList rows;
    for (const QString& name : tables) {
        TtbTable table;
        table.setTableName(name);
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (const TField* field : table.Fields())
                cells << field->AsString();
            rows << name + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

using storerows::storedRow;

// Runs `operation` with the Nth write failing, N = 0, 1, ... until no fault
// fires: after each failure the tables hold exactly what they held before.
// Returns the number of writes the operation made.
inline int sweepFailingWrites(const QStringList& tables, const std::function<void()>& operation)
{
    const QStringList before = storedRows(tables);
    for (int n = 0; n < 100; ++n) {
        tavro::db::FaultInjector::setFailAfter(n);
        bool threw = false;
        try {
            operation();
        } catch (const EDatabaseError&) {
            threw = true;
        }
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (!fired)
            return n;
        SCOPED_TRACE(n);
        EXPECT_TRUE(threw);
        EXPECT_EQ(storedRows(tables), before);
    }
    ADD_FAILURE() << "the operation never ran without a fault";
    return -1;
}

} // namespace shifttest
