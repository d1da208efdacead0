// TIniFile of the run-time library layer.
#include "platform/rtl/inifile.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

void checkName(const QString& name, const QString& what, bool isKey)
{
    const bool bad = name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))
                     || (isKey
                         && (name.contains(QLatin1Char('=')) || Trim(name).isEmpty()
                             || Trim(name).startsWith(QLatin1Char(';'))
                             || Trim(name).startsWith(QLatin1Char('['))))
                     || (!isKey && name.contains(QLatin1Char(']')));
    if (bad)
        throw Exception(QStringLiteral("Invalid ini %1 name '%2'").arg(what, name));
}

} // namespace

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{}

void TIniFile::refresh() const
{
    const QFileInfo info(m_fileName);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_stamp = stamp;
    m_size = size;
    load();
}

void TIniFile::load() const
{
    m_loaded = true;
    m_lines.clear();
    m_latin1 = false;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file reads as empty: every key gives its default
    const QByteArray bytes = file.readAll();
    m_lineEnd = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) { // a file from an older editor: one byte per character
        text = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();

    for (QString& row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        Line line;
        line.text = row;
        const QString t = Trim(row);
        if (t.startsWith(QLatin1Char('['))) {
            const int close = t.indexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = Line::Kind::Section;
                line.name = Trim(t.mid(1, close - 1));
            }
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';'))) {
            const int eq = t.indexOf(QLatin1Char('='));
            if (eq > 0) {
                line.kind = Line::Kind::Key;
                line.name = Trim(t.left(eq));
                line.value = unquoted(Trim(t.mid(eq + 1)));
            }
        }
        m_lines.append(line);
    }
}

void TIniFile::save()
{
    m_dirty = true;
    QByteArray out;
    for (const Line& line : std::as_const(m_lines)) {
        out += m_latin1 ? line.text.toLatin1() : line.text.toUtf8();
        out += m_lineEnd;
    }
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw EInOutError(QStringLiteral("Unable to write to %1").arg(m_fileName));
    m_dirty = false;
    const QFileInfo info(m_fileName);
    m_stamp = info.lastModified();
    m_size = info.size();
}

int TIniFile::sectionIndex(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, Trim(section)))
            return i;
    return -1;
}

int TIniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section)
        ++i;
    return i;
}

int TIniFile::keyIndex(int header, const QString& ident) const
{
    if (header < 0)
        return -1;
    const QString key = Trim(ident);
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Kind::Key && sameName(m_lines[i].name, key))
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& fallback) const
{
    refresh();
    const int k = keyIndex(sectionIndex(section), ident);
    return k < 0 ? fallback : m_lines[k].value;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int fallback) const
{
    return StrToIntDef(ReadString(section, ident, QString()), fallback);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool fallback) const
{
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double fallback) const
{
    return StrToFloatDef(ReadString(section, ident, QString()), fallback);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    checkName(section, QStringLiteral("section"), false);
    checkName(ident, QStringLiteral("key"), true);
    // A line break would start a new line, and with it a key nobody wrote.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    refresh();

    Line line;
    line.kind = Line::Kind::Key;
    line.name = Trim(ident);
    line.value = unquoted(Trim(v));
    const int header = sectionIndex(section);
    const int k = keyIndex(header, ident);
    if (k >= 0) {
        line.name = m_lines[k].name; // keep the spelling the file has
        line.text = line.name + QLatin1Char('=') + v;
        m_lines[k] = line;
    } else {
        line.text = line.name + QLatin1Char('=') + v;
        if (header < 0) {
            if (!m_lines.isEmpty() && !Trim(m_lines.back().text).isEmpty())
                m_lines.append(Line{});
            Line head;
            head.kind = Line::Kind::Section;
            head.name = Trim(section);
            head.text = QLatin1Char('[') + head.name + QLatin1Char(']');
            m_lines.append(head);
            m_lines.append(line);
        } else {
            // After the section's last key, before the blank lines that end it.
            int at = header + 1;
            const int end = sectionEnd(header);
            for (int i = header + 1; i < end; ++i)
                if (!Trim(m_lines[i].text).isEmpty())
                    at = i + 1;
            m_lines.insert(at, line);
        }
    }
    save();
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

bool TIniFile::SectionExists(const QString& section) const
{
    refresh();
    return sectionIndex(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    refresh();
    return keyIndex(sectionIndex(section), ident) >= 0;
}

void TIniFile::ReadSection(const QString& section, QStringList& idents) const
{
    idents.clear();
    refresh();
    const int header = sectionIndex(section);
    if (header < 0)
        return;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Kind::Key)
            idents << m_lines[i].name;
}

void TIniFile::ReadSections(QStringList& sections) const
{
    sections.clear();
    refresh();
    for (const Line& line : std::as_const(m_lines))
        if (line.kind == Line::Kind::Section)
            sections << line.name;
}

void TIniFile::ReadSectionValues(const QString& section, QStringList& values) const
{
    values.clear();
    refresh();
    const int header = sectionIndex(section);
    if (header < 0)
        return;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Kind::Key)
            values << m_lines[i].name + QLatin1Char('=') + m_lines[i].value;
}

void TIniFile::EraseSection(const QString& section)
{
    refresh();
    const int header = sectionIndex(section);
    if (header < 0)
        return;
    m_lines.remove(header, sectionEnd(header) - header);
    save();
}

void TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    refresh();
    const int k = keyIndex(sectionIndex(section), ident);
    if (k < 0)
        return;
    m_lines.removeAt(k);
    save();
}

void TIniFile::UpdateFile()
{
    if (m_dirty)
        save();
}
