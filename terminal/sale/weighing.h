// Weighed items: the exchange with the scale reader (the operator's scale file,
// the reader started on it, the file polled for), the weight it wrote and the
// tare of "##" items. WeighLine (sale_steps.h) is the step of a sale that runs
// them. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

// The scale reader program, found beside the terminal or on the search path.
inline constexpr char scaleReaderProgram[] = "scale.exe";
// The scale file is looked for this many times, this far apart.
inline constexpr int scalePolls = 10;
inline constexpr int scalePollMilliseconds = 500;

// A unit of measure starting with "#" is weighed; with "##" it loses its tare.
bool weighedUnit(const QString& Uom);
bool taredUnit(const QString& Uom);

// The scale file of an operator: the code followed by ".SCL", in the current
// directory. Empty when the code is empty or could name another folder or file
// (a path separator or ".."): such a code must not choose a file to delete.
QString scaleFileName(const QString& operatorCode);

// The weight in the first line of the scale file, already trimmed; 0 when it
// holds no number.
double scaleWeight(const QString& firstLine);

// The quantity of a line after the tare: a "##" item above 0 loses `tare`. A tare
// larger than the weight leaves 0 (never a negative line, which would be a return).
struct TaredQuantity
{
    double quantity = 0;
    bool tareExceedsWeight = false;
};
TaredQuantity applyTare(const QString& Uom, double quantity, double tare);

} // namespace tavro::terminal
