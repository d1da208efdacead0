// The plain computations behind the sale screen's function codes: splitting a
// command into its code and argument, the code range the function-code table
// holds, and the wildcard comparison of codes. Terminal layer.
#pragma once

#include <QString>

#include <optional>

namespace tavro::terminal {

struct FunctionCommand
{
    QString code;
    QString argument;
};

// The first two characters are the code, the rest the argument; a command of two
// characters or fewer is the code alone.
FunctionCommand splitFunctionCommand(const QString& command);

// What one function code runs: the sale screen's method of that name, with the
// argument text (AN's file name, an empty comment or customer code) or the ask
// mode (DC) it receives.
struct FunctionCall
{
    QString method;
    QString argument;
    int mode = 0;
};

// The call for a code (exact, case-sensitive); nullopt for a code of no function.
// Only AN passes the command's argument on.
std::optional<FunctionCall> functionCallFor(const QString& code, const QString& argument);

// The function-code table is limited to codes from "AA" to "ZZ" (ordinal).
bool functionCodeInRange(const QString& code);

// Compares the first min(|s|, |pattern|) characters, "?" in pattern matching any
// one character; false when either is empty.
bool matchWildcard(const QString& s, const QString& pattern);

} // namespace tavro::terminal
