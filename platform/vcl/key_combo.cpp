// The index selector.
#include "platform/vcl/key_combo.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/guard.h"

TwwKeyCombo::TwwKeyCombo(QWidget* parent, const QString& name)
    : TComboBox(parent, name)
{
    setStyle(csDropDownList);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_updating)
            return;
        tavro::vcl::guarded([&] { selectIndex(itemText(index)); });
    });
}

void TwwKeyCombo::setDataSource(TDataSource* source)
{
    disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &TDataSource::dataChanged, this, [this] { showCurrent(); });
    refreshItems();
}

void TwwKeyCombo::refreshItems()
{
    m_updating = true;
    clear();
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (table && table->Active()) {
        QList<QStringList> orders;
        for (const tavro::db::IndexDef& index : table->layout().indexes) {
            QStringList fields;
            for (const QString& field : index.fields)
                fields << field.toUpper();
            if (orders.contains(fields))
                continue;
            orders << fields;
            addItem(index.name);
        }
    }
    m_updating = false;
    showCurrent();
}

void TwwKeyCombo::showCurrent()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active()) {
        if (count() > 0) {
            m_updating = true;
            clear();
            m_updating = false;
        }
        return;
    }
    if (count() == 0 && !table->layout().indexes.isEmpty()) {
        refreshItems();
        return;
    }
    QStringList current;
    for (const QString& field : table->currentIndexFields())
        current << field.toUpper();
    for (int i = 0; i < count(); ++i) {
        const tavro::db::IndexDef* index = table->layout().index(itemText(i));
        if (!index)
            continue;
        QStringList fields;
        for (const QString& field : index->fields)
            fields << field.toUpper();
        if (fields == current) {
            if (currentIndex() != i) {
                m_updating = true;
                setCurrentIndex(i);
                m_updating = false;
            }
            return;
        }
    }
}

void TwwKeyCombo::selectIndex(const QString& indexName)
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return;
    table->setIndexName(indexName);
    showCurrent();
    if (OnIndexChange)
        OnIndexChange();
}
