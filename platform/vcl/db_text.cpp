// The data-bound label.
#include "platform/vcl/db_text.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"

TDBText::TDBText(QWidget* parent, const QString& name)
    : TLabel(parent, name)
{}

void TDBText::setDataSource(TDataSource* source)
{
    if (m_connection)
        disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &TDataSource::dataChanged, this, &TDBText::follow);
    refresh();
}

void TDBText::setDataField(const QString& field)
{
    m_field = field;
    refresh();
}

void TDBText::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    refresh();
}

QString TDBText::displayText(const TField& field)
{
    using tavro::db::FieldType;
    switch (field.DataType()) {
    case FieldType::Money:
        return Format("%m", field.AsFloat());
    case FieldType::Float:
        return FloatToStr(field.AsFloat());
    case FieldType::Date:
        return field.IsNull() ? QString() : DateToStr(field.AsDate());
    case FieldType::Time:
        return field.IsNull() ? QString() : TimeToStr(field.AsTime());
    default:
        return field.AsString();
    }
}

namespace {

TField* shownField(TDataSource* source, const QString& name)
{
    TtbTable* table = source ? source->DataSet() : nullptr;
    if (!table || !table->Active() || name.isEmpty() || table->IsEmpty())
        return nullptr;
    return table->FindField(name);
}

bool isNumber(const TField& field)
{
    return tavro::db::isNumberType(field.DataType());
}

} // namespace

void TDBText::refresh()
{
    show(shownField(m_source, m_field));
}

void TDBText::follow()
{
    TField* field = shownField(m_source, m_field);
    if (field && m_shown && isNumber(*field) && !field->IsNull() && m_shown->field == field
        && m_shown->type == int(field->DataType()) && m_shown->value == field->AsFloat())
        return;
    show(field);
}

void TDBText::show(TField* field)
{
    m_shown.reset();
    if (!field) {
        setCaption(QString());
        return;
    }
    const bool number = isNumber(*field);
    setCaption(number && !m_displayFormat.isEmpty() ? Format(m_displayFormat, field->AsFloat())
                                                    : displayText(*field));
    if (number && !field->IsNull())
        m_shown = Shown{field, int(field->DataType()), field->AsFloat()};
}
