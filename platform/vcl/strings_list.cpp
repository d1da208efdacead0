// TStrings and TStringList. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/strings_list.h"

#include <algorithm>

void TStrings::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TStrings::Strings(int index) const
{
    checkIndex(index, Count());
    return get(index);
}

void TStrings::setStrings(int index, const QString& s)
{
    checkIndex(index, Count());
    put(index, s);
}

int TStrings::Add(const QString& s)
{
    const int index = Count();
    insertAt(index, s);
    return index;
}

void TStrings::Insert(int index, const QString& s)
{
    checkIndex(index, Count() + 1);
    insertAt(index, s);
}

void TStrings::Delete(int index)
{
    checkIndex(index, Count());
    deleteAt(index);
}

int TStrings::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (get(i).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    for (int i = 0; i < Count(); ++i) {
        text += get(i);
        text += QLatin1Char('\n');
    }
    return text;
}

void TStrings::setText(const QString& text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Assign(lines);
}

QString TStrings::CommaText() const
{
    QStringList parts;
    for (int i = 0; i < Count(); ++i) {
        QString s = get(i);
        const bool quote = s.isEmpty() || s.contains(QLatin1Char(' '))
                           || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"'));
        if (quote) {
            s.replace(QLatin1String("\""), QLatin1String("\"\""));
            s = QLatin1Char('"') + s + QLatin1Char('"');
        }
        parts.append(s);
    }
    return parts.join(QLatin1Char(','));
}

void TStrings::setCommaText(const QString& text)
{
    // Commas and blanks separate items; double quotes group, "" is a quote.
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSeparators = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char(',')))
            ++i;
    };
    skipSeparators();
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char(' '))
                item += text[i++];
        }
        items.append(item);
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        if (i < n && text[i] == QLatin1Char(','))
            ++i;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    }
    Assign(items);
}

void TStrings::AddStrings(const TStrings& other)
{
    const QStringList lines = other.toStringList();
    for (const QString& s : lines)
        Add(s);
}

void TStrings::Assign(const QStringList& lines)
{
    Clear();
    for (const QString& s : lines)
        Add(s);
}

QStringList TStrings::toStringList() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        lines.append(get(i));
    return lines;
}

namespace {
bool lessNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}
} // namespace

int TStringList::Add(const QString& s)
{
    if (!m_sorted)
        return TStrings::Add(s);
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), s, lessNoCase);
    const int index = static_cast<int>(it - m_lines.begin());
    m_lines.insert(index, s);
    return index;
}

void TStringList::insertAt(int index, const QString& s)
{
    if (m_sorted && index != Count())
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (m_sorted) {
        Add(s);
        return;
    }
    m_lines.insert(index, s);
}

int TStringList::IndexOf(const QString& s) const
{
    if (!m_sorted)
        return TStrings::IndexOf(s);
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), s, lessNoCase);
    if (it != m_lines.end() && it->compare(s, Qt::CaseInsensitive) == 0)
        return static_cast<int>(it - m_lines.begin());
    return -1;
}

void TStringList::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        std::stable_sort(m_lines.begin(), m_lines.end(), lessNoCase);
}
