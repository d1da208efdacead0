// Conversions between the typed values callers hand in (strings, numbers, dates)
// and the stored form of each field type. Private to the table layer.
#pragma once

#include "platform/db/dictionary.h"
#include "platform/db/row_buffer_p.h"

#include <QDate>
#include <QTime>
#include <QVariant>

namespace tavro::db::values {

// Stored forms: String, Date ('yyyy-MM-dd', '' null) and Time ('HH:mm:ss.zzz', ''
// null) as QString; Float and Money as double; SmallInt as int.
QVariant defaultFor(FieldType type);

// Converts value to field's stored form. cutStrings: a string longer than the
// field is cut to its size (writes); keys keep the full text so that a too long
// key simply matches nothing. Throws EConvertError naming table and field.
QVariant toStored(const FieldDef& field, const QVariant& value, const QString& table,
                  bool cutStrings);

// Row buffer cells in the stored form of their field's type.
void setDefault(RowBuffer& row, int index, FieldType type);
// stored: what toStored returned for a field of this type.
void setStored(RowBuffer& row, int index, FieldType type, const QVariant& stored);
// The cell as a stored-form value (keys, link values); a cell that holds an
// unusable value gives its text as stored.
QVariant storedValue(const RowBuffer& row, int index, FieldType type);

// Dates and times as stored ('yyyy-MM-dd', 'HH:mm:ss.zzz', '' for null); ok is
// false for a text that is neither.
QDate dateFromStored(QByteArrayView text, bool& ok);
QTime timeFromStored(QByteArrayView text, bool& ok);

QString floatText(double value);
QDate storedDate(const QVariant& stored);
QTime storedTime(const QVariant& stored);
// The run-time library's date serial: days since 1899-12-30, time as the fraction.
double dateSerial(const QDate& date);
QDate dateFromSerial(double serial);
double timeFraction(const QTime& time);
QTime timeFromFraction(double fraction);
QString dateDisplay(const QDate& date); // "M/d/yyyy", '' for null
QString timeDisplay(const QTime& time); // "h:mm:ss AP", '' for null

} // namespace tavro::db::values
