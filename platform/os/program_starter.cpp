// The current program starter of the operating-system layer and the calls of the
// programs that go through it.
#include "platform/os/program_starter.h"

#include "platform/os/command_line.h"
#include "platform/os/process_starter.h"
#include "platform/os/program_error.h"

namespace tavro::os {

namespace {

ProgramStarter* currentStarter = nullptr;

ProgramStarter& processStarter()
{
    static ProcessStarter instance;
    return instance;
}

} // namespace

ProgramStarter::~ProgramStarter() = default;

ProgramStarter& programStarter()
{
    return currentStarter ? *currentStarter : processStarter();
}

ProgramStarter* setProgramStarter(ProgramStarter* s)
{
    ProgramStarter* previous = currentStarter ? currentStarter : &processStarter();
    currentStarter = s;
    return previous;
}

void startProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty()) {
        throw EProgramError(QStringLiteral("No program given to start"));
    }
    programStarter().startDetached(program, arguments);
}

void WinExec(const QString& commandLine)
{
    QStringList args = splitCommandLine(commandLine);
    if (args.isEmpty()) {
        throw EProgramError(QStringLiteral("No program given to start"));
    }
    const QString program = args.takeFirst();
    startProgram(program, args);
}

void ShellExecuteOpen(const QString& target)
{
    if (target.trimmed().isEmpty()) {
        throw EProgramError(QStringLiteral("Nothing given to open"));
    }
    programStarter().openWithDesktop(target);
}

int runAndWait(const QString& program, const QStringList& arguments,
               const QString& workingDirectory)
{
    return programStarter().runAndWait(program, arguments, workingDirectory);
}

} // namespace tavro::os
