// A field of a table's current row read and written in the run-time library's
// types, straight from the stored form kept in the table's row buffer. Part of
// the table layer.
#include "platform/db/tfield.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_values_p.h"
#include "platform/db/row_buffer_p.h"
#include "platform/db/tbtable.h"

#include <cmath>
#include <limits>

using namespace tavro::db;

namespace {

QString problemText(const Cell& cell, const FieldDef& def, const RowBuffer& row, int column)
{
    const QString text = row.string(column);
    switch (cell.problem) {
    case CellProblem::NotANumber:
        return QStringLiteral("the stored value '%1' is not a number").arg(text);
    case CellProblem::NotAnInteger:
        return QStringLiteral("the stored value %1 is not a small integer (-32768 to 32767)")
            .arg(text);
    case CellProblem::TooLong:
        return QStringLiteral("the stored value '%1' is longer than the field's %2 characters")
            .arg(text)
            .arg(def.size);
    case CellProblem::None:
        break;
    }
    return QString();
}

} // namespace

TField::TField(TtbTable* table, FieldDef def, bool calculated)
    : m_table(table)
    , m_def(std::move(def))
    , m_calculated(calculated)
{}

const RowBuffer& TField::usableRow() const
{
    const RowBuffer& row = m_table->readBuffer(*this);
    const Cell& cell = row.cells[size_t(m_column)];
    if (cell.problem != CellProblem::None)
        m_table->badValue(*this, problemText(cell, m_def, row, m_column));
    return row;
}

QDate TField::storedDate(const RowBuffer& row) const
{
    bool ok = true;
    const QDate date = values::dateFromStored(row.bytes(m_column), ok);
    if (!ok)
        m_table->badValue(
            *this, QStringLiteral("the stored value '%1' is not a date").arg(row.string(m_column)));
    return date;
}

QTime TField::storedTime(const RowBuffer& row) const
{
    bool ok = true;
    const QTime time = values::timeFromStored(row.bytes(m_column), ok);
    if (!ok)
        m_table->badValue(
            *this, QStringLiteral("the stored value '%1' is not a time").arg(row.string(m_column)));
    return time;
}

QString TField::AsString() const
{
    const RowBuffer& row = usableRow();
    const double number = row.cells[size_t(m_column)].number;
    switch (m_def.type) {
    case FieldType::String:
        return row.string(m_column);
    case FieldType::Float:
    case FieldType::Money:
        return values::floatText(number);
    case FieldType::SmallInt:
        return QString::number(int(number));
    case FieldType::Date:
        return values::dateDisplay(storedDate(row));
    case FieldType::Time:
        return values::timeDisplay(storedTime(row));
    }
    Q_UNREACHABLE();
}

double TField::AsFloat() const
{
    const RowBuffer& row = usableRow();
    switch (m_def.type) {
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::SmallInt:
        return row.cells[size_t(m_column)].number;
    case FieldType::Date:
        return values::dateSerial(storedDate(row));
    case FieldType::Time:
        return values::timeFraction(storedTime(row));
    case FieldType::String: {
        const FieldDef asFloat{m_def.name, FieldType::Float, 0};
        return values::toStored(asFloat, row.string(m_column), m_table->TableName(), false)
            .toDouble();
    }
    }
    Q_UNREACHABLE();
}

int TField::AsInteger() const
{
    const RowBuffer& row = usableRow();
    if (m_def.type == FieldType::SmallInt)
        return int(row.cells[size_t(m_column)].number);
    if (m_def.type == FieldType::String) {
        const QString text = row.string(m_column).trimmed();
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
    const RowBuffer& row = usableRow();
    switch (m_def.type) {
    case FieldType::Date:
        return storedDate(row);
    case FieldType::Time:
        return {};
    case FieldType::String: {
        const FieldDef asDate{m_def.name, FieldType::Date, 0};
        bool ok = true;
        const QVariant stored
            = values::toStored(asDate, row.string(m_column), m_table->TableName(), false);
        return values::dateFromStored(QByteArrayView(stored.toString().toUtf8()), ok);
    }
    default:
        return values::dateFromSerial(row.cells[size_t(m_column)].number);
    }
}

QTime TField::AsTime() const
{
    const RowBuffer& row = usableRow();
    switch (m_def.type) {
    case FieldType::Time:
        return storedTime(row);
    case FieldType::Date:
        return storedDate(row).isValid() ? QTime(0, 0) : QTime();
    case FieldType::String: {
        const FieldDef asTime{m_def.name, FieldType::Time, 0};
        bool ok = true;
        const QVariant stored
            = values::toStored(asTime, row.string(m_column), m_table->TableName(), false);
        return values::timeFromStored(QByteArrayView(stored.toString().toUtf8()), ok);
    }
    default:
        return values::timeFromFraction(row.cells[size_t(m_column)].number);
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
    const RowBuffer& row = usableRow();
    switch (m_def.type) {
    case FieldType::String: {
        const QByteArrayView text = row.bytes(m_column);
        return !text.isEmpty() && QByteArrayView("TtYy").contains(text.front());
    }
    case FieldType::Date:
    case FieldType::Time:
        return !row.bytes(m_column).isEmpty();
    default:
        return row.cells[size_t(m_column)].number != 0;
    }
}

QVariant TField::Value() const
{
    const RowBuffer& row = usableRow();
    switch (m_def.type) {
    case FieldType::Date:
        return storedDate(row);
    case FieldType::Time:
        return storedTime(row);
    case FieldType::String:
        return row.string(m_column);
    case FieldType::SmallInt:
        return int(row.cells[size_t(m_column)].number);
    case FieldType::Float:
    case FieldType::Money:
        return row.cells[size_t(m_column)].number;
    }
    Q_UNREACHABLE();
}

bool TField::Holds(const QVariant& value) const
{
    const RowBuffer& row = usableRow();
    const Cell& cell = row.cells[size_t(m_column)];
    switch (m_def.type) {
    case FieldType::String:
        if (value.typeId() == QMetaType::QString)
            return QAnyStringView::equal(QUtf8StringView(row.bytes(cell)),
                                         value.toString());
        break;
    case FieldType::Float:
    case FieldType::Money:
        if (value.typeId() == QMetaType::Double)
            return cell.number == value.toDouble();
        break;
    default:
        break;
    }
    return Value() == value;
}

bool TField::IsNull() const
{
    const RowBuffer& row = m_table->readBuffer(*this);
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        return row.bytes(m_column).isEmpty();
    default:
        return false;
    }
}

void TField::setValue(const QVariant& value)
{
    const QVariant stored = values::toStored(m_def, value, m_table->TableName(), true);
    RowBuffer& row = m_table->writeBuffer(*this);
    values::setStored(row, m_column, m_def.type, stored);
    m_table->fieldWritten(*this);
}

void TField::setValueOf(const TField& source)
{
    const bool sameType = source.m_def.type == m_def.type
                          && (m_def.type != FieldType::String || source.m_def.size <= m_def.size);
    if (!sameType) {
        setValue(source.Value());
        return;
    }
    const RowBuffer& from = source.usableRow();
    if (m_def.type == FieldType::Date)
        source.storedDate(from); // a text that is no date is reported, not copied
    else if (m_def.type == FieldType::Time)
        source.storedTime(from);
    const Cell cell = from.cells[size_t(source.m_column)];
    // A field of the same row is copied out first: writing appends to the bytes
    // the source's text lies in.
    const QByteArray text = cell.isText() && &source.DataSet() == m_table
                                ? from.bytes(cell).toByteArray()
                                : QByteArray();
    RowBuffer& to = m_table->writeBuffer(*this);
    if (!cell.isText())
        to.setNumber(m_column, cell.number);
    else if (&source.DataSet() == m_table)
        to.setText(m_column, QByteArrayView(text));
    else
        to.setText(m_column, from.bytes(cell));
    m_table->fieldWritten(*this);
}

void TField::setAsString(const QString& value)
{
    if (m_def.type != FieldType::String) {
        setValue(value);
        return;
    }
    RowBuffer& row = m_table->writeBuffer(*this);
    if (m_def.size > 0 && value.size() > m_def.size)
        row.setText(m_column, value.left(m_def.size));
    else
        row.setText(m_column, value);
    m_table->fieldWritten(*this);
}

void TField::setAsFloat(double value)
{
    if (m_def.type != FieldType::Float && m_def.type != FieldType::Money) {
        setValue(value);
        return;
    }
    m_table->writeBuffer(*this).setNumber(m_column, value);
    m_table->fieldWritten(*this);
}

void TField::setAsInteger(int value)
{
    setValue(value);
}

void TField::setAsCurrency(double value)
{
    setAsFloat(std::round(value * 10000.0) / 10000.0);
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
    RowBuffer& row = m_table->writeBuffer(*this);
    values::setDefault(row, m_column, m_def.type);
    m_table->fieldWritten(*this);
}
