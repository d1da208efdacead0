// Date and time texts of the run-time library layer.
#include "platform/rtl/datetime.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"

#include <QStringList>

namespace {

const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[]
    = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[]
    = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[]
    = {"January", "February", "March",     "April",   "May",      "June",
       "July",    "August",   "September", "October", "November", "December"};
const QString kLongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

int countRun(const QString& s, int i, QChar lower)
{
    int k = i;
    while (k < s.size() && s[k].toLower() == lower)
        ++k;
    return k - i;
}

bool startsWithCI(const QString& s, int i, QLatin1String what)
{
    return QStringView(s).mid(i).startsWith(what, Qt::CaseInsensitive);
}

// Whether the picture asks for a 12-hour clock.
bool twelveHour(const QString& picture)
{
    QChar quote;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (startsWithCI(picture, i, QLatin1String("am/pm"))
                   || startsWithCI(picture, i, QLatin1String("a/p"))
                   || startsWithCI(picture, i, QLatin1String("ampm"))) {
            return true;
        }
    }
    return false;
}

void render(QString& out, const QString& picture, const QDate& date, const QTime& time, int depth)
{
    const tavro::rtl::FormatSettings& fs = tavro::rtl::formatSettings();
    const bool h12 = twelveHour(picture);
    const int hour = time.isValid() ? time.hour() : 0;
    const int minute = time.isValid() ? time.minute() : 0;
    const int second = time.isValid() ? time.second() : 0;
    const int msec = time.isValid() ? time.msec() : 0;
    const bool pm = hour >= 12;
    const int displayHour = h12 ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    const bool haveDate = date.isValid();
    bool afterHour = false;

    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = picture.indexOf(c, i + 1);
            out += picture.mid(i + 1, (end < 0 ? picture.size() : end) - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        if (lc == QLatin1Char('a')) {
            if (startsWithCI(picture, i, QLatin1String("am/pm"))) {
                const bool upper = picture[i].isUpper();
                const QString t = pm ? QStringLiteral("pm") : QStringLiteral("am");
                out += upper ? t.toUpper() : t;
                i += 5;
                continue;
            }
            if (startsWithCI(picture, i, QLatin1String("a/p"))) {
                const QString t = pm ? QStringLiteral("p") : QStringLiteral("a");
                out += picture[i].isUpper() ? t.toUpper() : t;
                i += 3;
                continue;
            }
            if (startsWithCI(picture, i, QLatin1String("ampm"))) {
                out += pm ? fs.timePMString : fs.timeAMString;
                i += 4;
                continue;
            }
        }
        if (c == QLatin1Char('/')) {
            out += fs.dateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += fs.timeSeparator;
            ++i;
            continue;
        }
        const int run = countRun(picture, i, lc);
        switch (lc.unicode()) {
        case 'd': {
            const int n = std::min(run, 6);
            if (n == 1 && haveDate)
                out += QString::number(date.day());
            else if (n == 2 && haveDate)
                out += two(date.day());
            else if (n == 3 && haveDate)
                out += QLatin1String(kShortDays[date.dayOfWeek() % 7]);
            else if (n == 4 && haveDate)
                out += QLatin1String(kLongDays[date.dayOfWeek() % 7]);
            else if (n == 5 && depth < 2)
                render(out, fs.shortDateFormat, date, time, depth + 1);
            else if (n == 6 && depth < 2)
                render(out, kLongDateFormat, date, time, depth + 1);
            i += n;
            afterHour = false;
            continue;
        }
        case 'm': {
            const int n = std::min(run, 4);
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(minute) : two(minute);
            } else if (haveDate) {
                if (n == 1)
                    out += QString::number(date.month());
                else if (n == 2)
                    out += two(date.month());
                else if (n == 3)
                    out += QLatin1String(kShortMonths[date.month() - 1]);
                else
                    out += QLatin1String(kLongMonths[date.month() - 1]);
            }
            i += n;
            afterHour = false;
            continue;
        }
        case 'y': {
            if (haveDate)
                out += run <= 2 ? two(date.year() % 100)
                                : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            i += run;
            afterHour = false;
            continue;
        }
        case 'h':
            out += run == 1 ? QString::number(displayHour) : two(displayHour);
            i += std::min(run, 2);
            afterHour = true;
            continue;
        case 'n':
            out += run == 1 ? QString::number(minute) : two(minute);
            i += std::min(run, 2);
            afterHour = false;
            continue;
        case 's':
            out += run == 1 ? QString::number(second) : two(second);
            i += std::min(run, 2);
            afterHour = false;
            continue;
        case 'z':
            out += run >= 3 ? QString::number(msec).rightJustified(3, QLatin1Char('0'))
                            : QString::number(msec);
            i += run >= 3 ? 3 : 1;
            afterHour = false;
            continue;
        case 't':
            if (depth < 2)
                render(out, run >= 2 ? fs.longTimeFormat : fs.shortTimeFormat, date, time,
                       depth + 1);
            i += std::min(run, 2);
            afterHour = false;
            continue;
        case 'c':
            if (depth < 2) {
                render(out, fs.shortDateFormat, date, time, depth + 1);
                if (time.isValid() && time != QTime(0, 0)) {
                    out += QLatin1Char(' ');
                    render(out, fs.longTimeFormat, date, time, depth + 1);
                }
            }
            ++i;
            afterHour = false;
            continue;
        default:
            out += c;
            ++i;
            continue;
        }
    }
}

// Splits "3/5/2024" into numbers; false when anything but digits and separators.
bool dateNumbers(const QString& text, QList<int>& numbers)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int value = -1;
    int digits = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++digits > 4)
                return false;
            value = (value < 0 ? 0 : value * 10) + (c.unicode() - '0');
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            if (value < 0)
                return false;
            numbers << value;
            value = -1;
            digits = 0;
        } else {
            return false;
        }
    }
    if (value < 0)
        return false;
    numbers << value;
    return numbers.size() >= 2 && numbers.size() <= 3;
}

} // namespace

QString DateToStr(const QDate& date)
{
    return date.isValid() ? FormatDateTime(tavro::rtl::formatSettings().shortDateFormat, date)
                          : QString();
}

QString TimeToStr(const QTime& time)
{
    return time.isValid() ? FormatDateTime(tavro::rtl::formatSettings().longTimeFormat, time)
                          : QString();
}

QString DateTimeToStr(const QDateTime& moment)
{
    return moment.isValid() ? FormatDateTime(QStringLiteral("c"), moment) : QString();
}

QString FormatDateTime(const QString& picture, const QDateTime& moment)
{
    QString out;
    render(out, picture, moment.date(), moment.time(), 0);
    return out;
}

QString FormatDateTime(const QString& picture, const QDate& date)
{
    QString out;
    render(out, picture, date, QTime(0, 0), 0);
    return out;
}

QString FormatDateTime(const QString& picture, const QTime& time)
{
    QString out;
    render(out, picture, QDate(), time, 0);
    return out;
}

bool TryStrToDate(const QString& text, QDate& date)
{
    QList<int> n;
    if (!dateNumbers(text, n))
        return false;
    // The order of month, day and year follows the short date format.
    const QString f = tavro::rtl::formatSettings().shortDateFormat.toLower();
    const int pm = f.indexOf(QLatin1Char('m')), pd = f.indexOf(QLatin1Char('d')),
              py = f.indexOf(QLatin1Char('y'));
    QList<QPair<int, char>> order{{pm, 'm'}, {pd, 'd'}, {py, 'y'}};
    std::sort(order.begin(), order.end());
    int month = 0, day = 0, year = Date().year();
    int k = 0;
    bool twoDigitYear = false;
    for (const auto& o : order) {
        if (o.second == 'y' && n.size() == 2)
            continue;
        if (k >= n.size())
            return false;
        const int v = n[k++];
        if (o.second == 'm')
            month = v;
        else if (o.second == 'd')
            day = v;
        else {
            year = v;
            twoDigitYear = v < 100;
        }
    }
    if (twoDigitYear) {
        const int threshold = Date().year() - 50;
        year += (threshold / 100) * 100;
        if (year < threshold)
            year += 100;
    }
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1)
        return false;
    date = d;
    return true;
}

QDate StrToDate(const QString& text)
{
    QDate d;
    if (!TryStrToDate(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

QDate StrToDateDef(const QString& text, const QDate& fallback)
{
    QDate d;
    return TryStrToDate(text, d) ? d : fallback;
}

bool TryStrToTime(const QString& text, QTime& time)
{
    QString t = text.trimmed();
    int ampm = 0; // 1 am, 2 pm
    const QString upper = t.toUpper();
    for (const auto& [suffix, kind] : {std::pair{QStringLiteral("AM"), 1},
                                       {QStringLiteral("PM"), 2},
                                       {QStringLiteral("A"), 1},
                                       {QStringLiteral("P"), 2}}) {
        if (upper.endsWith(suffix)) {
            ampm = kind;
            t = t.left(t.size() - suffix.size()).trimmed();
            break;
        }
    }
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3 || (parts.size() == 1 && ampm == 0))
        return false;
    int values[3] = {0, 0, 0};
    int msec = 0;
    for (int i = 0; i < parts.size(); ++i) {
        QString p = parts[i];
        if (i == parts.size() - 1 && i == 2 && p.contains(QLatin1Char('.'))) {
            const QString ms = p.section(QLatin1Char('.'), 1);
            p = p.section(QLatin1Char('.'), 0, 0);
            if (ms.isEmpty() || ms.size() > 3)
                return false;
            for (const QChar c : ms)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return false;
            msec = (ms + QStringLiteral("00")).left(3).toInt(); // ".5" is 500 ms
        }
        if (p.isEmpty() || p.size() > 2)
            return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        values[i] = p.toInt();
    }
    int hour = values[0];
    if (ampm) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (ampm == 2 ? 12 : 0);
    }
    const QTime result(hour, values[1], values[2], msec);
    if (!result.isValid())
        return false;
    time = result;
    return true;
}

QTime StrToTime(const QString& text)
{
    QTime t;
    if (!TryStrToTime(text, t))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return t;
}

QDateTime StrToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    QDate d;
    QTime tm(0, 0);
    const bool ok = blank < 0
                        ? TryStrToDate(t, d)
                        : TryStrToDate(t.left(blank), d) && TryStrToTime(t.mid(blank + 1), tm);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return QDateTime(d, tm);
}

void DecodeDate(const QDate& date, Word& year, Word& month, Word& day)
{
    year = static_cast<Word>(date.isValid() ? date.year() : 0);
    month = static_cast<Word>(date.isValid() ? date.month() : 0);
    day = static_cast<Word>(date.isValid() ? date.day() : 0);
}

QDate EncodeDate(Word year, Word month, Word day)
{
    const QDate d(year, month, day);
    if (year < 1 || !d.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

void DecodeTime(const QTime& time, Word& hour, Word& minute, Word& second, Word& msec)
{
    const QTime t = time.isValid() ? time : QTime(0, 0);
    hour = static_cast<Word>(t.hour());
    minute = static_cast<Word>(t.minute());
    second = static_cast<Word>(t.second());
    msec = static_cast<Word>(t.msec());
}

QTime EncodeTime(Word hour, Word minute, Word second, Word msec)
{
    const QTime t(hour, minute, second, msec);
    if (!t.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return t;
}

int YearOf(const QDate& date)
{
    return date.year();
}
int MonthOf(const QDate& date)
{
    return date.month();
}
int DayOf(const QDate& date)
{
    return date.day();
}
int DayOfWeek(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}
int HourOf(const QTime& time)
{
    return time.hour();
}
int MinuteOf(const QTime& time)
{
    return time.minute();
}
int SecondOf(const QTime& time)
{
    return time.second();
}
bool IsLeapYear(Word year)
{
    return QDate::isLeapYear(year);
}
int DaysInMonth(const QDate& date)
{
    return date.daysInMonth();
}
QDate IncDay(const QDate& date, int days)
{
    return date.addDays(days);
}
QDate IncMonth(const QDate& date, int months)
{
    return date.addMonths(months);
}
int DaysBetween(const QDate& a, const QDate& b)
{
    return static_cast<int>(std::abs(a.daysTo(b)));
}
