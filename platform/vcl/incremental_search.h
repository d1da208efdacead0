// TwwIncrementalSearch: the "Search:" box of the lookup dialogs. Each keystroke
// moves its data source's table to the first row whose current sort field (the
// leading field of the table's current index) starts with the typed text, by the
// table layer's nearest search on that index. Part of the forms-on-Qt layer.
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/edit.h"

#include <QPointer>

class TwwIncrementalSearch : public TEdit
{
    Q_OBJECT

public:
    explicit TwwIncrementalSearch(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source) { m_source = source; }

    // Searches for the box's text now, as a keystroke does. A text that the sort
    // field cannot hold (letters for a number, a half-typed date) leaves the
    // table where it is; an empty text goes to the first row.
    void FindValue();
    // The leading field of the table's current index; empty when it has none.
    QString SortField() const;

private:
    QPointer<TDataSource> m_source;
};
