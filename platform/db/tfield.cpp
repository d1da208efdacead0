// A field of a table's current row read and written in the run-time library's
// types, over the stored form kept in the table's row buffer. Part of the table layer.
#include "platform/db/tfield.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_values_p.h"
#include "platform/db/tbtable.h"

#include <cmath>

using namespace tavro::db;

TField::TField(TtbTable* table, FieldDef def, bool calculated)
    : m_table(table)
    , m_def(std::move(def))
    , m_calculated(calculated)
{}

QString TField::AsString() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::String:
        return v.toString();
    case FieldType::Float:
    case FieldType::Money:
        return values::floatText(v.toDouble());
    case FieldType::SmallInt:
        return QString::number(v.toInt());
    case FieldType::Date:
        return values::dateDisplay(values::storedDate(v));
    case FieldType::Time:
        return values::timeDisplay(values::storedTime(v));
    }
    Q_UNREACHABLE();
}

double TField::AsFloat() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::Float:
    case FieldType::Money:
        return v.toDouble();
    case FieldType::SmallInt:
        return v.toInt();
    case FieldType::Date:
        return values::dateSerial(values::storedDate(v));
    case FieldType::Time:
        return values::timeFraction(values::storedTime(v));
    case FieldType::String: {
        FieldDef asFloat{m_def.name, FieldType::Float, 0};
        return values::toStored(asFloat, v, m_table->TableName(), false).toDouble();
    }
    }
    Q_UNREACHABLE();
}

int TField::AsInteger() const
{
    if (m_def.type == FieldType::SmallInt)
        return m_table->cell(*this).toInt();
    if (m_def.type == FieldType::String) {
        FieldDef asInt{m_def.name, FieldType::SmallInt, 0};
        const QString text = m_table->cell(*this).toString().trimmed();
        bool ok = text.isEmpty();
        const int value = ok ? 0 : text.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value for field %2 of "
                                               "table %3")
                                    .arg(text, m_def.name, m_table->TableName()));
        return value;
    }
    const double value = std::nearbyint(AsFloat()); // half to even, as Round
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw EConvertError(QStringLiteral("Value %1 of field %2 of table %3 is out of the integer "
                                           "range")
                                .arg(values::floatText(value), m_def.name, m_table->TableName()));
    return int(value);
}

double TField::AsCurrency() const
{
    return std::round(AsFloat() * 10000.0) / 10000.0;
}

QDate TField::AsDate() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::Date:
        return values::storedDate(v);
    case FieldType::Time:
        return {};
    case FieldType::String: {
        FieldDef asDate{m_def.name, FieldType::Date, 0};
        return values::storedDate(values::toStored(asDate, v, m_table->TableName(), false));
    }
    default:
        return values::dateFromSerial(v.toDouble());
    }
}

QTime TField::AsTime() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::Time:
        return values::storedTime(v);
    case FieldType::Date:
        return IsNull() ? QTime() : QTime(0, 0);
    case FieldType::String: {
        FieldDef asTime{m_def.name, FieldType::Time, 0};
        return values::storedTime(values::toStored(asTime, v, m_table->TableName(), false));
    }
    default:
        return values::timeFromFraction(v.toDouble());
    }
}

QDateTime TField::AsDateTime() const
{
    if (m_def.type == FieldType::Time) {
        const QTime time = AsTime();
        return time.isValid() ? QDateTime(QDate(1899, 12, 30), time) : QDateTime();
    }
    const QDate date = AsDate();
    if (!date.isValid())
        return {};
    return QDateTime(date, m_def.type == FieldType::Date ? QTime(0, 0) : AsTime());
}

bool TField::AsBoolean() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::String: {
        const QString text = v.toString();
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }
    case FieldType::Date:
    case FieldType::Time:
        return !v.toString().isEmpty();
    default:
        return v.toDouble() != 0;
    }
}

QVariant TField::Value() const
{
    const QVariant& v = m_table->cell(*this);
    switch (m_def.type) {
    case FieldType::Date:
        return values::storedDate(v);
    case FieldType::Time:
        return values::storedTime(v);
    default:
        return v;
    }
}

bool TField::IsNull() const
{
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        return m_table->cell(*this).toString().isEmpty();
    default:
        m_table->cell(*this); // still reports a closed table
        return false;
    }
}

void TField::setValue(const QVariant& value)
{
    m_table->storeCell(*this, values::toStored(m_def, value, m_table->TableName(), true));
}

void TField::setAsString(const QString& value)
{
    setValue(value);
}

void TField::setAsFloat(double value)
{
    setValue(value);
}

void TField::setAsInteger(int value)
{
    setValue(value);
}

void TField::setAsCurrency(double value)
{
    setValue(std::round(value * 10000.0) / 10000.0);
}

void TField::setAsDate(const QDate& value)
{
    setValue(value);
}

void TField::setAsTime(const QTime& value)
{
    setValue(value);
}

void TField::setAsDateTime(const QDateTime& value)
{
    setValue(value);
}

void TField::setAsBoolean(bool value)
{
    setValue(value);
}

void TField::Clear()
{
    m_table->storeCell(*this, values::defaultFor(m_def.type));
}
