// Program lookup of the operating-system layer.
#include "platform/os/program_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavro::os {

namespace {

QStringList candidateNames(const QString& name)
{
    QStringList names{name};
    if (name.size() > 4 && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        // Windows ignored case: "Scale.EXE" also finds "scale".
        const QString stem = name.left(name.size() - 4);
        names.append(stem);
        const qsizetype slash = stem.lastIndexOf(QLatin1Char('/')) + 1;
        const QString lowered = stem.left(slash) + stem.mid(slash).toLower();
        if (lowered != stem) {
            names.append(lowered);
        }
    }
    return names;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QStringList pathDirectories()
{
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString findIn(const QStringList& places, const QStringList& names)
{
    for (const QString& dir : places) {
        // A relative folder would be looked up from the current directory.
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) {
            continue;
        }
        for (const QString& candidate : names) {
            const QString path = QDir(dir).absoluteFilePath(candidate);
            if (isExecutableFile(path)) {
                return QDir::cleanPath(path);
            }
        }
    }
    return {};
}

} // namespace

QString findProgram(const QString& name, const QStringList& dirs)
{
    if (name.isEmpty()) {
        return {};
    }
    const QStringList names = candidateNames(name);
    if (QDir::isAbsolutePath(name)) {
        return findIn({QStringLiteral("/")}, names);
    }
    if (name.contains(QLatin1Char('/'))) {
        return findIn(dirs, names);
    }
    return findIn(dirs + pathDirectories(), names);
}

bool isRunnableProgram(const QString& path)
{
    if (!isExecutableFile(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(4);
    return head
               == QByteArrayLiteral("\x7f"
                                    "ELF")
           || head.startsWith("#!");
}

} // namespace tavro::os
