// Codes that are not item codes: random-weight labels (a price-embedded bar code
// whose five characters after the leading "2" name the item) and manufacturer's
// or cross-reference codes. RandomWeightLabel and FindCrossReference
// (sale_steps.h) are the steps of a sale that use them. Terminal layer (the
// sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

// The parts of a random-weight label: the item code (characters 2 to 6) and the
// line amount in cents (priceChars characters from priceStart, counted from 1).
struct LabelParts
{
    QString itemCode;
    QString priceText;
};
LabelParts labelParts(const QString& code, int priceStart, int priceChars);

// The numbered cross-reference codes of KRINCROS, searched in this order.
inline constexpr int crossReferenceCodes = 6;

} // namespace tavro::terminal
