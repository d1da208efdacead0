// The core's entry points of sale work not built yet. Terminal layer (the
// sale's core).
#include "terminal/sale/sale_pending.h"

namespace tavro::terminal {

} // namespace tavro::terminal
