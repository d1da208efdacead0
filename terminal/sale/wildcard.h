// The wildcard comparison of codes that the kitchen tickets and the header
// recalculation use (MatchWildcard). Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

// Compares the first min(|s|, |pattern|) characters, "?" in pattern matching any
// one character; false when either is empty.
bool matchWildcard(const QString& s, const QString& pattern);

} // namespace tavro::terminal
