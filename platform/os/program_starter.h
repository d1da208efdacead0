// The program-starting seam of the operating-system layer: every outside program
// (drawer command, scale reader, questions program, catalog lookup, documents of
// page buttons) is started through the process-wide current ProgramStarter, which
// tests replace. Programs get their arguments one by one; no shell is involved.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::os {

class ProgramStarter
{
public:
    virtual ~ProgramStarter();

    // Starts program with exactly these arguments (each one argument, no shell) and
    // returns without waiting. The program is looked up by findProgram in the
    // running program's own folder, then PATH; never in the current directory.
    virtual void startDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens a document, folder, URL or program as the desktop would.
    virtual void openWithDesktop(const QString& target) = 0;
    // Starts program with exactly these arguments in workingDirectory (a configured
    // folder, where it is looked for first, before its own folder and PATH) and
    // waits, without a time-out, until it ends. The exit code; -1 after a crash.
    virtual int runAndWait(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory)
        = 0;
};

// The current starter (the process starter by default).
ProgramStarter& programStarter();

// Makes s current and returns the one it replaces; nullptr restores the process
// starter. The caller keeps ownership of s.
ProgramStarter* setProgramStarter(ProgramStarter* s);

// Starts program with exactly these arguments and returns without waiting: no
// shell, no splitting, no quoting, so a value from the store passed as one
// argument arrives as one argument, blanks, quotes, "$" and ";" and all. The
// program is looked up as ProcessStarter::startDetached does (its own folder,
// then PATH, never the current directory; "x.exe" also as "x"). Throws
// EProgramError when program is empty or cannot be started.
void startProgram(const QString& program, const QStringList& arguments);

// Splits commandLine into a program and its arguments (splitCommandLine) and
// starts them as startProgram does. For command lines written in the settings;
// text from the store goes through startProgram instead, never into a command
// line. Throws EProgramError when the line is empty or the program cannot be
// started.
void WinExec(const QString& commandLine);

// Opens target (a document, folder, URL or program) without waiting.
void ShellExecuteOpen(const QString& target);

// Starts program and waits until it ends; see ProgramStarter::runAndWait.
int runAndWait(const QString& program, const QStringList& arguments,
               const QString& workingDirectory);

} // namespace tavro::os
