// The core's entry points of sale work not built yet. Terminal layer (the
// sale's core).
#include "terminal/sale/sale_pending.h"

namespace tavro::terminal {

// ===== weighed, random-weight and cross-referenced items

double WeighLine(SaleCore&, const QString&, double, double Quantity)
{
    return Quantity;
}

std::optional<LabelItem> RandomWeightLabel(const TerminalSettings&, const QString&)
{
    return std::nullopt;
}

QString FindCrossReference(SaleCore&, const QString&)
{
    return {};
}

// ===== recipes and follow-on items

void QueueFollowOnItems(SaleCore&, const QString&, double, double) {}

void AddNextFollowOnItem(SaleCore&, double) {}

} // namespace tavro::terminal
