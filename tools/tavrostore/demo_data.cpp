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

struct DemoFileReader::Impl
{
    QFile file;
    QString path;
    const db::TableDef* table = nullptr;
    bool csv = true;
    int lineNumber = 0;
    QList<const db::FieldDef*> columns; // CSV: the header's fields
    bool inRecord = false;              // INI: a [record] has begun
    int recordLine = 0;

    // The next line, without its end; false at the end of the file.
    bool readLine(QString& line)
    {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromUtf8(bytes);
        ++lineNumber;
        return true;
    }
    QString where() const { return location(path, lineNumber); }

    void readHeader()
    {
        QString line;
        while (readLine(line)) {
            if (isComment(line))
                continue;
            for (const QString& name : splitCsv(line, where())) {
                const db::FieldDef* field = &fieldOf(*table, name, where());
                if (columns.contains(field))
                    throw EDemoDataError(
                        where() + QStringLiteral("the field %1 is given twice").arg(field->name));
                columns.append(field);
            }
            return;
        }
        throw EDemoDataError(location(path, 1) + QStringLiteral("no header row of field names"));
    }

    bool nextCsv(DemoRow& row)
    {
        QString line;
        while (readLine(line)) {
            if (isComment(line))
                continue;
            const QStringList values = splitCsv(line, where());
            if (values.size() != columns.size())
                throw EDemoDataError(where()
                                     + QStringLiteral("%1 values for %2 fields")
                                           .arg(values.size())
                                           .arg(columns.size()));
            row.line = lineNumber;
            for (qsizetype c = 0; c < columns.size(); ++c)
                addValue(row, *columns.at(c), values.at(c), where());
            return true;
        }
        return false;
    }

    // A record runs from its [header] to the next one or the end of the file.
    bool nextIni(DemoRow& row)
    {
        QString line;
        while (readLine(line)) {
            if (isComment(line))
                continue;
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
                const bool ended = inRecord;
                if (ended)
                    takeRecord(row);
                inRecord = true;
                recordLine = lineNumber;
                if (ended)
                    return true;
                continue;
            }
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            if (equals <= 0)
                throw EDemoDataError(where()
                                     + QStringLiteral("expected FIELD = value or [record]"));
            if (!inRecord)
                throw EDemoDataError(where() + QStringLiteral("a value before the first [record]"));
            const db::FieldDef& field = fieldOf(*table, trimmed.left(equals).trimmed(), where());
            addValue(pending, field, trimmed.mid(equals + 1).trimmed(), where());
        }
        if (!inRecord)
            return false;
        takeRecord(row);
        inRecord = false;
        return true;
    }
    void takeRecord(DemoRow& row)
    {
        row.line = recordLine;
        row.values.swap(pending.values);
        pending.values.clear();
    }

    DemoRow pending; // INI: the record being read
};

DemoFileReader::DemoFileReader(const QString& path)
    : d(std::make_unique<Impl>())
{
    const QFileInfo info(path);
    const db::TableDef* table = db::findTable(info.completeBaseName());
    if (!table || info.completeBaseName().compare(table->name, Qt::CaseInsensitive) != 0)
        throw EDemoDataError(QStringLiteral("%1: the store has no table %2")
                                 .arg(QDir::toNativeSeparators(path), info.completeBaseName()));
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("ini"))
        throw EDemoDataError(QStringLiteral("%1: a table file ends in .csv or .ini")
                                 .arg(QDir::toNativeSeparators(path)));
    d->table = table;
    d->path = path;
    d->csv = suffix == QLatin1String("csv");
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDemoDataError(QStringLiteral("Cannot read %1: %2")
                                 .arg(QDir::toNativeSeparators(path), d->file.errorString()));
    if (d->csv)
        d->readHeader();
}

DemoFileReader::~DemoFileReader() = default;

const db::TableDef* DemoFileReader::table() const
{
    return d->table;
}

bool DemoFileReader::next(DemoRow& row)
{
    row.values.clear();
    return d->csv ? d->nextCsv(row) : d->nextIni(row);
}

DemoTable readDemoFile(const QString& path)
{
    DemoFileReader reader(path);
    DemoTable result;
    result.table = reader.table();
    result.file = path;
    DemoRow row;
    while (reader.next(row))
        result.rows.append(row);
    return result;
}

QList<DemoFile> demoFiles(const QString& dir)
{
    const QDir directory(dir);
    if (!directory.exists())
        throw EDemoDataError(QStringLiteral("The demo data directory %1 does not exist")
                                 .arg(QDir::toNativeSeparators(dir)));
    // Table files are KR plus six letters; README, Tillbrook.ini and the rest are not data.
    static const QRegularExpression tableFile(QStringLiteral("^KR[A-Z]{6}\\.(csv|ini)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<DemoFile> found;
    for (const QFileInfo& info : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (!tableFile.match(info.fileName()).hasMatch())
            continue;
        const db::TableDef* table = db::findTable(info.completeBaseName());
        if (!table)
            throw EDemoDataError(
                QStringLiteral("%1: the store has no table %2")
                    .arg(QDir::toNativeSeparators(info.filePath()), info.completeBaseName()));
        for (const DemoFile& other : found) {
            if (other.table == table)
                throw EDemoDataError(QStringLiteral("%1 and %2 both hold the table %3")
                                         .arg(QDir::toNativeSeparators(other.path),
                                              QDir::toNativeSeparators(info.filePath()),
                                              table->name));
        }
        found.append({table, info.filePath()});
    }
    if (found.isEmpty())
        throw EDemoDataError(QStringLiteral("The directory %1 holds no table files")
                                 .arg(QDir::toNativeSeparators(dir)));
    QList<DemoFile> ordered;
    for (const db::TableDef& def : db::storeDictionary()) {
        for (const DemoFile& file : found) {
            if (file.table == &def)
                ordered.append(file);
        }
    }
    return ordered;
}

QList<DemoTable> readDemoData(const QString& dir)
{
    QList<DemoTable> tables;
    for (const DemoFile& file : demoFiles(dir))
        tables.append(readDemoFile(file.path));
    return tables;
}

} // namespace tavro::storetool
