// Typed field helpers by name. Part of the table layer.
#include "platform/db/field_access.h"

#include "platform/db/tbtable.h"

#include <charconv>
#include <cstring>

namespace tavro::db {

namespace {

// Found through the table's Latin-1 names: no string is made for a name.
QLatin1StringView name(const char* field)
{
    return QLatin1StringView(field, qsizetype(std::strlen(field)));
}

// `stem` followed by `n`, in the caller's buffer; long stems get a string.
class NumberedName
{
public:
    NumberedName(const char* stem, int n)
        : NumberedName(QLatin1StringView(stem, qsizetype(std::strlen(stem))), n)
    {}
    // Field names are Latin-1, whatever the stem's type.
    template<class Stem> NumberedName(Stem stem, int n)
    {
        if (size_t(stem.size()) + 12 > sizeof(m_buffer)) {
            m_long = (stem.toString() + QString::number(n)).toLatin1();
            m_view = QLatin1StringView(m_long);
            return;
        }
        char* end = m_buffer;
        for (const auto c : stem)
            *end++ = QChar(c).toLatin1();
        end = std::to_chars(end, m_buffer + sizeof(m_buffer), n).ptr;
        m_view = QLatin1StringView(m_buffer, end - m_buffer);
    }
    QLatin1StringView view() const { return m_view; }

private:
    char m_buffer[64];
    QByteArray m_long;
    QLatin1StringView m_view;
};

template<class Table> auto& numbered(Table& table, const char* stem, int n)
{
    return table.FieldByName(NumberedName(stem, n).view());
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
    return QString::fromLatin1(stem) + QString::number(n);
}

QString strAt(const TtbTable& table, const char* stem, int n)
{
    return numbered(table, stem, n).AsString();
}

TField& fieldAt(TtbTable& table, QStringView stem, int n)
{
    return table.FieldByName(NumberedName(stem, n).view());
}

double numAt(const TtbTable& table, const char* stem, int n)
{
    return numbered(table, stem, n).AsFloat();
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
    numbered(table, stem, n).setAsFloat(value);
}

void addNumAt(TtbTable& table, const char* stem, int n, double amount)
{
    TField& f = numbered(table, stem, n);
    f.setAsFloat(f.AsFloat() + amount);
}

} // namespace tavro::db
