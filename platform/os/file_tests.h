// File tests of the operating-system layer: existence and deletion of the files the
// programs exchange with others (scale files, answer files), named relative to the
// current directory.
#pragma once

#include <QString>

namespace tavro::os {

// True when path names an existing file (a folder is not a file).
bool FileExists(const QString& path);

// Deletes the file; false when it did not exist or could not be deleted.
bool DeleteFile(const QString& path);

} // namespace tavro::os
