// The registry stand-in: reads and writes HKEY_LOCAL_MACHINE values in an
// ini-style file with its own small parser, since key paths hold backslashes that
// general ini readers mangle. Part of the operating-system layer.
#include "platform/os/registry.h"

#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace tavro::os {

namespace {

constexpr QLatin1StringView defaultRegistryFile("/etc/tavro/registry.ini");
constexpr QLatin1StringView machineRoot("HKEY_LOCAL_MACHINE");

// Key path without root, its parts trimmed and single-backslash separated.
QString joinedKeyParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(u'\\');
}

// The comparable form of a key path below HKEY_LOCAL_MACHINE, or nullopt for a
// path under another root. A path without a root is taken as a machine path.
std::optional<QString> machineKey(const QString& path)
{
    QStringList parts = path.split(u'\\');
    while (!parts.isEmpty() && parts.front().trimmed().isEmpty())
        parts.removeFirst();
    if (!parts.isEmpty()) {
        const QString first = parts.front().trimmed();
        if (first.compare(machineRoot, Qt::CaseInsensitive) == 0
            || first.compare(u"HKLM", Qt::CaseInsensitive) == 0)
            parts.removeFirst();
        else if (first.startsWith(u"HKEY_", Qt::CaseInsensitive)
                 || first.compare(u"HKCU", Qt::CaseInsensitive) == 0)
            return std::nullopt;
    }
    return joinedKeyParts(parts);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

// One line of the file as the parser sees it.
struct ParsedLine
{
    enum Kind { Other, Section, BadSection, Value } kind = Other;
    QString name;  // section key (comparable form) or value name
    QString value; // for values
    bool machine = false;
};

ParsedLine parseLine(const QString& raw)
{
    ParsedLine line;
    const QString text = raw.trimmed();
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
        return line;
    if (text.startsWith(u'[')) {
        if (!text.endsWith(u']')) {
            line.kind = ParsedLine::BadSection;
            return line;
        }
        const std::optional<QString> key = machineKey(text.mid(1, text.size() - 2));
        line.kind = ParsedLine::Section;
        line.machine = key.has_value();
        line.name = key.value_or(QString());
        return line;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return line; // malformed: ignored
    line.name = unquoted(text.left(equals).trimmed());
    if (line.name.isEmpty())
        return line;
    line.kind = ParsedLine::Value;
    line.value = unquoted(text.mid(equals + 1).trimmed());
    return line;
}

QStringList splitLines(QString content)
{
    if (content.startsWith(QChar(0xfeff)))
        content.remove(0, 1);
    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the final newline ends a line; it does not start one
    return lines;
}

QStringList readLines(const QString& path, bool mustRead)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (mustRead)
            throw EInOutError(QStringLiteral("Cannot read the registry file %1: %2")
                                  .arg(path, file.errorString()));
        return {};
    }
    return splitLines(QString::fromUtf8(file.readAll()));
}

// Where a value sits in the file. Of duplicate sections or values the first
// wins, for reads and writes alike.
struct Location
{
    qsizetype valueLine = -1;
    QString value;
    qsizetype insertAt = -1; // after the first matching section's last value line
};

Location locate(const QStringList& lines, const QString& key, const QString& valueName)
{
    Location found;
    bool inMatchingSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine line = parseLine(lines[i]);
        switch (line.kind) {
        case ParsedLine::Section:
            inMatchingSection = line.machine && sameName(line.name, key);
            inFirstSection = inMatchingSection && found.insertAt < 0;
            if (inFirstSection)
                found.insertAt = i + 1;
            break;
        case ParsedLine::BadSection:
            // Values under an unreadable header belong to no key we know.
            inMatchingSection = inFirstSection = false;
            break;
        case ParsedLine::Value:
            if (inFirstSection)
                found.insertAt = i + 1;
            if (inMatchingSection && found.valueLine < 0 && sameName(line.name, valueName)) {
                found.valueLine = i;
                found.value = line.value;
            }
            break;
        case ParsedLine::Other:
            break;
        }
    }
    return found;
}

QString registryText(const QString& text)
{
    // Quotes keep edge blanks and a quoted-looking value as they are.
    const bool quote = text != text.trimmed() || unquoted(text) != text;
    return quote ? u'"' + text + u'"' : text;
}

void checkStorable(const QString& what, const QString& text)
{
    if (text.contains(u'\n') || text.contains(u'\r'))
        throw EInOutError(
            QStringLiteral("Cannot store %1 in the registry file: it holds a line break")
                .arg(what));
}

} // namespace

QString registryFilePath()
{
    const QString overridden = qEnvironmentVariable("TAVRO_REGISTRY");
    return overridden.isEmpty() ? QString(defaultRegistryFile) : overridden;
}

QString readMachineValue(const QString& keyPath, const QString& valueName)
{
    const std::optional<QString> key = machineKey(keyPath);
    const QString name = valueName.trimmed();
    if (!key || key->isEmpty() || name.isEmpty())
        return {};
    return locate(readLines(registryFilePath(), false), *key, name).value;
}

void writeMachineValue(const QString& keyPath, const QString& valueName, const QString& value)
{
    const std::optional<QString> key = machineKey(keyPath);
    if (!key || key->isEmpty())
        throw EInOutError(QStringLiteral("Cannot store a value under \"%1\": not a key below %2")
                              .arg(keyPath, machineRoot));
    const QString name = valueName.trimmed();
    if (name.isEmpty() || name != valueName || name.contains(u'=') || name.startsWith(u';')
        || name.startsWith(u'#') || name.startsWith(u'[') || name.startsWith(u'"'))
        throw EInOutError(QStringLiteral("Cannot store the value name \"%1\" in the registry file")
                              .arg(valueName));
    checkStorable(QStringLiteral("the key \"%1\"").arg(keyPath), keyPath);
    checkStorable(QStringLiteral("the value of %1").arg(name), value);

    const QString path = registryFilePath();
    QStringList lines = readLines(path, true);
    const bool crlf = !lines.isEmpty() && lines.front().endsWith(u'\r');
    const QString ending = crlf ? QStringLiteral("\r") : QString();

    const Location found = locate(lines, *key, name);
    if (found.valueLine >= 0) {
        // Keep the name as the file spells it, and its indentation.
        const QString& old = lines[found.valueLine];
        lines[found.valueLine] = old.left(old.indexOf(u'=') + 1) + registryText(value) + ending;
    } else if (found.insertAt >= 0) {
        lines.insert(found.insertAt, name + u'=' + registryText(value) + ending);
    } else {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << ending;
        lines << u'[' + machineRoot + u'\\' + *key + u']' + ending;
        lines << name + u'=' + registryText(value) + ending;
    }

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw EInOutError(
            QStringLiteral("Cannot create the directory of the registry file %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(
            QStringLiteral("Cannot write the registry file %1: %2").arg(path, file.errorString()));
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!file.commit())
        throw EInOutError(
            QStringLiteral("Cannot write the registry file %1: %2").arg(path, file.errorString()));
}

QString aliasPhysicalName(const QString& alias)
{
    const QString name = alias.trimmed();
    if (name.isEmpty() || name.contains(u'\\'))
        return {};
    return readMachineValue(QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\") + name,
                            QStringLiteral("PhysicalName"));
}

} // namespace tavro::os
