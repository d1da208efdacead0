// Outside programs and file names from the store's text. Terminal layer (the
// sale's core).
#include "terminal/sale/outside_programs.h"

namespace tavro::terminal {

ProgramCall questionsProgram(const QString& slsp)
{
    return {QStringLiteral("questions.exe"), {slsp}};
}

bool usableInFileName(const QString& code)
{
    return !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\'))
           && !code.contains(QLatin1String("..")) && !code.contains(QChar(u'\0'));
}

} // namespace tavro::terminal
