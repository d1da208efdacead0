// The data-bound spin box.
#include "platform/vcl/db_spin_edit.h"

#include "platform/db/tfield.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/guard.h"

// Shows one integer field in a spin box and writes each change straight to that field. The link
// calls showField when the data changes, while valueChanged leads to enterValue, which starts the
// edit, sets the field and shows it again. Since setValue itself emits valueChanged, m_showing
// keeps a mere display from being taken as input and starting an edit.
TDBSpinEdit::TDBSpinEdit(QWidget* parent, const QString& name)
    : TControl<QSpinBox>(parent)
    , m_link(new TDataLink(this))
{
    setObjectName(name);
    setRange(0, 32767);
    m_link->OnDataChange = [this] { showField(); };
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_showing)
            tavro::vcl::guarded([&] { enterValue(value); });
    });
}

TDataSource* TDBSpinEdit::DataSource() const
{
    return m_link->DataSource();
}

void TDBSpinEdit::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBSpinEdit::DataField() const
{
    return m_link->DataField();
}

void TDBSpinEdit::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

void TDBSpinEdit::enterValue(int value)
{
    TField* field = m_link->field();
    if (!field || !m_link->CanModify()) {
        // The box already shows the refused number, so the field's value is put back.
        showField();
        return;
    }
    m_link->Edit();
    field->setAsInteger(value);
    showField();
}

void TDBSpinEdit::showField()
{
    const TField* field = m_link->field();
    m_showing = true;
    // The box limits what it shows to its range: a field holding 40000 appears as 32767, and the
    // field itself is not changed by that.
    setValue(field ? field->AsInteger() : 0);
    m_showing = false;
    setEnabled(field && m_link->CanModify());
}
