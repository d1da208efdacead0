// Comment lines of a sale (type "C" lines of KRCSBODY and lines of the receipt)
// and the category message shown when an item of a flagged category is added.
// Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

// BD_DESC holds 30 characters; the receipt shows a comment line whole.
inline constexpr int commentWidth = 30;

// The lines of a comment text as the platform's string list reads it: CR LF,
// LF or CR end a line; a last line ending is no empty line after it.
QStringList commentLines(const QString& text);

enum class CommentOutcome {
    Added,
    Nothing,
    NoOperator, // refused: the operator box is next
    NoStation,  // refused, or the station did not start the sale: the station box is next
};

// AddComment: the comment Text (asked for when empty) as lines of the running
// sale, started when none runs; each line takes its reference and is stored
// with it in one transaction.
CommentOutcome AddComment(SaleCore& core, const QString& Text);

// CategoryMessage: with CatMessages, the question of a category whose ID is
// "Y". Always true: the item is sold.
bool CategoryMessage(SaleCore& core, const QString& Category);

} // namespace tavro::terminal
