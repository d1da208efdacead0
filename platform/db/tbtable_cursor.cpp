// The table component's cursor: current index, the view's conditions (master
// link, range, filter) and the keyset queries behind every move and search.
// Part of the table layer.
#include "platform/db/tbtable.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_values_p.h"
#include "platform/db/filter_parser.h"
#include "platform/db/tbtable_p.h"
#include "platform/db/tdatasource.h"

#include <array>
#include <bit>
#include <cmath>

using namespace tavro::db;

namespace {

// Blank parts vanish and the others are trimmed, so "A; ;B" gives A and B. Case is kept; callers
// compare without regard to it.
QStringList splitFields(const QString& fields)
{
    QStringList names;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    }
    return names;
}

// How long rows read ahead stand for the stored rows: other processes' commits are
// seen by the first move after this, as if they had committed that much later.
constexpr int aheadLifetimeMs = 50;

// For a count of 3 this gives "?,?,?", the right-hand side of a row value comparison. The caller
// binds exactly that many values, in index field order.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// --- index ------------------------------------------------------------------------

std::optional<IndexDef> TtbTable::resolveIndex(const QString& indexName,
                                               const QString& indexFieldNames) const
{
    // Field names win over an index name when both are given, which is why each setter below
    // clears the other property. With both blank the result is empty, and the view is then ordered
    // by row identity alone.
    if (!indexFieldNames.trimmed().isEmpty()) {
        const QStringList wanted = splitFields(indexFieldNames);
        const IndexDef* best = nullptr;
        for (const IndexDef& index : d->layout.indexes) {
            if (index.fields.size() < wanted.size())
                continue;
            bool leading = true;
            for (int i = 0; i < wanted.size() && leading; ++i)
                leading = index.fields[i].compare(wanted[i], Qt::CaseInsensitive) == 0;
            // The shortest index that starts with the wanted fields wins: for A, an index on (A,
            // B) is preferred to one on (A, B, C). Of two equally short ones the first in the
            // layout stays, because the comparison is strict.
            if (leading && (!best || index.fields.size() < best->fields.size()))
                best = &index;
        }
        if (!best)
            throw EDatabaseError(QStringLiteral("Table %1 has no index on the fields %2")
                                     .arg(m_tableName, wanted.join(QLatin1Char(';'))));
        return *best;
    }
    if (!indexName.trimmed().isEmpty()) {
        for (const IndexDef& index : d->layout.indexes) {
            if (index.name.compare(indexName.trimmed(), Qt::CaseInsensitive) == 0)
                return index;
        }
        throw EDatabaseError(
            QStringLiteral("Table %1 has no index named \"%2\"").arg(m_tableName, indexName));
    }
    return std::nullopt;
}

void TtbTable::applyIndex(const std::optional<IndexDef>& index)
{
    // Keys and link are built in locals and moved into the cursor only after every check has
    // passed, so an exception here leaves the earlier index, order and conditions in force.
    std::vector<int> keys;
    if (index) {
        for (const QString& name : index->fields) {
            const auto it = d->columnByName.constFind(name.toUpper());
            // Columns numbered from storedCount() up have no stored column behind them, so they
            // cannot appear in an ORDER BY or a condition and are refused like unknown names.
            if (it == d->columnByName.constEnd() || it.value() >= d->storedCount())
                throw EDatabaseError(
                    QStringLiteral("Index \"%1\" of table %2 names the unknown field %3")
                        .arg(index->name, m_tableName, name));
            keys.push_back(it.value());
        }
    }
    std::vector<int> link;
    if (linked()) {
        const QStringList masterFields = splitFields(m_masterFields);
        // The link takes the first columns of the index, one for each master field. With two
        // master fields and an index on (A, B, C), the link columns are A and B, and C orders the
        // rows within one master row.
        if (int(keys.size()) < masterFields.size())
            throw EDatabaseError(QStringLiteral("Table %1: the master link on %2 needs an index "
                                                "whose leading fields take those values")
                                     .arg(m_tableName, masterFields.join(QLatin1Char(';'))));
        link.assign(keys.begin(), keys.begin() + masterFields.size());
    }
    d->keyColumns = std::move(keys);
    // Keys of a unique index never tie: the row identity adds nothing to the order.
    d->uniqueKey = index && index->unique && !d->keyColumns.empty();
    d->linkColumns = std::move(link);
    QStringList asc, desc;
    for (int column : d->keyColumns) {
        const QString name = engine::quoteIdentifier(d->layout.fields[column].name);
        asc << name;
        desc << name + QStringLiteral(" DESC");
    }
    // Unless the index is unique, the row identity is appended as the last sort term. It makes the
    // order total, which the keyset moves depend on: among equal keys, "after this row" would
    // otherwise have no meaning and rows could be skipped or repeated.
    if (!d->uniqueKey) {
        asc << d->rowIdSql;
        desc << d->rowIdSql + QStringLiteral(" DESC");
    }
    d->orderAsc = asc.join(QStringLiteral(", "));
    d->orderDesc = desc.join(QStringLiteral(", "));
    // Range bounds are values for the leading fields of the old index; against the new columns
    // they would compare unrelated data, so an index change drops the range.
    d->rangeOn = false;
    d->rangeFrom.clear();
    d->rangeTo.clear();
    rebuildWhere();
}

QStringList TtbTable::currentIndexFields() const
{
    QStringList names;
    for (int column : d->keyColumns)
        names << d->layout.fields[column].name;
    return names;
}

// Indexes are compared by their field lists alone, in order and without regard to case; the name
// plays no part. No index matches only an empty key list.
bool TtbTable::hasIndex(const std::optional<IndexDef>& index) const
{
    const qsizetype count = index ? index->fields.size() : 0;
    if (qsizetype(d->keyColumns.size()) != count)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (d->layout.fields[d->keyColumns[size_t(i)]].name.compare(index->fields[i],
                                                                    Qt::CaseInsensitive)
            != 0)
            return false;
    }
    return true;
}

void TtbTable::switchIndex(const std::optional<IndexDef>& index)
{
    checkBrowseMode();
    // The index the view already has (and no range to cancel): nothing to do, and
    // the view's statements stay prepared.
    if (hasIndex(index) && !d->rangeOn)
        return;
    // The order matters: applyIndex sets the link columns and conditions, refreshLink follows on
    // them, and keepPosition then looks up the current row by its identity in the new view,
    // falling back to the first row.
    applyIndex(index);
    refreshLink();
    keepPosition();
}

void TtbTable::setIndexName(const QString& name)
{
    // The switch comes before the assignments, so if the index is not found or the switch throws,
    // both properties still describe the index in use. On a closed table the name is only
    // remembered, unchecked.
    if (Active())
        switchIndex(resolveIndex(name, QString()));
    m_indexName = name;
    m_indexFieldNames.clear();
}

void TtbTable::setIndexFieldNames(const QString& fields)
{
    if (Active())
        switchIndex(resolveIndex(QString(), fields));
    m_indexFieldNames = fields;
    m_indexName.clear();
}

// --- conditions -------------------------------------------------------------------

QString TtbTable::keyPrefixTuple(int count, bool unindexed) const
{
    // The result is a row value such as ("A", "B"), which SQL compares field by field from the
    // left: (5, 9) comes before (6, 1). The count may be smaller than the number of key columns,
    // for a search or range on a prefix.
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString column = engine::quoteIdentifier(d->layout.fields[d->keyColumns[i]].name);
        names << (unindexed ? d->connection->unindexed(column) : column);
    }
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TtbTable::rebuildWhere()
{
    // The conditions, and the same with the range bound on one side left out of
    // the index search (a filter still): a seek from the current key must start
    // at the key, not at the range's start.
    auto build = [this](int unindexedSide) {
        QStringList parts;
        for (int column : d->linkColumns)
            parts << engine::quoteIdentifier(d->layout.fields[column].name)
                         + QStringLiteral(" = ?");
        if (d->rangeOn) {
            // Both bounds are inclusive and compare only the fields given. On an index (A, B), a
            // range from (5) to (5) keeps every row with A = 5, whatever B holds.
            if (!d->rangeFrom.isEmpty())
                parts << keyPrefixTuple(int(d->rangeFrom.size()), unindexedSide > 0)
                             + QStringLiteral(" >= (") + placeholders(int(d->rangeFrom.size()))
                             + QLatin1Char(')');
            if (!d->rangeTo.isEmpty())
                parts << keyPrefixTuple(int(d->rangeTo.size()), unindexedSide < 0)
                             + QStringLiteral(" <= (") + placeholders(int(d->rangeTo.size()))
                             + QLatin1Char(')');
        }
        if (d->filterOn)
            parts << QLatin1Char('(') + d->filterSql + QLatin1Char(')');
        return parts.join(QStringLiteral(" AND "));
    };
    // The After text is for forward seeks and hides the lower bound from the index; Before hides
    // the upper one for backward seeks. With a range of 10 to 20 and the current key at 15, moving
    // forward searches from 15 up to 20 instead of starting again at 10.
    d->whereSql = build(0);
    d->whereAfterSql = build(1);
    d->whereBeforeSql = build(-1);
    // Prepared queries have the old conditions in their text, so they must be dropped whenever
    // these strings change; otherwise bindWhere would bind values to placeholders that no longer
    // match.
    d->invalidateQueries();
}

int TtbTable::bindWhere(engine::Statement& statement, int param) const
{
    // Binds the values for whereSql or either of its two variants, which share the same
    // placeholders, and returns the number of the next free parameter. Callers go on from there
    // with their key values and row limit.
    for (const QVariant& value : std::as_const(d->linkValues))
        statement.bind(param++, value);
    if (d->rangeOn) {
        for (const QVariant& value : std::as_const(d->rangeFrom))
            statement.bind(param++, value);
        for (const QVariant& value : std::as_const(d->rangeTo))
            statement.bind(param++, value);
    }
    if (d->filterOn) {
        for (const QVariant& value : std::as_const(d->filterParams))
            statement.bind(param++, value);
    }
    return param;
}

QString TtbTable::whereWith(const QString& extra) const
{
    return whereWith(d->whereSql, extra);
}

QString TtbTable::whereWith(const QString& conditions, const QString& extra) const
{
    // Either part may be empty. With both empty there is no WHERE at all, since a bare keyword
    // would not parse.
    if (conditions.isEmpty())
        return extra.isEmpty() ? QString() : QStringLiteral(" WHERE ") + extra;
    return QStringLiteral(" WHERE ") + conditions
           + (extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra);
}

// The rows after (forward) or before a key in index order, in two parts: the
// rows of an equal key with a later rowid, then the rows of a later key. SQLite
// seeks an index only on the index's own columns of a row value, so one query
// on (k1, …, rowid) would step through every row of an equal key from the first.
engine::Statement& TtbTable::keysetQuery(bool forward, bool sameKey)
{
    // Four slots hold the two parts for the two directions. They are filled on first use and serve
    // every later move until the conditions change.
    auto& slot = forward ? (sameKey ? d->nextSame : d->nextLater)
                         : (sameKey ? d->priorSame : d->priorLater);
    if (slot)
        return *slot;
    const QString after = forward ? QStringLiteral(" > ") : QStringLiteral(" < ");
    const int keys = int(d->keyColumns.size());
    QString condition, where;
    if (sameKey) {
        // For an index on A with the current row at A = 5 and row identity 12, this part asks for
        // A = 5 AND rowid > 12, and the other part for (A) > (5). Equality already fixes the key,
        // so the plain conditions will do here.
        QStringList equal;
        for (int column : d->keyColumns)
            equal << engine::quoteIdentifier(d->layout.fields[column].name)
                         + QStringLiteral(" = ?");
        condition = equal.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + d->rowIdSql
                    + after + QStringLiteral("?");
        where = d->whereSql;
    } else if (keys == 0) {
        // Without key columns the row identity is the whole order, and one comparison covers every
        // following row.
        condition = d->rowIdSql + after + QStringLiteral("?");
        where = d->whereSql;
    } else {
        condition = keyPrefixTuple(keys) + after + QLatin1Char('(') + placeholders(keys)
                    + QLatin1Char(')');
        where = forward ? d->whereAfterSql : d->whereBeforeSql;
    }
    slot = d->connection->cached(
        QStringLiteral("SELECT %1 FROM %2").arg(d->selectList, d->quotedTable)
        + whereWith(where, condition) + QStringLiteral(" ORDER BY ")
        + (forward ? d->orderAsc : d->orderDesc) + d->connection->limit());
    return *slot;
}

// Steps a bound row query: the first row becomes current (when none was read
// yet), the others are kept as rows read ahead. Returns the rows read in all.
int TtbTable::collectRows(engine::Statement& q, int rows, const char* what)
{
    while (q.step(what)) {
        // A count above zero means the current row has already been read, possibly by the query
        // before this one. That lets readKeyset run two queries in a row and have the second
        // append to what the first collected.
        if (rows == 0) {
            loadRow(q);
        } else {
            // The buffers of an earlier batch are used again.
            if (d->aheadCount == d->ahead.size())
                d->ahead.emplace_back();
            Impl::AheadRow& row = d->ahead[d->aheadCount++];
            // Result column 0 is the row identity; the table's fields follow from column 1, as
            // readColumns expects.
            row.rowId = q.columnInt(0);
            row.values.resize(d->rowSize());
            readColumns(q, row.values);
        }
        ++rows;
    }
    return rows;
}

// The key holds the key column values followed by the row identity, as currentKey builds it.
// Returns the number of rows read, the new current row included; on 0 the current row is
// untouched.
int TtbTable::readKeyset(bool forward, const QVariantList& key, int limit)
{
    const char* what = forward ? "Moving to the next row" : "Moving to the prior row";
    const int keys = int(d->keyColumns.size());
    int rows = 0;
    auto run = [&](engine::Statement& q, bool sameKey) {
        StatementUse use(q);
        int param = bindWhere(q);
        // The equal-key query takes the whole list, row identity included. The later-key query
        // takes only the key columns, so the last element is left out; binding it would shift the
        // limit to the wrong parameter.
        if (sameKey || keys == 0) {
            for (const QVariant& value : key)
                q.bind(param++, value);
        } else {
            for (int i = 0; i < keys; ++i)
                q.bind(param++, key[i]);
        }
        // The second query asks only for what is still missing: with a limit of 4 and 3 rows found
        // under the same key, it reads at most 1.
        q.bindInt(param, limit - rows);
        rows = collectRows(q, rows, what);
    };
    // Rows of the same key come first in index order, so this query must run before the other. A
    // unique key has no such rows, and without an index there is no key to share.
    if (keys > 0 && !d->uniqueKey)
        run(keysetQuery(forward, true), true);
    if (rows < limit)
        run(keysetQuery(forward, false), false);
    return rows;
}

void TtbTable::startAhead(bool forward, int rows, int limit)
{
    // Fewer rows than asked for means the view ends with this batch, so a later step can report
    // the end without a query. A full batch proves nothing, even if no row follows it.
    d->aheadEnd = rows < limit;
    d->aheadForward = forward;
    // The state is noted as of the row just loaded, so this must run after loadRow or noteRowRead
    // has set the row's identity and stamp. aheadServes compares these marks before any row of the
    // batch is used.
    d->aheadAnchor = d->rowId;
    d->aheadGeneration = d->connection->generation;
    d->aheadWrites = d->othersWrites();
    d->aheadOrderWrites = d->orderWrites;
    d->aheadStamp = d->rowStamp;
    d->aheadRollbacks = d->connection->rollbacks;
    d->aheadTimer.start();
}

engine::Statement& TtbTable::query(int kind)
{
    auto& slot = d->queries[kind];
    if (slot)
        return *slot;
    const QString from = QStringLiteral("SELECT %1 FROM %2").arg(d->selectList, d->quotedTable);
    QString sql;
    switch (kind) {
    // QFirst ends with a bound row limit, because doFirst may read a whole batch, while QLast
    // reads one row and has no such parameter.
    case Impl::QFirst:
        sql = from + whereWith({}) + QStringLiteral(" ORDER BY ") + d->orderAsc
              + d->connection->limit();
        break;
    case Impl::QLast:
        sql = from + whereWith({}) + QStringLiteral(" ORDER BY ") + d->orderDesc
              + d->connection->limitOne();
        break;
    case Impl::QRowInView:
        sql = from + whereWith(d->rowIdSql + QStringLiteral(" = ?"));
        break;
    // This one leaves out the view's conditions, so it finds a row that the link, range or filter
    // excludes, and its only parameter is number 1.
    case Impl::QRowById:
        sql = from + QStringLiteral(" WHERE ") + d->rowIdSql + QStringLiteral(" = ?");
        break;
    case Impl::QCount:
        sql = QStringLiteral("SELECT count(*) FROM %1").arg(d->quotedTable) + whereWith({});
        break;
    default:
        Q_UNREACHABLE();
    }
    slot = d->connection->cached(sql);
    return *slot;
}

engine::Statement& TtbTable::keyQuery(bool nearest, int count)
{
    // Statements are kept by the number of key values, since a search on one field and one on two
    // have different text.
    auto& cache = nearest ? d->nearestQueries : d->findQueries;
    auto it = cache.find(count);
    if (it != cache.end())
        return *it->second;
    QString condition;
    if (nearest) {
        // The comparison is on the row value as a whole: searching (5, 3) accepts (5, 3), (5, 4)
        // and (6, 0). The ascending order with a limit of one then picks the nearest.
        condition = keyPrefixTuple(count) + QStringLiteral(" >= (") + placeholders(count)
                    + QLatin1Char(')');
    } else {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts << engine::quoteIdentifier(d->layout.fields[d->keyColumns[i]].name)
                         + QStringLiteral(" = ?");
        // With fewer values than key fields several rows can match; the ordering makes the result
        // the first of them in the index.
        condition = parts.join(QStringLiteral(" AND "));
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(d->selectList, d->quotedTable)
                        + whereWith(condition) + QStringLiteral(" ORDER BY ") + d->orderAsc
                        + d->connection->limitOne();
    return *cache.emplace(count, d->connection->cached(sql)).first->second;
}

void TtbTable::applyFilter(const QString& text)
{
    // Only stored fields are offered to the parser, because the filter is evaluated by the
    // database, where other fields have no column.
    const auto resolver = [this](const QString& name) -> std::optional<FieldDef> {
        const auto it = d->columnByName.constFind(name.trimmed().toUpper());
        if (it == d->columnByName.constEnd() || it.value() >= d->storedCount())
            return std::nullopt;
        return d->layout.fields[it.value()];
    };
    const FilterCondition condition = parseFilter(text, resolver, m_filterOptions);
    // The text is parsed into a local first, so a parse error leaves the old filter working. A
    // condition that comes out blank switches the filter off, as empty parentheses would not be
    // valid SQL.
    d->filterOn = !condition.sql.trimmed().isEmpty();
    d->filterSql = condition.sql;
    d->filterParams = condition.params;
    rebuildWhere();
}

void TtbTable::setFilter(const QString& text)
{
    // The new text is applied at once only when the table is open and filtering is on; otherwise
    // it is just stored. It is stored after applyFilter succeeds, so a rejected filter does not
    // replace the one in use.
    if (Active() && m_filtered) {
        checkBrowseMode();
        applyFilter(text);
        m_filter = text;
        doFirst();
        notifyData();
        return;
    }
    m_filter = text;
}

void TtbTable::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active()) {
        checkBrowseMode();
        if (on) {
            applyFilter(m_filter);
        } else {
            d->filterOn = false;
            d->filterSql.clear();
            d->filterParams.clear();
            rebuildWhere();
        }
        // The property changes only once the conditions have been rebuilt. The cursor then goes to
        // the first row, as the old current row may not be in the new view.
        m_filtered = on;
        doFirst();
        notifyData();
        return;
    }
    m_filtered = on;
}

QVariantList TtbTable::keyValues(const QVariantList& values, const char* operation) const
{
    if (d->keyColumns.empty())
        throw EDatabaseError(QStringLiteral("%1: table %2 has no current index")
                                 .arg(QLatin1String(operation), m_tableName));
    // Fewer values than key fields are allowed and mean a search on the leading fields; more have
    // no column to go to.
    if (values.size() > int(d->keyColumns.size()))
        throw EDatabaseError(QStringLiteral("%1: %2 values given for the %3 fields of the index of "
                                            "table %4")
                                 .arg(QLatin1String(operation))
                                 .arg(values.size())
                                 .arg(d->keyColumns.size())
                                 .arg(m_tableName));
    QVariantList stored;
    // Value i belongs to key column i, counted from the start of the index. In a linked view the
    // link columns come first, so they must be included in the values given. Conversion to stored
    // form makes them comparable with the table's contents.
    for (int i = 0; i < values.size(); ++i)
        stored << values::toStored(d->layout.fields[d->keyColumns[i]], values[i], m_tableName,
                                   false);
    return stored;
}

void TtbTable::SetRange(const QVariantList& from, const QVariantList& to)
{
    checkActive("SetRange");
    // Both bounds are converted before anything changes, so a bad value in either leaves the
    // previous range and position as they were.
    const QVariantList storedFrom = keyValues(from, "SetRange");
    const QVariantList storedTo = keyValues(to, "SetRange");
    checkBrowseMode();
    syncWithMaster();
    d->rangeOn = true;
    d->rangeFrom = storedFrom;
    d->rangeTo = storedTo;
    rebuildWhere();
    doFirst();
    notifyData();
}

void TtbTable::CancelRange()
{
    checkActive("CancelRange");
    checkBrowseMode();
    syncWithMaster();
    if (!d->rangeOn)
        return;
    d->rangeOn = false;
    d->rangeFrom.clear();
    d->rangeTo.clear();
    rebuildWhere();
    doFirst();
    notifyData();
}

// --- reading rows -----------------------------------------------------------------

// Copies the row's columns as they are stored: numbers as numbers, text as its
// bytes. A value that does not fit its field (another program wrote it) is kept
// with what is wrong with it, for the field's readers to report.
void TtbTable::readColumns(const engine::Statement& statement, RowBuffer& values) const
{
    using engine::ColumnType;
    // The same buffer serves row after row, so the texts of the previous row are cleared before
    // new ones are set.
    values.clearText();
    const QList<FieldDef>& fields = d->layout.fields;
    for (int i = 0; i < int(fields.size()); ++i) {
        const FieldDef& def = fields[i];
        const int column = i + 1;
        // Text fields take the column as text whatever its type.
        const ColumnType type
            = isNumberType(def.type) ? statement.columnType(column) : ColumnType::Text;
        switch (def.type) {
        case FieldType::Float:
        case FieldType::Money:
            if (type == ColumnType::Text)
                values.setText(i, statement.columnBytes(column), CellProblem::NotANumber);
            else
                values.setNumber(i, statement.columnDouble(column));
            break;
        case FieldType::SmallInt:
            if (type == ColumnType::Text) {
                values.setText(i, statement.columnBytes(column), CellProblem::NotANumber);
            } else {
                const double number = statement.columnDouble(column);
                // The double is checked before it is taken as an integer: 40000 is out of range
                // and 2.5 has a fraction, so both are kept as their text and marked NotAnInteger.
                if (number >= -32768 && number <= 32767 && std::trunc(number) == number)
                    values.setNumber(i, number);
                else
                    values.setText(i, statement.columnBytes(column), CellProblem::NotAnInteger);
            }
            break;
        case FieldType::String: {
            const QByteArrayView text = statement.columnBytes(column);
            // Characters are never more than bytes; only a long text needs counting.
            const bool tooLong
                = text.size() > def.size && QString::fromUtf8(text).size() > def.size;
            values.setText(i, text, tooLong ? CellProblem::TooLong : CellProblem::None);
            break;
        }
        case FieldType::Date:
        case FieldType::Time:
            values.setText(i, statement.columnBytes(column));
            break;
        }
    }
}

void TtbTable::loadRow(const engine::Statement& statement)
{
    // Sets the row but not eof or bof, since only the caller knows what kind of move brought it
    // here. Calculated fields come last because they are worked out from the values just read.
    d->rowId = statement.columnInt(0);
    readColumns(statement, d->row);
    d->hasRow = true;
    noteRowRead();
    calculateFields();
}

void TtbTable::noteRowRead()
{
    d->rowStamp = d->connection->readStamp();
    d->rowWrites = d->othersWrites();
    d->rowRollbacks = d->connection->rollbacks;
}

// The row counts as current only if its stamp and both counters still match those noted when it
// was read. The counters are compared first, so the fresh stamp is asked for only when they agree.
// A row without a stamp is never current.
bool TtbTable::rowIsCurrent() const
{
    if (!d->rowStamp || d->rowWrites != d->othersWrites()
        || d->rowRollbacks != d->connection->rollbacks)
        return false;
    return d->connection->freshStamp() == d->rowStamp;
}

bool TtbTable::aheadServes(bool forward) const
{
    // Every condition must hold: same direction, the batch still follows the current row, no
    // change in the counters, and an age under the limit. The timer starts when the batch is read
    // and is not restarted as rows are served, so the last row of a batch is held to the same age
    // as the first.
    return d->aheadForward == forward && d->aheadAnchor == d->rowId
           && d->aheadGeneration == d->connection->generation && d->aheadWrites == d->othersWrites()
           && d->aheadOrderWrites == d->orderWrites && d->aheadTimer.isValid()
           && d->aheadTimer.elapsed() < aheadLifetimeMs;
}

void TtbTable::serveAhead()
{
    // The caller must have checked that an unread row is left. Swapping hands the old row's buffer
    // to the batch for reuse instead of copying the values.
    Impl::AheadRow& next = d->ahead[d->aheadNext++];
    std::swap(d->row, next.values);
    d->rowId = next.rowId;
    d->hasRow = true;
    // The row was read with the batch, not now, so it takes the batch's stamp and counters. Noting
    // the present ones would make rowIsCurrent vouch for a row that may have changed since.
    d->rowStamp = d->aheadStamp;
    d->rowWrites = d->aheadWrites;
    d->rowRollbacks = d->aheadRollbacks;
    d->aheadAnchor = d->rowId;
    calculateFields();
}

// Returns false at the end of the view and leaves the current row in place; the caller sets eof or
// bof.
bool TtbTable::stepRow(bool forward)
{
    if (aheadServes(forward)) {
        if (d->aheadNext < d->aheadCount) {
            serveAhead();
            d->aheadOnlyDeleted = false;
            return true;
        }
        if (d->aheadEnd)
            return false;
    }
    // Each batch of a run in one direction is twice the last, up to 64 rows; a
    // batch dropped with rows unread (a write, its age) starts again at one row,
    // so that a walk that writes as it goes reads no row twice.
    const bool continuing = d->aheadForward == forward && d->aheadAnchor == d->rowId;
    const bool unread = d->aheadNext < d->aheadCount;
    if (unread && d->walk > 0)
        d->walkWasted = true;
    // After a doFirst that read one row, the following batches have 2, 4, 8 and so on up to 64
    // rows. A change of direction starts at 2. The new current row counts in the batch, so a batch
    // of 4 leaves 3 rows ahead.
    d->runLength = !continuing ? 1 : unread ? 0 : std::min(d->runLength + 1, 6);
    const int limit = 1 << d->runLength;
    // The key is copied out before the query, because loading the next row overwrites the buffer
    // it comes from.
    const QVariantList key = currentKey();
    d->dropAhead();
    const int rows = readKeyset(forward, key, limit);
    d->aheadFromFirst = false;
    if (rows == 0)
        return false;
    startAhead(forward, rows, limit);
    return true;
}

void TtbTable::setNoRow()
{
    d->row.clearText();
    // The fields still have to be readable with no row, so they get the defaults of their types,
    // and the calculated fields are worked out from those. Both eof and bof are true, which ends a
    // loop in either direction.
    for (int i = 0; i < d->storedCount(); ++i)
        values::setDefault(d->row, i, d->layout.fields[i].type);
    d->hasRow = false;
    d->rowId = 0;
    d->eof = d->bof = true;
    calculateFields();
}

bool TtbTable::runRowQuery(engine::Statement& statement, int firstParam, const QVariantList& extra,
                           const char* what)
{
    // firstParam is the number bindWhere returned, so the extra values follow the conditions. If
    // no row comes back, the current row is untouched and the caller decides what that means.
    StatementUse use(statement);
    int param = firstParam;
    for (const QVariant& value : extra)
        statement.bind(param++, value);
    if (!statement.step(what))
        return false;
    loadRow(statement);
    return true;
}

QVariantList TtbTable::currentKey() const
{
    // The key comes from the row buffer, not the database, so it still works after the row itself
    // has been deleted; moveAfterRemoval depends on this.
    QVariantList key;
    for (int column : d->keyColumns)
        key << values::storedValue(d->row, column, d->layout.fields[column].type);
    key << d->rowId;
    return key;
}

void TtbTable::doFirst()
{
    // A linked view whose master has no row is empty, whatever the table holds, and needs no
    // query.
    if (!d->linkHasRow) {
        setNoRow();
        return;
    }
    // As many rows as the last walk from the first row took, when it took them
    // all from what was read ahead: a sale's lines walked again and again are read
    // in one query, a view whose first row is all it wants reads one.
    d->endWalk();
    // A last walk of 5 rows gives a limit of 8, and one of 100 is cut to 64. A wasted walk goes
    // back to a single row.
    const int limit
        = d->lastWalkWasted ? 1 : std::min(64, int(std::bit_ceil(unsigned(d->lastWalk))));
    d->walk = 1;
    d->dropAhead();
    auto& q = query(Impl::QFirst);
    if (limit == 1 && serveKeptFirst(q))
        return;
    int rows = 0;
    {
        StatementUse use(q);
        q.bindInt(bindWhere(q), limit);
        rows = collectRows(q, 0, "Moving to the first row");
    }
    // Only a single-row read is kept, since serveKeptFirst is tried only for a limit of 1.
    if (rows == 1 && limit == 1)
        keepFirst(q);
    if (rows > 0) {
        d->bof = true;
        // Even when this is the only row, eof stays false until a Next finds nothing after it, so
        // a loop that tests Eof first still visits the row.
        d->eof = false;
        // This continues the doubling from the batch just read: a limit of 8 gives 3, so the next
        // batch is 16 rows.
        d->runLength = std::bit_width(unsigned(limit)) - 1;
        startAhead(true, rows, limit);
        d->aheadFromFirst = true;
        d->aheadOnlyDeleted = true;
    } else {
        setNoRow();
    }
}

bool TtbTable::keptFirstHolds(const engine::Statement& q) const
{
    const Impl::KeptFirst& kept = d->first;
    // The same statement text with the same bound values gives the same first row as long as
    // nothing was written. The counters cover writes, and the texts and values cover changes of
    // link, range and filter. The fresh stamp is asked for last, once all the rest matches.
    if (!kept.valid || kept.others != d->othersWrites() || kept.order != d->orderWrites
        || kept.rollbacks != d->connection->rollbacks || kept.sql != q.sql()
        || kept.link != d->linkValues || kept.rangeOn != d->rangeOn || kept.filterOn != d->filterOn)
        return false;
    if (d->rangeOn && (kept.rangeFrom != d->rangeFrom || kept.rangeTo != d->rangeTo))
        return false;
    if (d->filterOn && kept.filterParams != d->filterParams)
        return false;
    return kept.stamp && d->connection->freshStamp() == kept.stamp;
}

bool TtbTable::serveKeptFirst(const engine::Statement& q)
{
    if (!keptFirstHolds(q))
        return false;
    // The values are copied, not swapped, because the kept row may be served again.
    d->row = d->first.values;
    d->rowId = d->first.rowId;
    d->hasRow = true;
    // This must come before startAhead, which copies the row's stamp into the batch.
    noteRowRead();
    calculateFields();
    d->bof = true;
    d->eof = false;
    d->runLength = 0;
    // One row read of one asked for: nothing is ahead, and the end is not assumed, so the next
    // step runs a query.
    startAhead(true, 1, 1);
    d->aheadFromFirst = true;
    d->aheadOnlyDeleted = true;
    return true;
}

void TtbTable::keepFirst(const engine::Statement& q)
{
    Impl::KeptFirst& kept = d->first;
    // Must be called while the first row is still the current one. Without a stamp later changes
    // could not be noticed, so such a row is not offered again.
    kept.valid = d->rowStamp.has_value();
    kept.rowId = d->rowId;
    kept.values = d->row;
    kept.sql = q.sql();
    kept.link = d->linkValues;
    kept.rangeOn = d->rangeOn;
    kept.rangeFrom = d->rangeFrom;
    kept.rangeTo = d->rangeTo;
    kept.filterOn = d->filterOn;
    kept.filterParams = d->filterParams;
    kept.stamp = d->rowStamp;
    kept.others = d->othersWrites();
    kept.order = d->orderWrites;
    kept.rollbacks = d->connection->rollbacks;
}

void TtbTable::doLast()
{
    d->endWalk();
    if (!d->linkHasRow) {
        setNoRow();
        return;
    }
    auto& q = query(Impl::QLast);
    if (runRowQuery(q, bindWhere(q), {}, "Moving to the last row")) {
        // Here eof is set at once, unlike bof, which stays false even if this is the only row
        // until a Prior finds nothing before it.
        d->eof = true;
        d->bof = false;
    } else {
        setNoRow();
    }
}

bool TtbTable::readRowById(qint64 rowId, bool inView)
{
    // With inView the row must also meet the link, range and filter, so false can mean that it
    // exists but is outside the view. A miss leaves the current row loaded.
    if (inView && !d->linkHasRow)
        return false;
    auto& q = query(inView ? Impl::QRowInView : Impl::QRowById);
    const int first = inView ? bindWhere(q) : 1;
    return runRowQuery(q, first, {rowId}, "Reading a row");
}

void TtbTable::moveAfterRemoval(bool fromAhead)
{
    // The row removed was the one the rows read ahead follow: the next of them
    // is the next row (a sale's lines deleted from the first read in one query).
    if (fromAhead && d->aheadNext < d->aheadCount) {
        serveAhead();
        if (d->walk > 0)
            ++d->walk;
        d->eof = d->bof = false;
        return;
    }
    const bool noneAfter = fromAhead && d->aheadEnd;
    // Every row of the view, from its first, was deleted in turn.
    if (noneAfter && d->aheadFromFirst && d->aheadOnlyDeleted) {
        d->dropAhead();
        setNoRow();
        return;
    }
    const QVariantList key = currentKey();
    d->dropAhead();
    // The next row is tried first, then the one before, both from the key of the removed row. A
    // failed first try leaves both the key and the row buffer unchanged.
    if (d->linkHasRow && !noneAfter && readKeyset(true, key, 1) > 0) {
        if (d->walk > 0)
            ++d->walk;
        d->eof = d->bof = false;
        return;
    }
    if (d->linkHasRow && readKeyset(false, key, 1) > 0) {
        // Nothing followed the removed row, so the one before it becomes current with eof set, and
        // a loop that deletes until Eof stops here instead of deleting backwards.
        d->eof = true;
        d->bof = false;
        return;
    }
    setNoRow();
}

void TtbTable::keepPosition()
{
    d->endWalk();
    if (d->hasRow && readRowById(d->rowId, true)) {
        d->eof = d->bof = false;
    } else {
        doFirst();
    }
    notifyData();
}

// --- moves ------------------------------------------------------------------------

void TtbTable::First()
{
    checkActive("First");
    checkBrowseMode();
    // First and Last choose their row afresh, so they lower this flag themselves instead of
    // calling syncWithMaster as Next and Prior do.
    d->masterDirty = false;
    doFirst();
    notifyData();
}

void TtbTable::Last()
{
    checkActive("Last");
    checkBrowseMode();
    d->masterDirty = false;
    doLast();
    notifyData();
}

void TtbTable::Next()
{
    checkActive("Next");
    checkBrowseMode();
    syncWithMaster();
    if (!d->hasRow) {
        d->eof = true;
        return;
    }
    if (stepRow(true)) {
        // Steps are counted only in a walk that began at the first row, where doFirst set the
        // count to 1; the total guides how much the next doFirst reads.
        if (d->walk > 0)
            ++d->walk;
        d->bof = d->eof = false;
        notifyData();
    } else {
        // The last row stays current and only the flags change, so there is no notification.
        d->eof = true;
        d->bof = false;
    }
}

void TtbTable::Prior()
{
    checkActive("Prior");
    checkBrowseMode();
    syncWithMaster();
    if (!d->hasRow) {
        d->bof = true;
        return;
    }
    if (stepRow(false)) {
        d->bof = d->eof = false;
        notifyData();
    } else {
        d->bof = true;
        d->eof = false;
    }
}

bool TtbTable::Eof() const
{
    // A closed table reports the end, so loops over it stop at once. On an open one the master is
    // followed first, otherwise the flag could belong to the previous master row's view.
    if (!Active())
        return true;
    syncWithMaster();
    return d->eof;
}

bool TtbTable::Bof() const
{
    if (!Active())
        return true;
    syncWithMaster();
    return d->bof;
}

bool TtbTable::IsEmpty() const
{
    if (!Active())
        return true;
    syncWithMaster();
    // A row being inserted counts as content, even when the view has none stored yet.
    return !d->hasRow && m_state != dsInsert;
}

int TtbTable::RecordCount() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("RecordCount: table %1 is not open").arg(m_tableName));
    syncWithMaster();
    if (!d->linkHasRow)
        return 0;
    // The cast is needed because query() fills the statement cache on first use. Each call counts
    // again within the link, range and filter, and the current row does not move.
    auto* self = const_cast<TtbTable*>(this);
    auto& q = self->query(Impl::QCount);
    StatementUse use(q);
    bindWhere(q);
    q.step("Counting rows");
    return int(q.columnInt(0));
}

void TtbTable::Refresh()
{
    checkActive("Refresh");
    checkBrowseMode();
    syncWithMaster();
    if (d->hasRow) {
        // The flags are put back as they were, so a loop that had reached the end is still at the
        // end after a refresh. If the row has left the view, its neighbour takes its place.
        const bool eof = d->eof, bof = d->bof;
        if (readRowById(d->rowId, true)) {
            d->eof = eof;
            d->bof = bof;
        } else {
            moveAfterRemoval();
        }
    } else {
        doFirst();
    }
    notifyData();
}

bool TtbTable::FindKey(const QVariantList& values)
{
    checkActive("FindKey");
    if (values.isEmpty())
        throw EDatabaseError(
            QStringLiteral("FindKey: no key values given for table %1").arg(m_tableName));
    const QVariantList key = keyValues(values, "FindKey");
    checkBrowseMode();
    syncWithMaster();
    d->endWalk();
    if (!d->linkHasRow)
        return false;
    // A key searched in vain a moment ago, with nothing written or committed
    // since, is not there now either (a reset asks for each line's recipe).
    const std::optional<quint64> stamp = d->connection->cheapStamp();
    Impl::Misses& misses = d->misses;
    const bool missesHold = stamp && misses.stamp == stamp && misses.others == d->othersWrites()
                            && misses.own == d->ownWrites
                            && misses.rollbacks == d->connection->rollbacks
                            && misses.link == d->linkValues;
    if (missesHold && std::find(misses.keys.begin(), misses.keys.end(), key) != misses.keys.end())
        return false;
    // Read into the buffer only on a hit: a miss leaves the cursor where it was.
    auto& q = keyQuery(false, int(key.size()));
    {
        // Text keys stay here, uncopied, until the statement is reset.
        std::array<QByteArray, 8> texts;
        StatementUse use(q);
        int param = bindWhere(q);
        for (qsizetype i = 0; i < key.size(); ++i, ++param) {
            const QVariant& value = key[i];
            if (value.typeId() == QMetaType::QString && size_t(i) < texts.size()) {
                texts[size_t(i)] = value.toString().toUtf8();
                q.bindTextKept(param, QByteArrayView(texts[size_t(i)]));
            } else {
                q.bind(param, value);
            }
        }
        if (!q.step("Searching by key")) {
            if (stamp) {
                // Misses noted under an older state are thrown away together, and the list starts
                // again with the present marks. Once it is full, further misses are simply not
                // recorded.
                if (!missesHold) {
                    misses = Impl::Misses{};
                    misses.stamp = stamp;
                    misses.others = d->othersWrites();
                    misses.own = d->ownWrites;
                    misses.rollbacks = d->connection->rollbacks;
                    misses.link = d->linkValues;
                }
                if (misses.keys.size() < Impl::Misses::kept)
                    misses.keys.push_back(key);
            }
            return false;
        }
        loadRow(q);
    }
    d->eof = d->bof = false;
    notifyData();
    return true;
}

void TtbTable::FindNearest(const QVariantList& values)
{
    checkActive("FindNearest");
    // With no values there is nothing to compare, so the nearest row is the first one.
    if (values.isEmpty()) {
        First();
        return;
    }
    const QVariantList key = keyValues(values, "FindNearest");
    checkBrowseMode();
    syncWithMaster();
    d->endWalk();
    if (!d->linkHasRow) {
        setNoRow();
        notifyData();
        return;
    }
    auto& q = keyQuery(true, int(key.size()));
    // With keys 10, 20 and 30, a search for 15 stops on 20. A search for 35 finds nothing at or
    // after it and goes to 30 through doLast, which sets eof.
    if (runRowQuery(q, bindWhere(q), key, "Searching by key"))
        d->eof = d->bof = false;
    else
        doLast();
    notifyData();
}
