// Command-line splitting of the operating-system layer: a command line of the
// settings ("kick.exe 1 2", "\"My Tools\\pole.exe\" x") becomes a program and its
// arguments, which are then passed separately, never through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::os {

// Splits as the Windows C run-time does: blanks and tabs separate arguments;
// double quotes group, and "" inside quotes is one quote; 2n backslashes before a
// quote are n backslashes, 2n+1 are n and a literal quote; other backslashes stay
// as they are. A pair of quotes alone gives an empty argument. No other character
// is special (no $, ', |, ;, globbing).
QStringList splitCommandLine(const QString& commandLine);

} // namespace tavro::os
