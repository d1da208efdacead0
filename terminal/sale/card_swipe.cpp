// Reading the fields of a card swipe. Terminal layer (the sale's core).
#include "terminal/sale/card_swipe.h"

#include "platform/rtl/strutils.h"

namespace tavro::terminal {

std::optional<SwipeFields> parseSwipe(const QString& buffer)
{
    SwipeFields f;
    if (buffer.count(QLatin1Char('?')) == 2) {
        // Track 1 ("%", format letter, number "^" name "^" YYMM ...) then track 2.
        const qsizetype first = buffer.indexOf(QLatin1Char('^'), 2);
        f.number = first < 0 ? buffer.mid(2) : buffer.mid(2, first - 2);
        if (first >= 0) {
            const qsizetype second = buffer.indexOf(QLatin1Char('^'), first + 1);
            if (second >= 0) {
                f.expYear = buffer.mid(second + 1, 2);
                f.expMonth = buffer.mid(second + 3, 2);
            }
        }
        f.buffer = buffer.mid(1);
        const qsizetype open = f.buffer.indexOf(QLatin1Char('?'));
        const qsizetype close = f.buffer.indexOf(QLatin1Char('?'), open + 1);
        if (open >= 0 && close > open)
            f.track2 = f.buffer.mid(open + 1, close - open - 1);
        return f;
    }
    const int p = Pos(QStringLiteral("="), buffer);
    if (p == 0)
        return std::nullopt;
    // The track-2 layout: a start character, the number, "=", YYMM, more data.
    f.track2 = buffer;
    f.number = Copy(buffer, 2, p - 2);
    f.expYear = Copy(buffer, p + 1, 2);
    f.expMonth = Copy(buffer, p + 3, 2);
    f.buffer = buffer;
    return f;
}

bool swipeIsSafe(const QString& buffer)
{
    for (QChar c : buffer)
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace tavro::terminal
