// Plain computations of a sale's closing receipt lines and copies. UI-free part
// of the terminal layer.
#include "terminal/sale/receipt_finish.h"

#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/shared_services.h"

#include <algorithm>
#include <limits>

namespace tavro::terminal {

// Builds the closing texts of a receipt and works out its copy count and file name, from the
// arguments alone. The functions share no state and need no order of calls. The line builders
// return lists the caller can append to the receipt.
QStringList nutritionLines(const NutritionValues& totals, const NutritionTexts& names,
                           const NutritionTexts& units)
{
    QStringList lines{QString()};
    for (int k = 0; k < nutritionValueCount; ++k) {
        // Only an exact zero is left out, so a negative total is printed.
        if (totals[k] != 0)
            lines << Format(QStringLiteral("%20s %f %-5s"), names[k], totals[k], units[k]);
    }
    return lines;
}

QStringList stationMessageLines(const QString& mess1, const QString& mess2, const QString& mess3)
{
    return {QString(), CenterText(mess1, receiptWidth), CenterText(mess2, receiptWidth),
            CenterText(mess3, receiptWidth)};
}

// The first two fields keep their lines even when empty, so the result has at least two entries.
QStringList customerNoteLines(const QString& fld1, const QString& fld2,
                              const QStringList& subFields)
{
    QStringList lines{fld1, fld2};
    for (const QString& field : subFields) {
        if (!field.isEmpty())
            lines << field;
    }
    return lines;
}

QStringList feedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString();
    return lines;
}

int receiptCopyCount(int receiptCopies, int extraCopies)
{
    // Widened so that absurd copy settings cannot overflow into a huge count.
    const qint64 sum = qint64(receiptCopies) + qint64(extraCopies);
    // Copies 1 and extra 2 give 3; 2 and -5 give -3, which becomes 0.
    return int(std::clamp<qint64>(sum, 0, std::numeric_limits<int>::max()));
}

QString receiptFileName(double tran)
{
    return FloatToStr(tran) + QStringLiteral(".ord");
}

} // namespace tavro::terminal
