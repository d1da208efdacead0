// What the terminal hands to outside programs and to file names from the
// store's text: a value from the store is one program argument, never part of a
// command line, and names a file only when it holds no path. Terminal layer
// (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

// An outside program and its arguments, each one argument as it stands.
struct ProgramCall
{
    QString program;
    QStringList arguments;
};

// The questions program for a student or salesperson code (SLSP).
ProgramCall questionsProgram(const QString& slsp);

// A code from the store (a station's CODE) may be part of a file name: it holds
// no path separator, no ".." and no NUL.
bool usableInFileName(const QString& code);

} // namespace tavro::terminal
