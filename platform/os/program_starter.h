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

    // Starts program (looked up as findProgram does) and returns without waiting.
    virtual void startDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens a document, folder, URL or program as the desktop would.
    virtual void openWithDesktop(const QString& target) = 0;
    // Starts program in workingDirectory (where it is also looked for first) and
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

// Splits commandLine into a program and its arguments and starts it without
// waiting. Throws EProgramError when the line is empty or the program cannot be
// started.
void WinExec(const QString& commandLine);

// Opens target (a document, folder, URL or program) without waiting.
void ShellExecuteOpen(const QString& target);

// Starts program and waits until it ends; see ProgramStarter::runAndWait.
int runAndWait(const QString& program, const QStringList& arguments,
               const QString& workingDirectory);

} // namespace tavro::os
