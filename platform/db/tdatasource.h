// A data source: the link between one table and what follows it (data-aware
// controls, detail tables of a master/detail link). Part of the table layer.
#pragma once

#include "platform/db/tbtable.h"

#include <QObject>
#include <QPointer>

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TtbTable* DataSet() const { return m_dataSet; }
    void setDataSet(TtbTable* table);

Q_SIGNALS:
    // The current row changed: moved, re-read, posted, cancelled, opened or closed.
    void dataChanged();
    // The table's state changed (dsBrowse, dsEdit, dsInsert, dsInactive).
    void stateChanged();

private:
    friend class TtbTable;
    QPointer<TtbTable> m_dataSet;
};
