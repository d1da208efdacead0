// What a keyboard-wedge card reader's swipe gives: the card number, expiry and
// track-2 text read from the swipe's characters in either layout (track 1 and
// track 2 together, or the track-2 layout alone), and the test that keeps a
// swipe's characters out of the request when they could shift its fields.
// Terminal layer (the sale's core).
#pragma once

#include <QString>

#include <optional>

namespace tavro::terminal {

struct SwipeFields
{
    QString number;
    QString expYear;
    QString expMonth;
    QString track2;
    // The swipe buffer as the dialog keeps it afterwards (the two-track layout
    // drops its first character).
    QString buffer;
};

// The fields of the swipe `buffer` (from its "%" up to, not including, the
// Enter); none when it holds neither layout, and the dialog's fields stay as
// they are.
std::optional<SwipeFields> parseSwipe(const QString& buffer);

// False for swipe characters that hold a double quote, a comma or a line
// break: real track data never does, and in the comma-separated request they
// would move the fields.
bool swipeIsSafe(const QString& buffer);

} // namespace tavro::terminal
