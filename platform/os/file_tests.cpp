// File tests of the operating-system layer.
#include "platform/os/file_tests.h"

#include <QFile>
#include <QFileInfo>

namespace tavro::os {

bool FileExists(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool DeleteFile(const QString& path)
{
    return FileExists(path) && QFile::remove(path);
}

} // namespace tavro::os
