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
{
}

void TDBText::setDataSource(TDataSource* source)
{
    if (m_connection)
        disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &TDataSource::dataChanged, this, &TDBText::refresh);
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

void TDBText::refresh()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    TField* field = table && table->Active() && !m_field.isEmpty() ? table->FindField(m_field)
                                                                    : nullptr;
    if (!field || table->IsEmpty()) {
        setCaption(QString());
        return;
    }
    using tavro::db::FieldType;
    const bool numeric = field->DataType() == FieldType::Float
                         || field->DataType() == FieldType::Money
                         || field->DataType() == FieldType::SmallInt;
    setCaption(numeric && !m_displayFormat.isEmpty() ? Format(m_displayFormat, field->AsFloat())
                                                     : displayText(*field));
}
