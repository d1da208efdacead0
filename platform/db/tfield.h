// One field of a table's current row (a stored column or a calculated field), read
// and written in any of the run-time library's types. Part of the table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

class TtbTable;
namespace tavro::db {
class RowBuffer;
}
namespace tavro::db {
class RowBuffer;
}

// A field object lives as long as its table and keeps its identity across Close and
// Open, so a reference taken once (a "persistent field") stays usable. Reading or
// writing a field the open table does not hold throws EDatabaseError.
//
// Strings are cut to the field's size on write, as the old engine did; dates are
// null when empty; numbers are never null (a cleared number is 0). A stored value
// that another program wrote and that does not fit the field (text in a number
// field, a number beyond a small integer, text longer than its string field, a
// date that is none) is never read as 0 or cut: every reader throws
// EDatabaseError naming the table, the field and the row.
class TField
{
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const QString& FieldName() const { return m_def.name; }
    tavro::db::FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    bool Calculated() const { return m_calculated; }
    TtbTable& DataSet() const { return *m_table; }

    QString AsString() const;
    double AsFloat() const;
    int AsInteger() const;
    double AsCurrency() const; // rounded to 4 decimals, the run-time library's Currency
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QVariant Value() const; // typed: QString, double, int, QDate (null when empty), QTime
    bool IsNull() const;
    // Value() == value, without building the value for a text or a number.
    bool Holds(const QVariant& value) const;

    // Setters need the table in dsEdit or dsInsert (calculated fields: inside
    // OnCalcFields). A text that does not convert throws EConvertError naming the
    // field; nothing is changed then.
    void setAsString(const QString& value);
    void setAsFloat(double value);
    void setAsInteger(int value);
    void setAsCurrency(double value);
    void setAsDate(const QDate& value);
    void setAsTime(const QTime& value);
    void setAsDateTime(const QDateTime& value);
    void setAsBoolean(bool value); // "T"/"F" for strings, 1/0 for numbers
    void setValue(const QVariant& value);
    void Clear();
    // The value of another field, as setValue(source.Value()) would set it, but
    // copied as stored when both fields are of one type (a record copied to its
    // history table field by field). A source value that does not fit its field
    // throws as its readers do.
    void setValueOf(const TField& source);

private:
    friend class TtbTable;
    TField(TtbTable* table, tavro::db::FieldDef def, bool calculated);
    const tavro::db::RowBuffer& usableRow() const;
    QDate storedDate(const tavro::db::RowBuffer& row) const;
    QTime storedTime(const tavro::db::RowBuffer& row) const;

    TtbTable* m_table;
    tavro::db::FieldDef m_def;
    bool m_calculated;
    int m_column = -1; // slot in the table's row buffer; -1 while unbound
};
