// The data source between a table and its followers. Part of the table layer.
#include "platform/db/tdatasource.h"

#include "platform/db/tbtable.h"

TDataSource::TDataSource(QObject* parent)
    : QObject(parent)
{}

TDataSource::~TDataSource()
{
    if (m_dataSet)
        m_dataSet->detachDataSource(this);
}

void TDataSource::setDataSet(TtbTable* table)
{
    if (m_dataSet == table)
        return;
    if (m_dataSet)
        m_dataSet->detachDataSource(this);
    m_dataSet = table;
    if (table)
        table->attachDataSource(this);
    Q_EMIT dataChanged();
    Q_EMIT stateChanged();
}
