// File-name helpers of the run-time library layer.
#include "platform/rtl/fileutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QChar kDelimiter = QLatin1Char('/');

int nameStart(const QString& fileName)
{
    return static_cast<int>(fileName.lastIndexOf(kDelimiter)) + 1;
}

// Index of the extension's dot, or -1; a dot in a directory name does not count.
int extensionDot(const QString& fileName)
{
    const int dot = static_cast<int>(fileName.lastIndexOf(QLatin1Char('.')));
    return dot >= nameStart(fileName) ? dot : -1;
}
} // namespace

QString ExtractFilePath(const QString& fileName)
{
    return fileName.left(nameStart(fileName));
}

QString ExtractFileName(const QString& fileName)
{
    return fileName.mid(nameStart(fileName));
}

QString ExtractFileExt(const QString& fileName)
{
    const int dot = extensionDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    const int dot = extensionDot(fileName);
    return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith(kDelimiter) ? path : path + kDelimiter;
}

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith(kDelimiter) && path.size() > 1 ? path.left(path.size() - 1) : path;
}

QString ExpandFileName(const QString& fileName)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

bool FileExists(const QString& fileName)
{
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool DeleteFile(const QString& fileName)
{
    return FileExists(fileName) && QFile::remove(fileName);
}

bool RenameFile(const QString& oldName, const QString& newName)
{
    return QFile::rename(oldName, newName);
}
