// The data-bound list of fixed values.
#include "platform/vcl/db_combo_box.h"

#include "platform/db/tfield.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/guard.h"

TDBComboBox::TDBComboBox(QWidget* parent, const QString& name)
    : TComboBox(parent, name)
    , m_link(new TDataLink(this))
{
    setStyle(csDropDownList);
    m_link->OnDataChange = [this] { showField(); };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_showing)
            tavro::vcl::guarded([&] { chooseValue(itemText(index)); });
    });
}

TDataSource* TDBComboBox::DataSource() const
{
    return m_link->DataSource();
}

void TDBComboBox::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBComboBox::DataField() const
{
    return m_link->DataField();
}

void TDBComboBox::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

void TDBComboBox::setValues(const QStringList& values)
{
    m_showing = true;
    clear();
    addItems(values);
    m_showing = false;
    showField();
}

void TDBComboBox::chooseValue(const QString& value)
{
    TField* field = m_link->field();
    if (!field || !m_link->CanModify()) {
        showField();
        return;
    }
    m_link->Edit();
    field->setAsString(value);
    showField();
}

void TDBComboBox::showField()
{
    const TField* field = m_link->field();
    m_showing = true;
    setCurrentIndex(field ? findText(field->AsString()) : -1);
    m_showing = false;
    setEnabled(field && m_link->CanModify());
}
