// Typed field helpers by name. Part of the table layer.
#include "platform/db/field_access.h"

#include "platform/db/tbtable.h"

namespace tavro::db {

namespace {

QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

QString str(const TtbTable& table, const char* field)
{
    return table.FieldByName(name(field)).AsString();
}

double num(const TtbTable& table, const char* field)
{
    return table.FieldByName(name(field)).AsFloat();
}

int integer(const TtbTable& table, const char* field)
{
    return table.FieldByName(name(field)).AsInteger();
}

QDate date(const TtbTable& table, const char* field)
{
    return table.FieldByName(name(field)).AsDate();
}

QTime time(const TtbTable& table, const char* field)
{
    return table.FieldByName(name(field)).AsTime();
}

QString numberedField(const char* stem, int n)
{
    return name(stem) + QString::number(n);
}

QString strAt(const TtbTable& table, const char* stem, int n)
{
    return table.FieldByName(numberedField(stem, n)).AsString();
}

double numAt(const TtbTable& table, const char* stem, int n)
{
    return table.FieldByName(numberedField(stem, n)).AsFloat();
}

void setStr(TtbTable& table, const char* field, const QString& value)
{
    table.FieldByName(name(field)).setAsString(value);
}

void setNum(TtbTable& table, const char* field, double value)
{
    table.FieldByName(name(field)).setAsFloat(value);
}

void setDate(TtbTable& table, const char* field, const QDate& value)
{
    table.FieldByName(name(field)).setAsDate(value);
}

void setTime(TtbTable& table, const char* field, const QTime& value)
{
    table.FieldByName(name(field)).setAsTime(value);
}

void addNum(TtbTable& table, const char* field, double amount)
{
    TField& f = table.FieldByName(name(field));
    f.setAsFloat(f.AsFloat() + amount);
}

void setNumAt(TtbTable& table, const char* stem, int n, double value)
{
    table.FieldByName(numberedField(stem, n)).setAsFloat(value);
}

void addNumAt(TtbTable& table, const char* stem, int n, double amount)
{
    TField& f = table.FieldByName(numberedField(stem, n));
    f.setAsFloat(f.AsFloat() + amount);
}

} // namespace tavro::db
