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

    // Looked for in the current directory, the program's own directory, then PATH.
    void startDetached(const QString& program, const QStringList& arguments) override;
    // A runnable program is started; an existing file or folder, or a URL, goes
    // to the opener.
    void openWithDesktop(const QString& target) override;
    int runAndWait(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) override;

private:
    QString m_opener;
};

} // namespace tavro::os
