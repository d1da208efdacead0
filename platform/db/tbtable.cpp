// The table component's set-up, opening and closing, fields, editing and posting,
// record locks and master/detail following. Navigation queries are in
// tbtable_cursor.cpp. Part of the table layer.
#include "platform/db/tbtable.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_values_p.h"
#include "platform/db/filter_parser.h"
#include "platform/db/store.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable_p.h"
#include "platform/db/tdatasource.h"

#include <algorithm>

using namespace tavro::db;

namespace {

// The part up to the last slash goes first, so that a dot in a directory name does no harm:
// "data.old/CUST.B" becomes "CUST.B" and then "CUST". Cutting at the dot first would leave "data".
QString bareTableName(const QString& name)
{
    // "KRCSHHST.B" and "KRCSHHST" name the same table.
    QString bare = name.trimmed();
    const int slash = bare.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        bare = bare.mid(slash + 1);
    const int dot = bare.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        bare.truncate(dot);
    return bare;
}

// Blanks around names and empty parts are dropped: "NR; ;ORT " gives NR and ORT.
QStringList splitFieldList(const QString& fields)
{
    QStringList names;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// Sets the table's state for the length of an OnCalcFields call.
class CalcState
{
public:
    // The old state is copied in the initializer list, before the body overwrites it through the
    // reference.
    CalcState(TDataSetState& state)
        : m_state(state)
        , m_saved(state)
    {
        m_state = dsCalcFields;
    }
    // Runs on an exception from the handler too, so the table cannot stay in dsCalcFields.
    ~CalcState() { m_state = m_saved; }

private:
    TDataSetState& m_state;
    TDataSetState m_saved;
};

} // namespace

// An Impl exists from here on, also while the table is closed, so layout() and Fields() can be
// called without an open table.
TtbTable::TtbTable(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{}

TtbTable::~TtbTable()
{
    // Closing comes first, while the data sources are still attached and can be told. An exception
    // must not leave a destructor, so it ends here.
    try {
        Close();
    } catch (...) {
    }
    disconnect(m_masterConnection);
    // The sources may outlive the table and must not keep a pointer to it.
    for (const auto& source : std::as_const(m_dataSources)) {
        if (source)
            source->m_dataSet = nullptr;
    }
}

// --- set up -----------------------------------------------------------------------

void TtbTable::setDatabaseName(const QString& aliasOrDirectory)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Cannot change DatabaseName of the open table %1").arg(m_tableName));
    // The name is only stored; Open resolves it, so an unknown alias is reported there.
    m_databaseName = aliasOrDirectory;
}

void TtbTable::setTableName(const QString& name)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Cannot change TableName of the open table %1").arg(m_tableName));
    m_tableName = bareTableName(name);
}

TtbSession& TtbTable::Session() const
{
    return m_session ? *m_session : TtbSession::defaultSession();
}

void TtbTable::setSession(TtbSession* session)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Cannot change the session of the open table %1").arg(m_tableName));
    m_session = session;
}

void TtbTable::setReadOnly(bool readOnly)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Cannot change ReadOnly of the open table %1").arg(m_tableName));
    m_readOnly = readOnly;
}

TField& TtbTable::AddCalcField(const QString& name, FieldType type, int size)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Cannot add the calculated field %1 to the open table %2")
                .arg(name, m_tableName));
    // FindField returns null on a closed table, so the search through m_fields decides. That list
    // also keeps the fields of earlier openings, whose names are therefore still taken.
    if (FindField(name) || std::any_of(m_fields.begin(), m_fields.end(), [&](const auto& f) {
            return f->FieldName().compare(name, Qt::CaseInsensitive) == 0;
        }))
        throw EDatabaseError(
            QStringLiteral("Table %1 already has a field named %2").arg(m_tableName, name));
    FieldDef def{name, type, size};
    // The definition and its TField are added together; bindFields relies on finding a field for
    // each definition. The column is assigned when the table opens.
    d->calcDefs.push_back(def);
    m_fields.push_back(std::unique_ptr<TField>(new TField(this, def, true)));
    return *m_fields.back();
}

QString TtbTable::databaseFile() const
{
    return d->connection ? d->connection->databaseFile() : QString();
}

const TableDef& TtbTable::layout() const
{
    return d->layout;
}

// --- open and close ---------------------------------------------------------------

void TtbTable::setActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TtbTable::Open()
{
    if (Active())
        return;
    if (m_tableName.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot open a table without a TableName"));
    const QString file = tavro::db::databaseFile(m_databaseName);
    auto connection = Session().connection(file);
    auto layout = connection->layoutOf(m_tableName);
    if (!layout)
        throw EDatabaseError(QStringLiteral("Table %1 does not exist in database \"%2\" (%3)")
                                 .arg(m_tableName, m_databaseName, file));

    // The new state is built aside, so an error up to the swap leaves the closed table untouched.
    auto fresh = std::make_unique<Impl>();
    fresh->connection = std::move(connection);
    fresh->layout = std::move(*layout);
    fresh->calcDefs = d->calcDefs;
    fresh->quotedTable = engine::quoteIdentifier(fresh->layout.name);
    fresh->writes = &fresh->connection->writesTo(fresh->layout.name);
    fresh->rowIdSql = fresh->connection->rowId();
    fresh->postWhat = QStringLiteral("Posting a row of %1").arg(m_tableName).toUtf8();
    // The row id is selected first, then the stored fields in layout order, so field i is result
    // column i + 1. Calculated fields are not selected; in the row they follow the stored ones:
    // with three stored fields, the first calculated one is column 3.
    QStringList select{fresh->rowIdSql};
    for (int i = 0; i < fresh->storedCount(); ++i) {
        const FieldDef& field = fresh->layout.fields[i];
        select << engine::quoteIdentifier(field.name);
        // Keys are upper case. FindField tries a name as given first and folds it only after a
        // miss.
        fresh->columnByName.insert(field.name.toUpper(), i);
    }
    for (int i = 0; i < int(fresh->calcDefs.size()); ++i)
        fresh->columnByName.insert(fresh->calcDefs[i].name.toUpper(), fresh->storedCount() + i);
    std::vector<std::pair<QByteArray, int>> latin1Names;
    for (auto it = fresh->columnByName.cbegin(); it != fresh->columnByName.cend(); ++it)
        latin1Names.emplace_back(it.key().toLatin1(), it.value());
    // Pairs sort by name first, so build receives the names in byte order.
    std::sort(latin1Names.begin(), latin1Names.end());
    fresh->columnByLatin1.build(std::move(latin1Names));
    fresh->selectList = select.join(QStringLiteral(", "));
    fresh->row.resize(fresh->rowSize());
    // Gives every cell a value of its own type before a row has been read, first the stored fields
    // and then the calculated ones.
    for (int i = 0; i < fresh->rowSize(); ++i)
        values::setDefault(fresh->row, i,
                           i < fresh->storedCount()
                               ? fresh->layout.fields[i].type
                               : fresh->calcDefs[i - fresh->storedCount()].type);
    fresh->changed.assign(fresh->row.cells.size(), false);

    // The calls below work on the table's current Impl, so the new one has to be in place before
    // they run; the handler swaps the old one back.
    std::swap(d, fresh);
    try {
        applyIndex(resolveIndex(m_indexName, m_indexFieldNames));
        if (m_filtered)
            applyFilter(m_filter);
        // The state is still dsInactive here; bindFields goes on because the new layout already
        // has fields.
        bindFields();
        m_state = dsBrowse;
        refreshLink();
        d->masterDirty = false;
        doFirst();
    } catch (...) {
        std::swap(d, fresh);
        // Set before bindFields, which then sees a closed table with an empty layout and leaves
        // the fields without a column.
        m_state = dsInactive;
        bindFields();
        throw;
    }
    // Sent after the try block, so that listeners see a finished opening and an exception from one
    // does not undo it.
    notifyState();
    notifyData();
}

void TtbTable::Close()
{
    if (!Active())
        return;
    // An unfinished edit is thrown away, not posted. A caller that wants to keep it must call Post
    // first.
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    releaseLock();
    // The new Impl drops the connection, the queries and the row, but calculated fields are part
    // of the set-up and have to survive for the next Open.
    auto calcDefs = d->calcDefs;
    d = std::make_unique<Impl>();
    d->calcDefs = std::move(calcDefs);
    m_state = dsInactive;
    m_modified = false;
    bindFields();
    notifyState();
    notifyData();
}

void TtbTable::UnlockTable(TLockType)
{
    // The layer never takes table locks (only row locks, in Edit), so there is none
    // to release; kept so that callers can state that they hold none.
}

// Connects the TField objects to the columns of the current layout. Objects are reused by name and
// not removed, so a TField pointer held by a caller stays valid over Close and Open. A field that
// the present layout lacks keeps column -1, which readBuffer reports.
void TtbTable::bindFields()
{
    for (auto& field : m_fields)
        field->m_column = -1;
    // Both tests are needed: during Open the table is not active yet but its layout is filled, and
    // then binding must go on.
    if (!Active() && d->layout.fields.isEmpty())
        return;
    auto findExisting = [&](const QString& name, bool calculated) -> TField* {
        for (auto& field : m_fields) {
            if (field->m_calculated == calculated
                && field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return field.get();
        }
        return nullptr;
    };
    // Position in boundFields equals column number, stored fields first and then calculated ones;
    // FindField and Field(index) depend on it.
    d->boundFields.clear();
    for (int i = 0; i < d->storedCount(); ++i) {
        const FieldDef& def = d->layout.fields[i];
        TField* field = findExisting(def.name, false);
        if (!field) {
            m_fields.push_back(std::unique_ptr<TField>(new TField(this, def, false)));
            field = m_fields.back().get();
        }
        // A reused field may come from an earlier opening with another type or size, so it takes
        // the definition of this layout.
        field->m_def = def;
        field->m_column = i;
        d->boundFields.push_back(field);
    }
    for (int i = 0; i < int(d->calcDefs.size()); ++i) {
        TField* field = findExisting(d->calcDefs[i].name, true);
        Q_ASSERT(field);
        field->m_column = d->storedCount() + i;
        d->boundFields.push_back(field);
    }
}

// --- fields -----------------------------------------------------------------------

TField* TtbTable::FindField(const QString& name) const
{
    if (!Active())
        return nullptr;
    // Most callers spell the name as stored; only the others pay for folding it.
    auto it = d->columnByName.constFind(name);
    if (it == d->columnByName.constEnd())
        it = d->columnByName.constFind(name.trimmed().toUpper());
    if (it == d->columnByName.constEnd())
        return nullptr;
    return d->boundFields[it.value()];
}

TField& TtbTable::FieldByName(const QString& name)
{
    // A closed table finds no field at all, so the two causes of a miss are told apart only after
    // it, to name the right one.
    if (TField* field = FindField(name))
        return *field;
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("Table %1 is not open (field %2)").arg(m_tableName, name));
    throw EDatabaseError(QStringLiteral("Table %1 has no field %2").arg(m_tableName, name));
}

const TField& TtbTable::FieldByName(const QString& name) const
{
    return const_cast<TtbTable*>(this)->FieldByName(name);
}

TField* TtbTable::FindField(QLatin1StringView name) const
{
    if (!Active())
        return nullptr;
    // A negative column means that the name is unknown.
    auto find = [this](QByteArrayView wanted) -> TField* {
        const int column = d->columnByLatin1.find(wanted);
        return column < 0 ? nullptr : d->boundFields[size_t(column)];
    };
    const QByteArrayView given(name.data(), name.size());
    if (TField* field = find(given))
        return field;
    // Folded as FindField(QString) folds: blanks trimmed, upper case; a short
    // name in place.
    const QByteArrayView trimmed = given.trimmed();
    // Spares a heap allocation for names of up to 64 bytes; a longer one is folded in a
    // QByteArray.
    char buffer[64];
    if (size_t(trimmed.size()) > sizeof(buffer))
        return find(trimmed.toByteArray().toUpper());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        buffer[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return find(QByteArrayView(buffer, trimmed.size()));
}

TField& TtbTable::FieldByName(QLatin1StringView name)
{
    if (TField* field = FindField(name))
        return *field;
    // The QString form has the last word: it also folds letters outside a to z, such as "ä", which
    // the lookup above leaves as they are, and it throws the fitting error when the name is
    // unknown.
    return FieldByName(QString(name));
}

const TField& TtbTable::FieldByName(QLatin1StringView name) const
{
    return const_cast<TtbTable*>(this)->FieldByName(name);
}

QList<TField*> TtbTable::Fields() const
{
    return QList<TField*>(d->boundFields.begin(), d->boundFields.end());
}

int TtbTable::FieldCount() const
{
    return int(d->boundFields.size());
}

TField& TtbTable::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(
            QStringLiteral("Table %1 has no field number %2").arg(m_tableName).arg(index));
    return *d->boundFields[index];
}

const RowBuffer& TtbTable::readBuffer(const TField& field) const
{
    // Happens on a closed table, and for a field left from an earlier opening whose layout had a
    // column that this one lacks.
    if (field.m_column < 0) {
        if (!Active())
            throw EDatabaseError(QStringLiteral("Table %1 is not open (field %2)")
                                     .arg(m_tableName, field.FieldName()));
        throw EDatabaseError(QStringLiteral("Table %1 has no field %2 in its stored layout")
                                 .arg(m_tableName, field.FieldName()));
    }
    // A detail table moves to its new master row here, when a value is first read, and not while
    // the master is moving.
    syncWithMaster();
    return d->row;
}

RowBuffer& TtbTable::writeBuffer(const TField& field)
{
    readBuffer(field); // reports a closed table or an unbound field
    // The state decides who may write: calculated fields only during OnCalcFields, stored ones
    // only in an edit or insert. As the state is dsCalcFields while the handler runs, the handler
    // cannot change a stored field, even in the middle of an edit.
    if (field.m_calculated) {
        if (m_state != dsCalcFields)
            throw EDatabaseError(
                QStringLiteral("Field %1 of table %2 is calculated and can only be "
                               "set in OnCalcFields")
                    .arg(field.FieldName(), m_tableName));
    } else if (m_state != dsEdit && m_state != dsInsert) {
        throw EDatabaseError(
            QStringLiteral("Table %1 is not in edit or insert mode (setting field %2)")
                .arg(m_tableName, field.FieldName()));
    }
    return d->row;
}

void TtbTable::fieldWritten(const TField& field)
{
    // Stops here for two reasons: a calculated field is not saved, and going on would call
    // OnCalcFields again from within itself.
    if (field.m_calculated)
        return;
    // Post looks at these marks to decide which columns an UPDATE names.
    d->changed[field.m_column] = true;
    m_modified = true;
    if (m_autoCalcFields)
        calculateFields();
}

QString TtbTable::rowDescription() const
{
    // The row by its first index's key as stored, which is how people find it.
    QStringList key;
    if (!d->layout.indexes.isEmpty()) {
        for (const QString& name : d->layout.indexes.first().fields) {
            const auto it = d->columnByName.constFind(name.toUpper());
            if (it == d->columnByName.constEnd())
                continue;
            const int column = it.value();
            const FieldDef& def = d->layout.fields[column];
            const Cell& cell = d->row.cells[size_t(column)];
            key << (cell.isText()
                        ? QStringLiteral("%1 '%2'").arg(def.name, d->row.string(column))
                        : QStringLiteral("%1 %2").arg(def.name, values::floatText(cell.number)));
        }
    }
    const QString record = QStringLiteral("record %1").arg(d->rowId);
    // With a first index on ORT the text reads "ORT 'Ulm' (record 5)", and without an index just
    // "record 5".
    return key.isEmpty() ? record
                         : QStringLiteral("%1 (%2)").arg(key.join(QStringLiteral(", ")), record);
}

void TtbTable::badValue(const TField& field, const QString& problem) const
{
    throw EDatabaseError(QStringLiteral("Table %1, field %2, row %3: %4")
                             .arg(m_tableName, field.FieldName(), rowDescription(), problem));
}

void TtbTable::calculateFields()
{
    if (d->calcDefs.empty())
        return;
    // Reset first, so that a field the handler does not set shows its default and not the value of
    // the row before.
    for (int i = 0; i < int(d->calcDefs.size()); ++i)
        values::setDefault(d->row, d->storedCount() + i, d->calcDefs[i].type);
    if (!OnCalcFields)
        return;
    CalcState calc(m_state);
    OnCalcFields(*this);
}

// --- editing ----------------------------------------------------------------------

void TtbTable::checkWritable(const char* operation) const
{
    checkActive(operation);
    if (m_readOnly)
        throw EDatabaseError(
            QStringLiteral("%1: table %2 is read-only").arg(QLatin1String(operation), m_tableName));
}

void TtbTable::checkActive(const char* operation) const
{
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("%1: table %2 is not open").arg(QLatin1String(operation), m_tableName));
}

// Besides Cancel, two others use this copy: Post compares against it to find real changes, and
// Delete takes the stored key from it.
void TtbTable::saveForCancel()
{
    d->savedRow = d->row;
    d->savedRowId = d->rowId;
    d->savedHasRow = d->hasRow;
    d->savedEof = d->eof;
    d->savedBof = d->bof;
}

void TtbTable::Append()
{
    checkWritable("Append");
    // A pending edit is posted first. If that fails, the exception ends Append and the edit stays
    // open.
    checkBrowseMode();
    // Has to come before the row is cleared: a move still owed to the master would otherwise run
    // at the next field access and replace the new row.
    syncWithMaster();
    saveForCancel();
    // A detail row takes the master's current link values.
    QVariantList link;
    if (m_masterSource && m_masterSource->DataSet() && m_masterSource->DataSet()->Active())
        link = masterValues();
    d->row.clearText();
    for (int i = 0; i < d->storedCount(); ++i)
        values::setDefault(d->row, i, d->layout.fields[i].type);
    // The link list is empty when the master is missing or closed, hence the second bound; the
    // columns then keep their defaults.
    for (int i = 0; i < int(d->linkColumns.size()) && i < link.size(); ++i) {
        const int column = d->linkColumns[i];
        const FieldDef& def = d->layout.fields[column];
        values::setStored(d->row, column, def.type,
                          values::toStored(def, link[i], m_tableName, true));
    }
    // Link values do not count as changes by the user. They are saved all the same, because an
    // insert writes every stored column.
    d->changed.assign(d->row.cells.size(), false);
    m_state = dsInsert;
    m_modified = false;
    calculateFields();
    notifyState();
    notifyData();
}

void TtbTable::Insert()
{
    // Rows take their place from the index, so inserting is appending.
    Append();
}

void TtbTable::Edit()
{
    checkWritable("Edit");
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    syncWithMaster();
    if (!d->hasRow) {
        Append(); // editing an empty view starts a new row, as the old components did
        return;
    }
    const qint64 rowId = d->rowId;
    // The lock is taken before the row is checked or read again; the other way round, someone
    // could post in between. It is held until Post, Cancel, Delete or Close releases it.
    if (!d->connection->tryLockRow(d->layout.name, rowId))
        throw ERecordLocked(
            QStringLiteral("Record locked by another user. Table: %1").arg(m_tableName));
    d->locked = true;
    d->lockedRowId = rowId;
    // Remembers the server session that the lock belongs to. Post and Delete compare it and refuse
    // to write when the session has changed since.
    d->lockedSession = d->connection->sessionEpoch();
    try {
        // Afresh under the lock: another terminal may have posted since we read it;
        // unless nothing was committed or written by anyone since.
        if (!rowIsCurrent() && !readRowById(rowId, false))
            throw EDatabaseError(
                QStringLiteral("Record deleted by another user. Table: %1").arg(m_tableName));
    } catch (...) {
        releaseLock();
        throw;
    }
    calculateFields();
    // Taken after the row was read again, so Cancel goes back to the row as it was under the lock,
    // which may differ from what was shown before Edit.
    saveForCancel();
    d->changed.assign(d->row.cells.size(), false);
    m_state = dsEdit;
    m_modified = false;
    notifyState();
    notifyData();
}

// On an error the state, the values and the lock stay as they are, so the user can correct the row
// and post again, or cancel.
void TtbTable::Post()
{
    checkActive("Post");
    if (m_state != dsEdit && m_state != dsInsert)
        throw EDatabaseError(
            QStringLiteral("Post: table %1 is not in edit or insert mode").arg(m_tableName));
    const char* what = d->postWhat.constData();
    if (m_state == dsInsert) {
        // Prepared at the first insert and then reused, as the column list is the same for each
        // row.
        auto& insert = d->queries[Impl::QInsert];
        if (!insert) {
            QStringList columns;
            for (const FieldDef& field : d->layout.fields)
                columns << engine::quoteIdentifier(field.name);
            insert = d->connection->cached(d->connection->insertRow(d->quotedTable, columns));
        }
        {
            StatementUse use(*insert);
            // Parameters count from 1 and columns from 0, hence i + 1.
            for (int i = 0; i < d->storedCount(); ++i)
                bindCell(*insert, i + 1, i);
            insert->step(what);
            d->rowId = d->connection->insertedRowId(*insert);
        }
        ++d->ownWrites;
        // A new row changes which rows there are and their order, so both counters go up. An
        // update raises this one only if it may move the row.
        ++d->orderWrites;
        d->hasRow = true;
        d->eof = d->bof = false;
    } else {
        if (d->locked && d->lockedSession != d->connection->sessionEpoch())
            throw EDatabaseError(QStringLiteral("The record lock on %1 went with the lost "
                                                "connection to the store's server; the record was "
                                                "not saved")
                                     .arg(m_tableName));
        // Fields set to the value they had are no change: a post of none writes nothing.
        std::vector<int> columns;
        // Goes upwards, so the same set of fields gives the same list and finds its statement
        // again.
        for (int i = 0; i < d->storedCount(); ++i) {
            if (d->changed[i] && !sameCell(d->row, d->savedRow, i))
                columns.push_back(i);
        }
        if (!columns.empty()) {
            // One statement per set of changed columns: for columns 1 and 3 the SET part has two
            // markers, bound as parameters 1 and 2, and the row id is parameter 3.
            auto& update = d->updateQueries[columns];
            if (!update) {
                QStringList sets;
                for (int column : columns)
                    sets << engine::quoteIdentifier(d->layout.fields[column].name)
                                + QStringLiteral(" = ?");
                update = d->connection->cached(
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(d->quotedTable, sets.join(QLatin1Char(',')), d->rowIdSql));
            }
            StatementUse use(*update);
            int param = 1;
            for (int column : columns)
                bindCell(*update, param++, column);
            update->bindInt(param, d->rowId);
            // The row kept there still has the old values. It is given up before the statement
            // runs.
            if (d->first.rowId == d->rowId)
                d->first.valid = false;
            update->step(what);
            // No row with this id was left to update, so the edit has nothing to be saved to.
            if (update->changes() != 1)
                throw EDatabaseError(
                    QStringLiteral("Record deleted by another user. Table: %1").arg(m_tableName));
            ++d->ownWrites;
            // Under a filter any changed column may take the row into or out of the view. Without
            // one, only a column of the current key can move it.
            const bool reorders
                = d->filterOn || std::any_of(columns.begin(), columns.end(), [&](int column) {
                      return std::find(d->keyColumns.begin(), d->keyColumns.end(), column)
                             != d->keyColumns.end();
                  });
            if (reorders)
                ++d->orderWrites;
        }
        // Reached also when nothing was changed and no UPDATE ran, since Edit took the lock in any
        // case.
        releaseLock();
    }
    d->changed.assign(d->row.cells.size(), false);
    m_state = dsBrowse;
    m_modified = false;
    calculateFields();
    notifyState();
    notifyData();
}

void TtbTable::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    // The copy includes the calculated cells, so OnCalcFields need not run again. After an Append
    // this returns to the row that was current before it, and the lock call does nothing.
    d->row = d->savedRow;
    d->rowId = d->savedRowId;
    d->hasRow = d->savedHasRow;
    d->eof = d->savedEof;
    d->bof = d->savedBof;
    d->changed.assign(d->row.cells.size(), false);
    releaseLock();
    m_state = dsBrowse;
    m_modified = false;
    notifyState();
    notifyData();
}

void TtbTable::Delete()
{
    checkWritable("Delete");
    // The new row has not been stored yet, so dropping it is enough.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    syncWithMaster();
    if (!d->hasRow)
        throw EDatabaseError(
            QStringLiteral("Delete: table %1 has no current row").arg(m_tableName));
    if (m_state == dsEdit) {
        d->row = d->savedRow; // the stored key positions the next row
        m_state = dsBrowse;
    } else {
        // In edit state the lock is already held from Edit; here it has to be taken first, as
        // another user may be editing the row.
        if (!d->connection->tryLockRow(d->layout.name, d->rowId))
            throw ERecordLocked(
                QStringLiteral("Record locked by another user. Table: %1").arg(m_tableName));
        d->locked = true;
        d->lockedRowId = d->rowId;
        d->lockedSession = d->connection->sessionEpoch();
    }
    if (d->lockedSession != d->connection->sessionEpoch()) {
        releaseLock();
        throw EDatabaseError(QStringLiteral("The record lock on %1 went with the lost connection "
                                            "to the store's server; the record was not deleted")
                                 .arg(m_tableName));
    }
    // Asked before the delete, since the write counters raised below would change the picture.
    const bool fromAhead = aheadServes(true);
    auto& remove = d->queries[Impl::QDelete];
    try {
        if (!remove)
            remove = d->connection->cached(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d->quotedTable, d->rowIdSql));
        StatementUse use(*remove);
        remove->bindInt(1, d->rowId);
        const QByteArray what = QStringLiteral("Deleting a row of %1").arg(m_tableName).toUtf8();
        remove->step(what.constData());
    } catch (...) {
        releaseLock();
        // The state may have gone from edit to browse above, and listeners have to hear of it
        // although the delete failed.
        notifyState();
        throw;
    }
    ++d->ownWrites;
    ++d->orderWrites;
    // Deleting the row the rows read ahead follow leaves them as they were.
    if (fromAhead)
        d->aheadOrderWrites = d->orderWrites;
    // Cleared by hand instead of through releaseLock, because a row that is gone is given back
    // with releaseDeletedRow.
    d->locked = false;
    d->connection->releaseDeletedRow(d->layout.name, d->lockedRowId);
    m_modified = false;
    moveAfterRemoval(fromAhead);
    notifyState();
    notifyData();
}

// Cells of different kinds or with different problem marks are unequal even if their values agree.
// Text is compared byte by byte, so a change from "ulm" to "Ulm" is one that Post writes.
bool TtbTable::sameCell(const RowBuffer& a, const RowBuffer& b, int column)
{
    const Cell& x = a.cells[size_t(column)];
    const Cell& y = b.cells[size_t(column)];
    if (x.isText() != y.isText() || x.problem != y.problem)
        return false;
    return x.isText() ? a.bytes(x) == b.bytes(y) : x.number == y.number;
}

void TtbTable::bindCell(engine::Statement& statement, int param, int column) const
{
    const Cell& cell = d->row.cells[size_t(column)];
    // The row buffer stays as it is until the statement has run: no copy.
    if (cell.isText())
        statement.bindTextKept(param, d->row.bytes(cell).isNull() ? QByteArrayView("")
                                                                  : d->row.bytes(cell));
    else if (std::as_const(d->layout.fields)[column].type == FieldType::SmallInt)
        statement.bindInt(param, qint64(cell.number));
    else
        statement.bindDouble(param, cell.number);
}

// May be called at any time. It uses lockedRowId and not the current row id, and clears the flag
// first, so that a release that throws is not tried a second time.
void TtbTable::releaseLock()
{
    if (!d->locked)
        return;
    d->locked = false;
    d->connection->releaseRow(d->layout.name, d->lockedRowId);
}

// Saves a pending edit before the table goes elsewhere. An error from Post reaches the caller,
// whose own work then does not start.
void TtbTable::checkBrowseMode()
{
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
}

// --- data sources and master/detail -----------------------------------------------

void TtbTable::attachDataSource(TDataSource* source)
{
    // A source listed twice would send its signals twice for one change.
    if (!m_dataSources.contains(source))
        m_dataSources.append(source);
}

void TtbTable::detachDataSource(TDataSource* source)
{
    m_dataSources.removeAll(source);
}

void TtbTable::notifyData()
{
    for (const auto& source : std::as_const(m_dataSources)) {
        if (source)
            Q_EMIT source->dataChanged();
    }
}

void TtbTable::notifyState()
{
    for (const auto& source : std::as_const(m_dataSources)) {
        if (source)
            Q_EMIT source->stateChanged();
    }
}

void TtbTable::setMasterSource(TDataSource* source)
{
    if (source == m_masterSource)
        return;
    if (source && source->DataSet() == this)
        throw EDatabaseError(QStringLiteral("Table %1 cannot be its own master").arg(m_tableName));
    // An open edit belongs to the old link, so it is posted before the master changes.
    checkBrowseMode();
    // Without this the old source would go on calling masterChanged.
    disconnect(m_masterConnection);
    m_masterSource = source;
    if (source)
        m_masterConnection
            = connect(source, &TDataSource::dataChanged, this, [this] { masterChanged(); });
    relink();
}

void TtbTable::setMasterFields(const QString& fields)
{
    checkBrowseMode();
    m_masterFields = fields;
    m_masterFieldList = splitFieldList(fields);
    relink();
}

QVariantList TtbTable::masterValues() const
{
    QVariantList values;
    TtbTable* master = m_masterSource ? m_masterSource->DataSet() : nullptr;
    if (!master || !master->Active())
        return values;
    values.reserve(m_masterFieldList.size());
    for (const QString& name : std::as_const(m_masterFieldList))
        values << master->FieldByName(name).Value();
    // Values stand in the order of the master field names; an unknown name throws in FieldByName.
    return values;
}

bool TtbTable::masterHasRow() const
{
    TtbTable* master = m_masterSource ? m_masterSource->DataSet() : nullptr;
    if (!master || !master->Active())
        return false;
    // The master may be a detail itself and still owe a move. Bringing it up to date first settles
    // a chain of tables from the top down.
    master->syncWithMaster();
    // A master row being inserted counts as a row, so that its details can already take its link
    // values.
    return master->d->hasRow || master->m_state == dsInsert;
}

bool TtbTable::linked() const
{
    return m_masterSource && !m_masterFieldList.isEmpty();
}

void TtbTable::relink()
{
    if (!Active())
        return;
    applyIndex(resolveIndex(m_indexName, m_indexFieldNames));
    refreshLink();
    // The link values have just been read, so a move noted earlier is settled by the doFirst below
    // and must not run once more.
    d->masterDirty = false;
    doFirst();
    notifyData();
}

void TtbTable::refreshLink()
{
    if (!linked()) {
        // A table without a link has no master row to wait for, so it is treated as if there were
        // one.
        d->linkHasRow = true;
        d->linkValues.clear();
        return;
    }
    d->linkHasRow = masterHasRow();
    d->linkValues.clear();
    if (!d->linkHasRow)
        return;
    const QVariantList values = masterValues();
    // Relies on linkColumns being no longer than the list of master fields, as values has one
    // entry for each name.
    for (int i = 0; i < int(d->linkColumns.size()); ++i)
        d->linkValues << values::toStored(d->layout.fields[d->linkColumns[i]], values[i],
                                          m_tableName, false);
}

void TtbTable::masterChanged()
{
    if (!Active() || !linked())
        return;
    const QVariantList before = d->linkValues;
    const bool hadRow = d->linkHasRow;
    QVariantList now;
    const bool hasRow = masterHasRow();
    if (hasRow) {
        const QVariantList values = masterValues();
        for (int i = 0; i < int(d->linkColumns.size()); ++i)
            now << values::toStored(d->layout.fields[d->linkColumns[i]], values[i], m_tableName,
                                    false);
    }
    // A master post that leaves the link values alone does not move the detail.
    if (hasRow == hadRow && now == before)
        return;
    // Posts an open detail edit while the old link values are still in place, before the new ones
    // are stored.
    checkBrowseMode();
    d->dropAhead();
    d->linkHasRow = hasRow;
    d->linkValues = now;
    // Only notes that a move is due. Several master moves in a row then cost the detail one
    // positioning, done by syncWithMaster when the row is next needed.
    d->masterDirty = true;
    notifyData();
}

void TtbTable::syncWithMaster() const
{
    if (!d->masterDirty)
        return;
    // Cleared before the move, because reading a field during doFirst leads back here and would
    // start the move again.
    d->masterDirty = false;
    const_cast<TtbTable*>(this)->doFirst();
}

TDataSource* TtbTable::MasterSource() const
{
    return m_masterSource;
}
