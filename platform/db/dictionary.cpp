// The data dictionary's lookups and the notation its table lists are written in;
// the lists themselves are in dictionary_sales.cpp and dictionary_items.cpp. Part
// of the table layer.
#include "platform/db/dictionary.h"

#include "platform/db/dictionary_p.h"

namespace tavro::db {

namespace dict {

Fields fields(FieldType type, int size, std::initializer_list<const char*> names)
{
    if (type == FieldType::String && size <= 0)
        size = defaultStringSize;
    if (type != FieldType::String)
        size = 0;
    Fields result;
    for (const char* name : names) {
        const QString text = QString::fromLatin1(name);
        const qsizetype dots = text.indexOf(QLatin1String(".."));
        if (dots < 0) {
            result.append({text, type, size});
            continue;
        }
        // "STEM1..15": the digits before the dots are the first number.
        qsizetype stemEnd = dots;
        while (stemEnd > 0 && text.at(stemEnd - 1).isDigit())
            --stemEnd;
        bool firstOk = false;
        bool lastOk = false;
        const int first = text.mid(stemEnd, dots - stemEnd).toInt(&firstOk);
        const int last = text.mid(dots + 2).toInt(&lastOk);
        Q_ASSERT(firstOk && lastOk && stemEnd > 0 && first <= last);
        result += family(type, size, text.left(stemEnd).toLatin1().constData(), first, last);
    }
    return result;
}

Fields family(FieldType type, int size, const char* stem, int first, int last)
{
    if (type == FieldType::String && size <= 0)
        size = defaultStringSize;
    if (type != FieldType::String)
        size = 0;
    Fields result;
    for (int i = first; i <= last; ++i)
        result.append({QString::fromLatin1(stem) + QString::number(i), type, size});
    return result;
}

IndexDef key(const char* fieldList, Uniqueness uniqueness)
{
    return named(fieldList, fieldList, uniqueness);
}

IndexDef named(const char* name, const char* fieldList, Uniqueness uniqueness)
{
    return {QString::fromLatin1(name), QString::fromLatin1(fieldList).split(QLatin1Char(';')),
            uniqueness == Unique};
}

TableDef table(const char* name, std::initializer_list<Fields> groups, QList<IndexDef> indexes)
{
    TableDef def;
    def.name = QString::fromLatin1(name);
    for (const Fields& group : groups)
        def.fields += group;
    def.indexes = std::move(indexes);
    return def;
}

Fields fieldsThrough(const Fields& all, const QString& lastName)
{
    Fields result;
    for (const FieldDef& field : all) {
        result.append(field);
        if (field.name == lastName)
            return result;
    }
    Q_ASSERT_X(false, "fieldsThrough", "the last field is not in the list");
    return result;
}

} // namespace dict

const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const FieldDef& def : fields) {
        if (def.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    for (const IndexDef& def : indexes) {
        if (def.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

const QList<TableDef>& storeDictionary()
{
    static const QList<TableDef> tables = dict::salesTables() + dict::itemTables();
    return tables;
}

const TableDef* findTable(const QString& name)
{
    // "KRARMAIN.B" names the file of the table KRARMAIN.
    QString bare = name.trimmed();
    if (bare.endsWith(QLatin1String(".B"), Qt::CaseInsensitive))
        bare.chop(2);
    for (const TableDef& def : storeDictionary()) {
        if (def.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

} // namespace tavro::db
