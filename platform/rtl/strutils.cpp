// String helpers of the run-time library layer.
#include "platform/rtl/strutils.h"

namespace {

QChar asciiUpper(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
}

QChar asciiLower(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

bool isTrimmed(QChar c)
{
    return c.unicode() <= ' ';
}

} // namespace

QString Copy(const QString& s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count < 1 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

int Pos(const QString& sub, const QString& s)
{
    if (sub.isEmpty())
        return 0;
    return static_cast<int>(s.indexOf(sub)) + 1;
}

int Length(const QString& s)
{
    return static_cast<int>(s.size());
}

QString Trim(const QString& s)
{
    return TrimRight(TrimLeft(s));
}

QString TrimLeft(const QString& s)
{
    int i = 0;
    while (i < s.size() && isTrimmed(s[i]))
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    int end = s.size();
    while (end > 0 && isTrimmed(s[end - 1]))
        --end;
    return s.left(end);
}

QString UpperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = asciiUpper(c);
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = asciiLower(c);
    return r;
}

QString AnsiUpperCase(const QString& s)
{
    return s.toUpper();
}
QString AnsiLowerCase(const QString& s)
{
    return s.toLower();
}

QString StringOfChar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString QuotedStr(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

int CompareText(const QString& a, const QString& b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const int d = asciiUpper(a[i]).unicode() - asciiUpper(b[i]).unicode();
        if (d != 0)
            return d;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseSensitive);
}

namespace tavro::rtl {

bool FilledBeyondBlanks(const QString& text, int blanks)
{
    return text.compare(QString(std::max(blanks, 0), QLatin1Char(' ')), Qt::CaseSensitive) > 0;
}

} // namespace tavro::rtl
