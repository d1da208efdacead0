// The plain computations behind the sale screen's function codes: splitting a
// command into its code and argument, the code range the function-code table
// holds, and the wildcard comparison of codes. Terminal layer.
#pragma once

#include <QString>

namespace tavro::terminal {

struct FunctionCommand
{
    QString code;
    QString argument;
};

// The first two characters are the code, the rest the argument; a command of two
// characters or fewer is the code alone.
FunctionCommand splitFunctionCommand(const QString& command);

// The function-code table is limited to codes from "AA" to "ZZ" (ordinal).
bool functionCodeInRange(const QString& code);

// Compares the first min(|s|, |pattern|) characters, "?" in pattern matching any
// one character; false when either is empty.
bool matchWildcard(const QString& s, const QString& pattern);

} // namespace tavro::terminal
