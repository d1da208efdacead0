// Bookmarks, second views of a table's rows and the filter's options: what grids
// and lookup dialogs need to read rows around the current one without moving it.
// Part of the table layer.
#include "platform/db/tbtable.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbtable_p.h"
#include "platform/db/tdatasource.h"

using namespace tavro::db;

void TtbTable::setFilterOptions(const tavro::db::FilterOptions& options)
{
    const bool reparse
        = Active() && m_filtered && options.prefixWildcard != m_filterOptions.prefixWildcard;
    if (reparse)
        checkBrowseMode();
    m_filterOptions = options;
    if (reparse) {
        applyFilter(m_filter);
        doFirst();
        notifyData();
    }
}

TBookmark TtbTable::GetBookmark() const
{
    if (!Active() || m_state == dsInsert)
        return 0;
    syncWithMaster();
    return d->hasRow ? d->rowId : 0;
}

bool TtbTable::GotoBookmark(TBookmark bookmark)
{
    checkActive("GotoBookmark");
    checkBrowseMode();
    syncWithMaster();
    if (bookmark == 0 || !readRowById(bookmark, true))
        return false;
    d->dropAhead();
    d->eof = d->bof = false;
    notifyData();
    return true;
}

void TtbTable::CloneCursor(const TtbTable& source)
{
    source.checkActive("CloneCursor");
    if (&source == this)
        return;
    source.syncWithMaster();

    const bool sameCalcFields = [&] {
        if (d->calcDefs.size() != source.d->calcDefs.size())
            return false;
        for (size_t i = 0; i < d->calcDefs.size(); ++i) {
            if (d->calcDefs[i].name.compare(source.d->calcDefs[i].name, Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    }();
    const bool sameTable = Active() && m_tableName == source.m_tableName
                           && databaseFile() == source.databaseFile()
                           && &Session() == &source.Session() && sameCalcFields;
    if (!sameTable) {
        Close();
        m_databaseName = source.m_databaseName;
        m_tableName = source.m_tableName;
        m_session = source.m_session;
        if (!sameCalcFields) {
            if (!d->calcDefs.empty())
                throw EDatabaseError(
                    QStringLiteral("CloneCursor: table %1 has calculated fields of its own")
                        .arg(m_tableName));
            for (const FieldDef& def : source.d->calcDefs)
                AddCalcField(def.name, def.type, def.size);
        }
        OnCalcFields = source.OnCalcFields;
        m_indexName = source.m_indexName;
        m_indexFieldNames = source.m_indexFieldNames;
        Open();
    }
    checkBrowseMode();

    // The view's conditions are copied as the source holds them: its index, its
    // link values (the master's row it follows now), its range and its filter.
    const bool sameOrder
        = m_indexName == source.m_indexName && m_indexFieldNames == source.m_indexFieldNames
          && d->keyColumns == source.d->keyColumns && d->uniqueKey == source.d->uniqueKey;
    if (!sameOrder) {
        m_indexName = source.m_indexName;
        m_indexFieldNames = source.m_indexFieldNames;
        d->keyColumns = source.d->keyColumns;
        d->uniqueKey = source.d->uniqueKey;
        d->orderAsc = source.d->orderAsc;
        d->orderDesc = source.d->orderDesc;
    }
    m_filter = source.m_filter;
    m_filtered = source.m_filtered;
    m_filterOptions = source.m_filterOptions;
    const bool sameWhere
        = sameOrder && d->linkColumns == source.d->linkColumns
          && d->linkValues == source.d->linkValues && d->linkHasRow == source.d->linkHasRow
          && d->rangeOn == source.d->rangeOn && d->rangeFrom == source.d->rangeFrom
          && d->rangeTo == source.d->rangeTo && d->filterOn == source.d->filterOn
          && d->filterSql == source.d->filterSql && d->filterParams == source.d->filterParams;
    if (!sameWhere) {
        d->linkColumns = source.d->linkColumns;
        d->linkValues = source.d->linkValues;
        d->linkHasRow = source.d->linkHasRow;
        d->rangeOn = source.d->rangeOn;
        d->rangeFrom = source.d->rangeFrom;
        d->rangeTo = source.d->rangeTo;
        d->filterOn = source.d->filterOn;
        d->filterSql = source.d->filterSql;
        d->filterParams = source.d->filterParams;
        rebuildWhere();
    }
    // Follows no master of its own: the link values above are the source's, and
    // a second view is cloned again whenever it is used.
    d->masterDirty = false;

    d->dropAhead();
    if (source.d->hasRow && readRowById(source.d->rowId, true)) {
        d->eof = source.d->eof;
        d->bof = source.d->bof;
    } else {
        doFirst();
    }
    notifyData();
}
