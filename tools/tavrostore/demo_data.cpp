// Reading and checking the demo store's data files. Part of the store tool.
#include "tools/tavrostore/demo_data.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <limits>

namespace tavro::storetool {

namespace {

QString location(const QString& file, int line)
{
    return QStringLiteral("%1:%2: ").arg(QDir::toNativeSeparators(file)).arg(line);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDemoDataError(QStringLiteral("Cannot read %1: %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    return text.split(QLatin1Char('\n'));
}

bool isComment(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))
           || trimmed.startsWith(QLatin1Char(';'));
}

// One CSV line: commas separate, double quotes enclose a value holding commas,
// a doubled quote inside is one quote. Values are not trimmed inside quotes.
QStringList splitCsv(const QString& line, const QString& where)
{
    QStringList values;
    QString current;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') && current.trimmed().isEmpty()) {
            quoted = true;
            wasQuoted = true;
            current.clear();
        } else if (c == QLatin1Char(',')) {
            values.append(wasQuoted ? current : current.trimmed());
            current.clear();
            wasQuoted = false;
        } else {
            current += c;
        }
    }
    if (quoted)
        throw EDemoDataError(where + QStringLiteral("a quoted value is not closed"));
    values.append(wasQuoted ? current : current.trimmed());
    return values;
}

const db::FieldDef& fieldOf(const db::TableDef& table, const QString& name, const QString& where)
{
    const db::FieldDef* field = table.field(name);
    if (!field)
        throw EDemoDataError(
            where + QStringLiteral("the table %1 has no field %2").arg(table.name, name));
    return *field;
}

void addValue(DemoRow& row, const db::FieldDef& field, const QString& text, const QString& where)
{
    for (const DemoValue& value : row.values) {
        if (value.field == &field)
            throw EDemoDataError(where
                                 + QStringLiteral("the field %1 is given twice").arg(field.name));
    }
    if (text.isEmpty())
        return; // the field keeps the empty value of its type
    try {
        row.values.append({&field, convertDemoValue(field, text)});
    } catch (const EDemoDataError& error) {
        throw EDemoDataError(where + error.Message());
    }
}

QList<DemoRow> readCsv(const db::TableDef& table, const QString& path)
{
    const QStringList lines = readLines(path);
    QList<const db::FieldDef*> columns;
    QList<DemoRow> rows;
    bool haveHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (isComment(line))
            continue;
        const QString where = location(path, i + 1);
        const QStringList values = splitCsv(line, where);
        if (!haveHeader) {
            for (const QString& name : values) {
                const db::FieldDef* field = &fieldOf(table, name, where);
                if (columns.contains(field))
                    throw EDemoDataError(
                        where + QStringLiteral("the field %1 is given twice").arg(field->name));
                columns.append(field);
            }
            haveHeader = true;
            continue;
        }
        if (values.size() != columns.size())
            throw EDemoDataError(
                where
                + QStringLiteral("%1 values for %2 fields").arg(values.size()).arg(columns.size()));
        DemoRow row;
        row.line = i + 1;
        for (qsizetype c = 0; c < columns.size(); ++c)
            addValue(row, *columns.at(c), values.at(c), where);
        rows.append(row);
    }
    if (!haveHeader)
        throw EDemoDataError(location(path, 1) + QStringLiteral("no header row of field names"));
    return rows;
}

QList<DemoRow> readIni(const db::TableDef& table, const QString& path)
{
    const QStringList lines = readLines(path);
    QList<DemoRow> rows;
    bool inRecord = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (isComment(line))
            continue;
        const QString where = location(path, i + 1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            DemoRow row;
            row.line = i + 1;
            rows.append(row);
            inRecord = true;
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw EDemoDataError(where + QStringLiteral("expected FIELD = value or [record]"));
        if (!inRecord)
            throw EDemoDataError(where + QStringLiteral("a value before the first [record]"));
        const db::FieldDef& field = fieldOf(table, trimmed.left(equals).trimmed(), where);
        addValue(rows.last(), field, trimmed.mid(equals + 1).trimmed(), where);
    }
    return rows;
}

} // namespace

QVariant convertDemoValue(const db::FieldDef& field, const QString& text)
{
    switch (field.type) {
    case db::FieldType::String:
        if (text.size() > field.size)
            throw EDemoDataError(QStringLiteral("\"%1\" is longer than the %2 characters of %3")
                                     .arg(text)
                                     .arg(field.size)
                                     .arg(field.name));
        return text;
    case db::FieldType::Float:
    case db::FieldType::Money: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            throw EDemoDataError(
                QStringLiteral("\"%1\" is not a number for %2").arg(text, field.name));
        return value;
    }
    case db::FieldType::SmallInt: {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < std::numeric_limits<qint16>::min()
            || value > std::numeric_limits<qint16>::max())
            throw EDemoDataError(
                QStringLiteral("\"%1\" is not a small integer for %2").arg(text, field.name));
        return value;
    }
    case db::FieldType::Date: {
        const QDate value = QDate::fromString(text, Qt::ISODate);
        if (!value.isValid())
            throw EDemoDataError(
                QStringLiteral("\"%1\" is not a date (yyyy-MM-dd) for %2").arg(text, field.name));
        return value;
    }
    case db::FieldType::Time: {
        const QTime value = QTime::fromString(text, Qt::ISODate);
        if (!value.isValid())
            throw EDemoDataError(
                QStringLiteral("\"%1\" is not a time (HH:mm:ss) for %2").arg(text, field.name));
        return value;
    }
    }
    Q_UNREACHABLE();
}

DemoTable readDemoFile(const QString& path)
{
    const QFileInfo info(path);
    const db::TableDef* table = db::findTable(info.completeBaseName());
    if (!table || info.completeBaseName().compare(table->name, Qt::CaseInsensitive) != 0)
        throw EDemoDataError(QStringLiteral("%1: the store has no table %2")
                                 .arg(QDir::toNativeSeparators(path), info.completeBaseName()));
    DemoTable result;
    result.table = table;
    result.file = path;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("csv"))
        result.rows = readCsv(*table, path);
    else if (suffix == QLatin1String("ini"))
        result.rows = readIni(*table, path);
    else
        throw EDemoDataError(QStringLiteral("%1: a table file ends in .csv or .ini")
                                 .arg(QDir::toNativeSeparators(path)));
    return result;
}

QList<DemoTable> readDemoData(const QString& dir)
{
    const QDir directory(dir);
    if (!directory.exists())
        throw EDemoDataError(QStringLiteral("The demo data directory %1 does not exist")
                                 .arg(QDir::toNativeSeparators(dir)));
    // Table files are KR plus six letters; README, Tillbrook.ini and the rest are not data.
    static const QRegularExpression tableFile(QStringLiteral("^KR[A-Z]{6}\\.(csv|ini)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<DemoTable> found;
    for (const QFileInfo& info : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (!tableFile.match(info.fileName()).hasMatch())
            continue;
        DemoTable table = readDemoFile(info.filePath());
        for (const DemoTable& other : found) {
            if (other.table == table.table)
                throw EDemoDataError(QStringLiteral("%1 and %2 both hold the table %3")
                                         .arg(QDir::toNativeSeparators(other.file),
                                              QDir::toNativeSeparators(table.file),
                                              table.table->name));
        }
        found.append(table);
    }
    if (found.isEmpty())
        throw EDemoDataError(QStringLiteral("The directory %1 holds no table files")
                                 .arg(QDir::toNativeSeparators(dir)));
    QList<DemoTable> ordered;
    for (const db::TableDef& def : db::storeDictionary()) {
        for (const DemoTable& table : found) {
            if (table.table == &def)
                ordered.append(table);
        }
    }
    return ordered;
}

} // namespace tavro::storetool
