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
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Column numbers by Latin-1 name: one hash and one compare per lookup, with no
// string made of the name.
class ColumnNames
{
public:
    // Entries in order; of equal names the first is kept.
    void build(std::vector<std::pair<QByteArray, int>> entries)
    {
        m_entries = std::move(entries);
        size_t size = 16;
        while (size < 2 * m_entries.size())
            size *= 2;
        m_mask = size - 1;
        m_slots.assign(size, -1);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const QByteArrayView name(m_entries[i].first);
            size_t slot = hash(name) & m_mask;
            while (m_slots[slot] >= 0
                   && QByteArrayView(m_entries[size_t(m_slots[slot])].first) != name)
                slot = (slot + 1) & m_mask;
            if (m_slots[slot] < 0)
                m_slots[slot] = int(i);
        }
    }
    // The column, or -1.
    int find(QByteArrayView name) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t slot = hash(name) & m_mask;; slot = (slot + 1) & m_mask) {
            const int entry = m_slots[slot];
            if (entry < 0)
                return -1;
            const QByteArray& key = m_entries[size_t(entry)].first;
            if (key.size() == name.size()
                && std::memcmp(key.constData(), name.data(), size_t(name.size())) == 0)
                return m_entries[size_t(entry)].second;
        }
    }

private:
    static size_t hash(QByteArrayView name)
    {
        quint32 h = 2166136261u; // FNV-1a
        for (const char c : name) {
            h ^= quint8(c);
            h *= 16777619u;
        }
        return h ^ (h >> 15);
    }

    std::vector<std::pair<QByteArray, int>> m_entries;
    std::vector<int> m_slots; // entry, or -1 for an empty slot
    size_t m_mask = 0;
};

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
    ColumnNames columnByLatin1;       // the same by Latin-1 name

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
    std::vector<AheadRow> ahead; // the first aheadCount are the batch
    size_t aheadCount = 0;
    // The batch was read from the view's first row, and every row before the
    // current one has been deleted since: when it runs out, the view is empty.
    bool aheadFromFirst = false;
    bool aheadOnlyDeleted = false;
    // When the current row was read: the connection's stamp, this table's write
    // counter and the rollbacks then. Edit re-reads the row under its lock only
    // when one of them moved since.
    std::optional<quint64> rowStamp;
    quint64 rowWrites = 0, rowRollbacks = 0;
    std::optional<quint64> aheadStamp;
    quint64 aheadRollbacks = 0;
    // This view's own writes to its table, and those of them that may change
    // which rows the view holds or their order (an insert, a delete, a key or,
    // under a filter, any field changed). A view's own post leaves its row
    // buffer as stored and its other rows alone: only the writes of others, and
    // its own that reorder it, make what it read stale.
    quint64 ownWrites = 0;
    quint64 orderWrites = 0;
    quint64 aheadOrderWrites = 0;
    quint64 othersWrites() const { return *writes - ownWrites; }

    // Keys that FindKey found nothing for, while nothing has changed since.
    struct Misses
    {
        static constexpr size_t kept = 16;
        std::vector<QVariantList> keys;
        std::optional<quint64> stamp;
        quint64 others = 0, own = 0, rollbacks = 0;
        QVariantList link;
    };
    Misses misses;
    // The first row as the last First read it alone, with what it was read
    // under: served again while nothing can have changed it or which row is
    // first (a sale leaves the item views on their first rows after every item).
    struct KeptFirst
    {
        bool valid = false;
        qint64 rowId = 0;
        tavro::db::RowBuffer values;
        QString sql;
        QVariantList link, rangeFrom, rangeTo, filterParams;
        bool rangeOn = false, filterOn = false;
        std::optional<quint64> stamp;
        quint64 others = 0, order = 0, rollbacks = 0;
    };
    KeptFirst first;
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
        aheadCount = 0;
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
        misses = Misses{};
        first.valid = false;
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
