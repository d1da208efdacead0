// Program lookup of the operating-system layer: settings name outside programs as
// they were named on Windows ("scale.exe"), so a name ending in .exe is also tried
// without that ending. The current directory is never searched: the terminal runs
// in the shared store folder, and a program planted there must not be run.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::os {

// The absolute path of the executable file a program name stands for, or empty.
// An absolute path is taken as it is. A relative name with a slash is taken from
// each of dirs in turn; a bare name is looked for in dirs, in order, then in the
// absolute folders of PATH (empty or relative PATH entries, which would mean the
// current directory, are skipped). Relative entries of dirs are skipped too. In
// each place the name is tried as given, then without ".exe" (any case), then
// without it in lower case.
QString findProgram(const QString& name, const QStringList& dirs);

// True for an executable plain file that the system can run directly: a binary
// (ELF) or a script that names its interpreter ("#!").
bool isRunnableProgram(const QString& path);

} // namespace tavro::os
