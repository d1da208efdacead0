// File-name helpers and file tests with the class library's names. Paths use
// the host's '/' delimiter. Part of the run-time library layer.
#pragma once

#include <QString>

// "dir/sub/" of "dir/sub/name.txt" (with the delimiter), "" for a bare name.
QString ExtractFilePath(const QString& fileName);
// "name.txt" of "dir/sub/name.txt".
QString ExtractFileName(const QString& fileName);
// ".txt" of "dir/name.txt" (with the dot), "" when the name has none.
QString ExtractFileExt(const QString& fileName);
// "dir/name.ord" for ("dir/name.txt", ".ord"); adds the extension when there was none.
QString ChangeFileExt(const QString& fileName, const QString& extension);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
// Absolute form relative to the current directory.
QString ExpandFileName(const QString& fileName);

// True for an existing file that is not a directory.
bool FileExists(const QString& fileName);
bool DirectoryExists(const QString& path);
// False when the file could not be removed (or did not exist).
bool DeleteFile(const QString& fileName);
bool RenameFile(const QString& oldName, const QString& newName);
