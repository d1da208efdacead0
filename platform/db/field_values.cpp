// Conversions between callers' values and the stored form of each field type.
// Part of the table layer.
#include "platform/db/field_values_p.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/numbers.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace tavro::db::values {

namespace {

const QDate serialEpoch(1899, 12, 30);

[[noreturn]] void badValue(const QString& text, const char* kind, const FieldDef& field,
                           const QString& table)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 for field %3 of table %4")
                            .arg(text, QLatin1String(kind), field.name, table));
}

bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<double> parseFloat(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd", "M/d/yyyy", "M/d/yy"}) {
        QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid()) {
            if (QLatin1String(format) == QLatin1String("M/d/yy") && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return {};
}

QTime parseTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format :
         {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ss ap", "h:mm ap"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QString isoDate(const QDate& date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    const int year = date.year();
    if (year < 0 || year > 9999)
        return date.toString(Qt::ISODate);
    // yyyy-MM-dd by hand: every posted row stores its dates this way.
    const int month = date.month();
    const int day = date.day();
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString isoTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss.zzz"))
                          : QString(QLatin1String(""));
}

} // namespace

QVariant defaultFor(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        return QString(QLatin1String(""));
    case FieldType::Float:
    case FieldType::Money:
        return 0.0;
    case FieldType::SmallInt:
        return 0;
    }
    Q_UNREACHABLE();
}

void setDefault(RowBuffer& row, int index, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        row.setText(index, QByteArrayView(""));
        break;
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::SmallInt:
        row.setNumber(index, 0);
        break;
    }
}

void setStored(RowBuffer& row, int index, FieldType type, const QVariant& stored)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        row.setText(index, stored.toString());
        break;
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::SmallInt:
        row.setNumber(index, stored.toDouble());
        break;
    }
}

QVariant storedValue(const RowBuffer& row, int index, FieldType type)
{
    const Cell& cell = row.cells[size_t(index)];
    if (cell.isText())
        return row.string(index);
    if (type == FieldType::SmallInt)
        return int(cell.number);
    return cell.number;
}

namespace {

int digits(QByteArrayView text, qsizetype from, qsizetype count, bool& ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QDate dateFromStored(QByteArrayView text, bool& ok)
{
    ok = true;
    if (text.isEmpty())
        return {};
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(text, 0, 4, ok);
        const int month = digits(text, 5, 2, ok);
        const int day = digits(text, 8, 2, ok);
        const QDate date(year, month, day);
        if (ok && date.isValid())
            return date;
    }
    ok = false;
    return {};
}

QTime timeFromStored(QByteArrayView text, bool& ok)
{
    ok = true;
    if (text.isEmpty())
        return {};
    if (text.size() == 12 && text[2] == ':' && text[5] == ':' && text[8] == '.') {
        const int hour = digits(text, 0, 2, ok);
        const int minute = digits(text, 3, 2, ok);
        const int second = digits(text, 6, 2, ok);
        const int msec = digits(text, 9, 3, ok);
        const QTime time(hour, minute, second, msec);
        if (ok && time.isValid())
            return time;
    }
    // Other spellings another program may have stored.
    const QTime time = parseTime(QString::fromUtf8(text));
    ok = time.isValid();
    return time;
}

QString floatText(double value)
{
    // Fifteen significant digits, as the run-time library's FloatToStr.
    if (value == 0)
        return QStringLiteral("0");
    return FloatToCStr(value);
}

QVariant toStored(const FieldDef& field, const QVariant& value, const QString& table,
                  bool cutStrings)
{
    if (!value.isValid())
        return defaultFor(field.type);
    const int type = value.typeId();
    switch (field.type) {
    case FieldType::String: {
        QString text;
        if (type == QMetaType::Double || type == QMetaType::Float)
            text = floatText(value.toDouble());
        else if (type == QMetaType::QDate)
            text = dateDisplay(value.toDate());
        else if (type == QMetaType::QTime)
            text = timeDisplay(value.toTime());
        else if (type == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        else
            text = value.toString();
        if (cutStrings && field.size > 0 && text.size() > field.size)
            text.truncate(field.size);
        return text;
    }
    case FieldType::Float:
    case FieldType::Money: {
        if (isNumeric(value) || type == QMetaType::Bool)
            return value.toDouble();
        if (type == QMetaType::QDate)
            return dateSerial(value.toDate());
        if (type == QMetaType::QTime)
            return timeFraction(value.toTime());
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dateSerial(dt.date()) + timeFraction(dt.time());
        }
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return 0.0; // an empty text clears the number
        if (auto parsed = parseFloat(text))
            return *parsed;
        badValue(text, "floating point value", field, table);
    }
    case FieldType::SmallInt: {
        double number = 0;
        if (isNumeric(value) || type == QMetaType::Bool) {
            number = std::nearbyint(value.toDouble());
        } else {
            const QString text = value.toString();
            bool ok = text.trimmed().isEmpty();
            if (!ok)
                number = text.trimmed().toInt(&ok);
            if (!ok)
                badValue(text, "integer value", field, table);
        }
        if (number < std::numeric_limits<qint16>::min()
            || number > std::numeric_limits<qint16>::max())
            badValue(floatText(number), "small integer (-32768 to 32767)", field, table);
        return int(number);
    }
    case FieldType::Date: {
        if (type == QMetaType::QDate)
            return isoDate(value.toDate());
        if (type == QMetaType::QDateTime)
            return isoDate(value.toDateTime().date());
        if (isNumeric(value))
            return isoDate(dateFromSerial(value.toDouble()));
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QString(QLatin1String(""));
        const QDate date = parseDate(text);
        if (!date.isValid())
            badValue(text, "date", field, table);
        return isoDate(date);
    }
    case FieldType::Time: {
        if (type == QMetaType::QTime)
            return isoTime(value.toTime());
        if (type == QMetaType::QDateTime)
            return isoTime(value.toDateTime().time());
        if (isNumeric(value))
            return isoTime(timeFromFraction(value.toDouble()));
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QString(QLatin1String(""));
        const QTime time = parseTime(text);
        if (!time.isValid())
            badValue(text, "time", field, table);
        return isoTime(time);
    }
    }
    Q_UNREACHABLE();
}

QDate storedDate(const QVariant& stored)
{
    const QString text = stored.toString();
    if (text.isEmpty())
        return {};
    return QDate::fromString(text, Qt::ISODate);
}

QTime storedTime(const QVariant& stored)
{
    const QString text = stored.toString();
    if (text.isEmpty())
        return {};
    QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    return time.isValid() ? time : parseTime(text);
}

double dateSerial(const QDate& date)
{
    return date.isValid() ? double(serialEpoch.daysTo(date)) : 0.0;
}

QDate dateFromSerial(double serial)
{
    return serialEpoch.addDays(qint64(std::floor(serial)));
}

double timeFraction(const QTime& time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

QTime timeFromFraction(double fraction)
{
    const double dayPart = fraction - std::floor(fraction);
    return QTime::fromMSecsSinceStartOfDay(int(std::llround(dayPart * 86400000.0)) % 86400000);
}

QString dateDisplay(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString(QLatin1String(""));
}

QString timeDisplay(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("h:mm:ss AP"))
                          : QString(QLatin1String(""));
}

} // namespace tavro::db::values
