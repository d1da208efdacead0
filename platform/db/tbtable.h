// A table component: one cursor ("view") on one table of a store database, with
// the current index, range, filter and master link, its current row in memory and
// its field objects. Part of the table layer.
#pragma once

#include "platform/db/dictionary.h"
#include "platform/db/filter_parser.h"
#include "platform/db/tfield.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSource;
class TtbSession;

namespace tavro::db {
class RowBuffer;
}
namespace tavro::db::engine {
class Statement;
}

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// The layer takes no table locks; these name the kinds callers release.
enum TLockType { ltReadLock, ltWriteLock };

// Names one row of a table for as long as the row exists; 0 names none.
using TBookmark = qint64;

// Cursor states (a move posts a pending edit first):
//
//   dsInactive --Open--> dsBrowse --Edit--> dsEdit --Post/Cancel--> dsBrowse
//                        dsBrowse --Append/Insert--> dsInsert --Post/Cancel--> dsBrowse
//   any --Close--> dsInactive (a pending edit is cancelled, its record lock released)
//
// Rows are ordered by the current index's fields, ties in insertion order; without
// an index in insertion order. Every move is one keyset query from the current row,
// so its cost does not grow with the table.
class TtbTable : public QObject
{
    Q_OBJECT
public:
    explicit TtbTable(QObject* parent = nullptr);
    ~TtbTable() override;

    // --- set up (DatabaseName, TableName and the session only while closed)
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& aliasOrDirectory);
    QString TableName() const { return m_tableName; }
    void setTableName(const QString& name); // "KRCSHEAD" or "KRCSHEAD.B"
    TtbSession& Session() const;
    void setSession(TtbSession* session);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool AutoCalcFields() const { return m_autoCalcFields; }
    void setAutoCalcFields(bool on) { m_autoCalcFields = on; }

    // A calculated field, filled by OnCalcFields; declare before Open.
    TField& AddCalcField(const QString& name, tavro::db::FieldType type, int size = 0);
    std::function<void(TtbTable&)> OnCalcFields;

    // --- open and close
    void Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void setActive(bool active);
    TDataSetState State() const { return m_state; }
    void UnlockTable(TLockType lockType);
    // The database file in use (valid while open).
    QString databaseFile() const;

    // --- index
    QString IndexName() const { return m_indexName; }
    void setIndexName(const QString& name); // unknown name: EDatabaseError
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& fields); // "CODE;NUM": index with those leading fields
    QStringList currentIndexFields() const;

    // --- navigation
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    void Refresh();
    int RecordCount() const;

    // Searches on the current index's leading fields; false leaves the cursor.
    bool FindKey(const QVariantList& values);
    // First row whose key is >= values (the last row when none is).
    void FindNearest(const QVariantList& values);
    // The row in memory is the row as stored now: nobody committed, and nothing
    // was written to the table or rolled back, since it was read. False where the
    // engine cannot tell.
    bool rowIsCurrent() const;

    void SetRange(const QVariantList& from, const QVariantList& to);
    void CancelRange();

    // --- filter: parsed into bound parameters, applied while Filtered
    QString Filter() const { return m_filter; }
    void setFilter(const QString& text);
    bool Filtered() const { return m_filtered; }
    void setFiltered(bool on);
    // How the filter text is read (prefix matching for the filter dialog).
    const tavro::db::FilterOptions& FilterOptions() const { return m_filterOptions; }
    void setFilterOptions(const tavro::db::FilterOptions& options);

    // --- bookmarks and second views (grids read rows through these)
    // The current row's bookmark; 0 when there is no row (or a new one).
    TBookmark GetBookmark() const;
    // Makes the bookmarked row current when it is still in the view; false
    // leaves the cursor where it was.
    bool GotoBookmark(TBookmark bookmark);
    // Makes this table a second view of `source`'s rows: the same database, table,
    // session, calculated fields, index, range, filter and master link, standing
    // on the source's current row. Cheap when called again on the same table.
    void CloneCursor(const TtbTable& source);

    // --- master/detail: MasterFields are the master's fields, matched in order to
    // the leading fields of this table's current index.
    TDataSource* MasterSource() const;
    void setMasterSource(TDataSource* source);
    QString MasterFields() const { return m_masterFields; }
    void setMasterFields(const QString& fields);

    // --- editing
    void Append();
    void Insert();
    void Edit(); // record lock, no wait: ERecordLocked when another process holds the row
    void Post();
    void Cancel();
    void Delete(); // the next row becomes current; Eof after the last
    bool Modified() const { return m_modified; }

    // --- fields
    TField& FieldByName(const QString& name); // case ignored; unknown: EDatabaseError
    const TField& FieldByName(const QString& name) const;
    TField* FindField(const QString& name) const;
    // The same for a Latin-1 name (QLatin1String("CODE")), found without making a
    // string of it.
    TField& FieldByName(QLatin1StringView name);
    const TField& FieldByName(QLatin1StringView name) const;
    TField* FindField(QLatin1StringView name) const;
    QList<TField*> Fields() const;
    int FieldCount() const;
    TField& Field(int index) const;

    // The stored layout read from the database when opened.
    const tavro::db::TableDef& layout() const;

private:
    friend class TField;
    friend class TDataSource;
    struct Impl;
    friend struct Impl;

    // Used by TField: the row buffer to read the field from (the table open, the
    // field bound, a detail following its master), and to write it to (the table
    // editing), then the bookkeeping of a written field.
    const tavro::db::RowBuffer& readBuffer(const TField& field) const;
    tavro::db::RowBuffer& writeBuffer(const TField& field);
    void fieldWritten(const TField& field);
    // Throws the error of a stored value that cannot be used, naming table, field and row.
    [[noreturn]] void badValue(const TField& field, const QString& problem) const;
    QString rowDescription() const;

    // Set-up and fields (tbtable.cpp).
    void bindFields();
    void calculateFields();
    void checkActive(const char* operation) const;
    void checkWritable(const char* operation) const;
    void checkBrowseMode();
    void saveForCancel();
    void releaseLock();
    void bindCell(tavro::db::engine::Statement& statement, int param, int column) const;
    static bool sameCell(const tavro::db::RowBuffer& a, const tavro::db::RowBuffer& b, int column);

    // Master/detail.
    void attachDataSource(TDataSource* source);
    void detachDataSource(TDataSource* source);
    void masterChanged();
    bool linked() const;
    bool masterHasRow() const;
    QVariantList masterValues() const;
    void relink();
    void refreshLink();
    void syncWithMaster() const;
    void notifyData();
    void notifyState();

    // Cursor (tbtable_cursor.cpp).
    std::optional<tavro::db::IndexDef> resolveIndex(const QString& indexName,
                                                    const QString& indexFieldNames) const;
    void applyIndex(const std::optional<tavro::db::IndexDef>& index);
    bool hasIndex(const std::optional<tavro::db::IndexDef>& index) const;
    void switchIndex(const std::optional<tavro::db::IndexDef>& index);
    void applyFilter(const QString& text);
    void rebuildWhere();
    QString keyPrefixTuple(int count, bool unindexed = false) const;
    QString whereWith(const QString& extra) const;
    QString whereWith(const QString& conditions, const QString& extra) const;
    int bindWhere(tavro::db::engine::Statement& statement, int param = 1) const;
    tavro::db::engine::Statement& keysetQuery(bool forward, bool sameKey);
    int readKeyset(bool forward, const QVariantList& key, int limit);
    int collectRows(tavro::db::engine::Statement& q, int rows, const char* what);
    void startAhead(bool forward, int rows, int limit);
    bool keptFirstHolds(const tavro::db::engine::Statement& q) const;
    bool serveKeptFirst(const tavro::db::engine::Statement& q);
    void keepFirst(const tavro::db::engine::Statement& q);
    tavro::db::engine::Statement& query(int kind);
    tavro::db::engine::Statement& keyQuery(bool nearest, int count);
    QVariantList keyValues(const QVariantList& values, const char* operation) const;
    QVariantList currentKey() const;
    void readColumns(const tavro::db::engine::Statement& statement,
                     tavro::db::RowBuffer& values) const;
    void loadRow(const tavro::db::engine::Statement& statement);
    void noteRowRead();
    bool stepRow(bool forward);
    void setNoRow();
    bool runRowQuery(tavro::db::engine::Statement& statement, int firstParam,
                     const QVariantList& extra, const char* what);
    bool readRowById(qint64 rowId, bool inView);
    void doFirst();
    void doLast();
    void moveAfterRemoval(bool fromAhead = false);
    bool aheadServes(bool forward) const;
    void serveAhead();
    void keepPosition();

    QString m_databaseName = QStringLiteral("Tavro");
    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_filter;
    QString m_masterFields;
    QStringList m_masterFieldList; // m_masterFields split, read on every move of the master
    bool m_filtered = false;
    tavro::db::FilterOptions m_filterOptions;
    bool m_readOnly = false;
    bool m_autoCalcFields = true;
    bool m_modified = false;
    TDataSetState m_state = dsInactive;
    QPointer<TtbSession> m_session;
    QPointer<TDataSource> m_masterSource;
    QMetaObject::Connection m_masterConnection;
    std::vector<std::unique_ptr<TField>> m_fields; // never shrinks: field references stay valid
    QList<QPointer<TDataSource>> m_dataSources;
    std::unique_ptr<Impl> d;
};
