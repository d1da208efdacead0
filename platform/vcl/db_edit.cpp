// The data-bound text edit.
#include "platform/vcl/db_edit.h"

#include "platform/db/tbtable.h"
#include "platform/db/tfield.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/guard.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

bool isNumber(const TField& field)
{
    return tavro::db::isNumberType(field.DataType());
}

} // namespace

TDBEdit::TDBEdit(QWidget* parent, const QString& name)
    : TEdit(parent, name)
    , m_link(new TDataLink(this))
{
    m_link->OnDataChange = [this] { showField(); };
    m_link->OnUpdateData = [this] { writeField(); };
    // Connected after TEdit's own handler, so the text is already case-converted.
    connect(this, &QLineEdit::textEdited, this,
            [this] { tavro::vcl::guarded([this] { textTyped(); }); });
    showField();
}

TDataSource* TDBEdit::DataSource() const
{
    return m_link->DataSource();
}

void TDBEdit::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBEdit::DataField() const
{
    return m_link->DataField();
}

void TDBEdit::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

bool TDBEdit::ReadOnly() const
{
    return m_link->ReadOnly();
}

void TDBEdit::setReadOnly(bool on)
{
    m_link->setReadOnly(on);
    TEdit::setReadOnly(on);
}

void TDBEdit::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    showField();
}

bool TDBEdit::writesAsTyped() const
{
    const TField* field = m_link->field();
    return field && field->DataType() == tavro::db::FieldType::String;
}

void TDBEdit::showField()
{
    const TField* field = m_link->field();
    TtbTable* table = m_link->table();
    if (!field || (table->IsEmpty() && table->State() != dsInsert)) {
        QLineEdit::setText(QString());
        QLineEdit::setReadOnly(m_link->ReadOnly() || !field);
        return;
    }
    QLineEdit::setReadOnly(!m_link->CanModify());
    if (field->DataType() == tavro::db::FieldType::String && field->Size() > 0)
        setMaxLength(field->Size());
    QString text;
    if (isNumber(*field) && hasFocus())
        text = FloatToStr(field->AsFloat()); // typed over as a plain number
    else if (isNumber(*field) && !m_displayFormat.isEmpty())
        text = Format(m_displayFormat, field->AsFloat());
    else
        text = TDBText::displayText(*field);
    if (text != QLineEdit::text())
        QLineEdit::setText(text);
}

void TDBEdit::textTyped()
{
    if (!m_link->CanModify())
        return;
    const QString text = Text();
    m_link->Edit();
    m_link->setModified(true);
    if (writesAsTyped())
        m_link->UpdateRecord();
    // Edit may have re-read the row; what was typed stays in the box.
    if (QLineEdit::text() != text)
        QLineEdit::setText(text);
}

void TDBEdit::writeField()
{
    TField* field = m_link->field();
    if (!field || !m_link->CanModify())
        return;
    if (!m_link->Editing())
        m_link->Edit();
    field->setAsString(Text());
}

void TDBEdit::UpdateRecord()
{
    m_link->UpdateRecord();
    if (!m_link->Modified() && !writesAsTyped())
        showField();
}

void TDBEdit::focusInEvent(QFocusEvent* event)
{
    TEdit::focusInEvent(event);
    if (!m_link->Modified())
        showField();
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    TEdit::focusOutEvent(event);
    if (tavro::vcl::guarded([this] { UpdateRecord(); }))
        showField();
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_link->Modified())
        tavro::vcl::guarded([this] { UpdateRecord(); });
    TEdit::keyPressEvent(event);
}
