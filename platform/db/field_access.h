// Typed helpers over the fields of a table's current row, by field name: the
// read, write and add-to of a text, number or date that the terminal's
// operations do many times per row. Part of the table layer.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class TField;
class TtbTable;

namespace tavro::db {

// Reads. An unknown field throws EDatabaseError, as FieldByName does.
QString str(const TtbTable& table, const char* field);
double num(const TtbTable& table, const char* field);
int integer(const TtbTable& table, const char* field);
QDate date(const TtbTable& table, const char* field);
QTime time(const TtbTable& table, const char* field);

// Field `stem` followed by the number `n`: "TN_CODE" and 3 give "TN_CODE3".
QString numberedField(const char* stem, int n);
QString strAt(const TtbTable& table, const char* stem, int n);
double numAt(const TtbTable& table, const char* stem, int n);
// The field itself, named without a string.
TField& fieldAt(TtbTable& table, QStringView stem, int n);

// Writes: the table must be in edit or insert mode.
void setStr(TtbTable& table, const char* field, const QString& value);
void setNum(TtbTable& table, const char* field, double value);
void setDate(TtbTable& table, const char* field, const QDate& value);
void setTime(TtbTable& table, const char* field, const QTime& value);
// field += amount.
void addNum(TtbTable& table, const char* field, double amount);
void setNumAt(TtbTable& table, const char* stem, int n, double value);
void addNumAt(TtbTable& table, const char* stem, int n, double amount);

} // namespace tavro::db
