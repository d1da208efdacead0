// The core's entry points of sale work not built yet. Terminal layer (the
// sale's core).
#include "terminal/sale/sale_pending.h"

namespace tavro::terminal {

// ===== customer rewards

QStringList UpdateRewards(SaleCore&, const RewardLine&)
{
    return {};
}

double CustomerPoints(SaleCore&, const QString&)
{
    return 0;
}

} // namespace tavro::terminal
