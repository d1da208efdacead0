// The real program starter of the operating-system layer. The only place that
// starts processes; standard input of a started program is the null device.
#include "platform/os/process_starter.h"

#include "platform/os/program_error.h"
#include "platform/os/program_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace tavro::os {

namespace {

// The folder of the running program; never the current directory, which for the
// terminal is the shared store folder that others can write to.
QStringList ownDirectories()
{
    if (QCoreApplication::instance()) {
        return {QCoreApplication::applicationDirPath()};
    }
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString path = self.canonicalFilePath();
    return path.isEmpty() ? QStringList() : QStringList{QFileInfo(path).absolutePath()};
}

QString locate(const QString& program, const QStringList& dirs)
{
    const QString path = findProgram(program, dirs);
    if (path.isEmpty()) {
        throw EProgramError(QStringLiteral("Cannot start %1: program not found").arg(program));
    }
    return path;
}

void detach(const QString& shownName, const QString& path, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        throw EProgramError(
            QStringLiteral("Cannot start %1: %2").arg(shownName, process.errorString()));
    }
}

bool looksLikeUrl(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//)?\\S"));
    return scheme.match(target).hasMatch() && !QFileInfo::exists(target);
}

} // namespace

ProcessStarter::ProcessStarter(QString opener)
    : m_opener(std::move(opener))
{}

void ProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    detach(program, locate(program, ownDirectories()), arguments);
}

void ProcessStarter::openWithDesktop(const QString& target)
{
    const QString name = target.trimmed();
    QString document;
    if (looksLikeUrl(name)) {
        document = name;
    } else {
        const QString program = findProgram(name, ownDirectories());
        if (!program.isEmpty() && isRunnableProgram(program)) {
            detach(name, program, {});
            return;
        }
        const QFileInfo info(name);
        if (!info.exists()) {
            throw EProgramError(
                QStringLiteral("Cannot open %1: no such file, folder or program").arg(name));
        }
        // Documents are named from the current directory, but a program found only
        // there is not handed to the opener, which might run it.
        if (!info.isAbsolute() && isRunnableProgram(info.absoluteFilePath())) {
            throw EProgramError(
                QStringLiteral("Cannot open %1: programs are not started from the current folder")
                    .arg(name));
        }
        document = info.absoluteFilePath();
    }
    const QString opener = findProgram(m_opener, {});
    if (opener.isEmpty()) {
        throw EProgramError(QStringLiteral("Cannot open %1: the desktop opener %2 is not installed")
                                .arg(name, m_opener));
    }
    detach(m_opener, opener, {document});
}

int ProcessStarter::runAndWait(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory)
{
    QStringList dirs = ownDirectories();
    QString name = program;
    if (!workingDirectory.isEmpty()) {
        const QFileInfo folder(workingDirectory);
        if (!folder.isDir()) {
            throw EProgramError(QStringLiteral("Cannot start %1: folder %2 does not exist")
                                    .arg(program, workingDirectory));
        }
        // The configured folder, as the setting names it, comes first.
        dirs.prepend(folder.absoluteFilePath());
        // "folder/catlook.exe" with that same relative folder is the program in it.
        const QFileInfo given(program);
        if (!given.isAbsolute() && program.contains(QLatin1Char('/'))
            && QFileInfo(given.path()).absoluteFilePath() == folder.absoluteFilePath()) {
            name = QDir(folder.absoluteFilePath()).filePath(given.fileName());
        }
    }
    QProcess process;
    process.setProgram(locate(name, dirs));
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        throw EProgramError(
            QStringLiteral("Cannot start %1: %2").arg(program, process.errorString()));
    }
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace tavro::os
