// String helpers with the class library's names and 1-based positions, so the
// terminal's text handling reads as it is described. Part of the run-time library layer.
#pragma once

#include <QChar>
#include <QString>

// Count characters from the 1-based index; an index below 1 counts from 1, one
// past the end or a count below 1 gives "".
QString Copy(const QString& s, int index, int count);
// 1-based position of the first `sub` in `s`; 0 when absent or `sub` is empty.
int Pos(const QString& sub, const QString& s);
int Length(const QString& s);
// Remove characters up to and including the blank (control characters too).
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
// ASCII letters only, as the class library's plain versions.
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// All letters, by Unicode rules.
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);
QString StringOfChar(QChar c, int count);
// 'it''s' for it's.
QString QuotedStr(const QString& s);
// Ordinal comparison with ASCII letters folded: <0, 0, >0.
int CompareText(const QString& a, const QString& b);
bool SameText(const QString& a, const QString& b);
// Ordinal comparison, case counts: <0, 0, >0.
int CompareStr(const QString& a, const QString& b);

namespace tavro::rtl {

// A field counts as filled when its text compares (ordinal, whole text) greater
// than `blanks` spaces: "" and "   " are not filled for 3, "   A" and "A" are.
bool FilledBeyondBlanks(const QString& text, int blanks);

} // namespace tavro::rtl
