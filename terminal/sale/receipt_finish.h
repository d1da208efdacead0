// Plain computations of a sale's closing receipt lines: nutrition totals, the
// station's footer messages, customer notes and feed lines, the number of copies
// and the name of the receipt copy file. UI-free part of the terminal layer.
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tavro::terminal {

using NutritionValues = std::array<double, nutritionValueCount>;
// Names (KRINNUTR Code1..15) or units (UOM1..15) of the values, 1 at [0].
using NutritionTexts = std::array<QString, nutritionValueCount>;

// An empty line, then "%20s %f %-5s" (name, total with two decimals, unit) for
// every value whose total is not 0.
QStringList nutritionLines(const NutritionValues& totals, const NutritionTexts& names,
                           const NutritionTexts& units);

// An empty line, then the three station messages centred in 40 columns, also
// when empty.
QStringList stationMessageLines(const QString& mess1, const QString& mess2, const QString& mess3);

// INFO_FLD1 and INFO_FLD2 always, then those of INFO_FLD1S1..15 that are not empty.
QStringList customerNoteLines(const QString& fld1, const QString& fld2,
                              const QStringList& subFields);

// Empty lines that feed the paper before the cut; none for a count below 1.
QStringList feedLines(int count);

// How many receipt jobs a sale prints: the station's copies plus this sale's
// extra ones, never below 0.
int receiptCopyCount(int receiptCopies, int extraCopies);

// The receipt copy of a sale: its transaction number as text, then ".ord".
QString receiptFileName(double tran);

} // namespace tavro::terminal
