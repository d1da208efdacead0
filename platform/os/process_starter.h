// The real program starter of the operating-system layer, on QProcess: programs are
// executed directly with separate arguments, documents are handed to the desktop
// opener as one argument.
#pragma once

#include "platform/os/program_starter.h"

namespace tavro::os {

class ProcessStarter : public ProgramStarter
{
public:
    // opener: the program that opens documents and URLs for the desktop.
    explicit ProcessStarter(QString opener = QStringLiteral("xdg-open"));

    // Looked for in the running program's own folder, then PATH; never in the
    // current directory.
    void startDetached(const QString& program, const QStringList& arguments) override;
    // A program found as startDetached finds it is started; an existing file or
    // folder (named from the current directory), or a URL, goes to the opener. A
    // runnable program that only the current directory holds is refused.
    void openWithDesktop(const QString& target) override;
    // Looked for in workingDirectory (a relative one is taken from the current
    // directory, as a setting names it), the program's own folder, then PATH.
    // "folder/name" with that same folder is the program name in it.
    int runAndWait(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) override;

private:
    QString m_opener;
};

} // namespace tavro::os
