// Private state of a table component: the open table's layout, the current index
// and the conditions of its view (master link, range, filter), the row buffer and
// the cursor's cached statements. Private to the table layer.
#pragma once

#include "platform/db/engine_p.h"
#include "platform/db/row_buffer_p.h"
#include "platform/db/tbtable.h"

#include <QElapsedTimer>
#include <QHash>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct TtbTable::Impl
{
    enum Query { QFirst, QLast, QRowInView, QRowById, QCount, QInsert, QDelete, QueryCount };

    std::shared_ptr<tavro::db::engine::Connection> connection;
    tavro::db::TableDef layout; // as stored in the file
    QString quotedTable;
    QString rowIdSql;                 // the engine's row identity, as SQL
    QByteArray postWhat;              // "Posting a row of KRCSHEAD", for errors
    QString selectList;               // the row identity, then every stored column
    QHash<QString, int> columnByName; // upper-case name -> column

    // Current index: its columns, in key order.
    std::vector<int> keyColumns;
    bool uniqueKey = false;
    QString orderAsc, orderDesc; // "k1", "k2", rowid as SQL fragments

    // Conditions of the view, bound in this order: link, range from, range to, filter.
    std::vector<int> linkColumns;
    QVariantList linkValues;
    bool linkHasRow = true; // false: the master has no current row, the view is empty
    bool masterDirty = false;
    bool rangeOn = false;
    QVariantList rangeFrom, rangeTo;
    bool filterOn = false;
    QString filterSql;
    QVariantList filterParams;
    QString whereSql;                      // conditions joined with AND, or empty
    QString whereAfterSql, whereBeforeSql; // the same, range start (end) not searched by index

    // The row buffer: stored columns, then calculated fields.
    tavro::db::RowBuffer row;
    std::vector<bool> changed;
    qint64 rowId = 0;
    bool hasRow = false;
    bool eof = true, bof = true;
    bool locked = false;
    qint64 lockedRowId = 0;
    quint64 lockedSession = 0; // the engine session the lock was taken in
    // What Cancel restores.
    tavro::db::RowBuffer savedRow;
    qint64 savedRowId = 0;
    bool savedHasRow = false, savedEof = true, savedBof = true;

    std::vector<tavro::db::FieldDef> calcDefs; // declared calculated fields, in order
    std::vector<TField*> boundFields;          // in column order: stored, then calculated

    // Statements of this view, taken from the connection's cache and given back to
    // it when the view's SQL changes (another index, range or filter), so that
    // going back to an earlier index prepares nothing.
    using Handle = tavro::db::engine::StatementHandle;
    std::array<Handle, QueryCount> queries;
    std::map<int, Handle> findQueries;    // by key length
    std::map<int, Handle> nearestQueries; // by key length
    // Rows read ahead by Next or Prior in one query, served to the following moves
    // in the same direction while nothing may have changed them: the cursor still
    // stands where the batch began, the connection wrote nothing since, and the
    // batch is younger than aheadLifetimeMs (other processes' commits).
    struct AheadRow
    {
        qint64 rowId;
        tavro::db::RowBuffer values;
    };
    std::vector<AheadRow> ahead;
    // When the current row was read: the connection's stamp, this table's write
    // counter and the rollbacks then. Edit re-reads the row under its lock only
    // when one of them moved since.
    std::optional<quint64> rowStamp;
    quint64 rowWrites = 0, rowRollbacks = 0;
    std::optional<quint64> aheadStamp;
    quint64 aheadRollbacks = 0;
    size_t aheadNext = 0;
    bool aheadForward = true;
    bool aheadEnd = false;   // the batch reached the end of the view
    qint64 aheadAnchor = -1; // rowId of the row the next served row follows
    quint64 aheadGeneration = 0;
    quint64 aheadWrites = 0;
    const quint64* writes = nullptr; // the connection's write counter of this table
    QElapsedTimer aheadTimer;
    int runLength = 0; // consecutive moves in one direction
    // A walk from the first row forward: how many rows it has taken, and whether
    // it dropped rows read ahead unread (it wrote as it went); the last walk's
    // figures size the next first read.
    int walk = 0;
    bool walkWasted = false;
    int lastWalk = 1;
    bool lastWalkWasted = false;
    void endWalk()
    {
        if (walk > 0) {
            lastWalk = walk;
            lastWalkWasted = walkWasted;
        }
        walk = 0;
        walkWasted = false;
    }
    Handle nextSame, nextLater, priorSame, priorLater;
    void dropAhead()
    {
        ahead.clear();
        aheadNext = 0;
        aheadEnd = false;
        aheadAnchor = -1;
    }

    // One UPDATE per set of changed columns: posts alternate between a few sets.
    std::map<std::vector<int>, Handle> updateQueries;

    int storedCount() const { return int(layout.fields.size()); }
    int rowSize() const { return storedCount() + int(calcDefs.size()); }
    void invalidateQueries()
    {
        for (auto& query : queries)
            query.reset();
        findQueries.clear();
        nearestQueries.clear();
        nextSame.reset();
        nextLater.reset();
        priorSame.reset();
        priorLater.reset();
        dropAhead();
    }
};

// Resets a statement however the call that used it ends.
class StatementUse
{
public:
    explicit StatementUse(tavro::db::engine::Statement& statement)
        : m_statement(statement)
    {}
    ~StatementUse() { m_statement.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    tavro::db::engine::Statement& m_statement;
};
