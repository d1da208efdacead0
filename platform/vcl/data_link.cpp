// The data link of the data-bound edits.
#include "platform/vcl/data_link.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"

#include <QList>

namespace {

// Every live link, so that the record buttons can have a source's links write
// their pending values; forms hold a few dozen at most.
QList<TDataLink*>& links()
{
    static QList<TDataLink*> all;
    return all;
}

} // namespace

TDataLink::TDataLink(QObject* owner)
    : QObject(owner)
{
    links().append(this);
}

TDataLink::~TDataLink()
{
    links().removeAll(this);
}

void TDataLink::setDataSource(TDataSource* source)
{
    disconnect(m_dataConnection);
    disconnect(m_stateConnection);
    m_source = source;
    if (source) {
        m_dataConnection
            = connect(source, &TDataSource::dataChanged, this, &TDataLink::dataChanged);
        m_stateConnection
            = connect(source, &TDataSource::stateChanged, this, &TDataLink::dataChanged);
    }
    m_modified = false;
    dataChanged();
}

void TDataLink::setDataField(const QString& field)
{
    m_field = field;
    m_modified = false;
    dataChanged();
}

TtbTable* TDataLink::table() const
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    return table && table->Active() ? table : nullptr;
}

TField* TDataLink::field() const
{
    TtbTable* open = table();
    return open && !m_field.isEmpty() ? open->FindField(m_field) : nullptr;
}

bool TDataLink::Editing() const
{
    TtbTable* open = table();
    return open && (open->State() == dsEdit || open->State() == dsInsert);
}

bool TDataLink::CanModify() const
{
    const TField* f = field();
    return f && !m_readOnly && !f->Calculated() && !f->DataSet().ReadOnly();
}

void TDataLink::Edit()
{
    TtbTable* open = table();
    if (open && open->State() == dsBrowse)
        open->Edit();
}

void TDataLink::UpdateRecord()
{
    if (!m_modified || m_updating || !OnUpdateData)
        return;
    m_updating = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_updating};
    OnUpdateData();
    m_modified = false;
}

void TDataLink::UpdateRecords(TDataSource* source)
{
    const QList<TDataLink*> all = links();
    for (TDataLink* link : all) {
        if (links().contains(link) && link->m_source == source)
            link->UpdateRecord();
    }
}

void TDataLink::RefreshControls(TDataSource* source)
{
    const QList<TDataLink*> all = links();
    for (TDataLink* link : all) {
        if (links().contains(link) && link->m_source == source && !link->m_modified
            && link->OnDataChange)
            link->OnDataChange();
    }
}

void TDataLink::dataChanged()
{
    // A value being typed survives the table's own notices while the row is
    // edited; a post, a cancel or a move shows the field again.
    if (m_modified && Editing())
        return;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}
