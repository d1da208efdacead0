// The wildcard comparison of codes. Terminal layer (the sale's core).
#include "terminal/sale/wildcard.h"

#include <algorithm>

namespace tavro::terminal {

bool matchWildcard(const QString& s, const QString& pattern)
{
    const qsizetype n = std::min(s.size(), pattern.size());
    if (n == 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern.at(i) != QLatin1Char('?') && pattern.at(i) != s.at(i))
            return false;
    }
    return true;
}

} // namespace tavro::terminal
