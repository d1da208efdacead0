// The sale's core of the running terminal. Terminal layer (the sale's core).
#include "terminal/sale/sale_core.h"

#include "terminal/sale/sale_screen.h"

#include <stdexcept>

namespace tavro::terminal {

namespace {

// Constructing a SaleCore makes it the one saleCore() returns, and its destruction clears that
// again; hasSaleCore() tells whether one exists.
SaleCore* current = nullptr;

} // namespace

SaleCore::SaleCore(SaleScreen& screen)
    : m_screen(screen)
{
    current = this;
}

SaleCore::~SaleCore()
{
    // A core that a later one has replaced must not clear the later one's pointer.
    if (current == this)
        current = nullptr;
}

void SaleCore::progress(const QString& text) const
{
    if (m_settings.DebugLines)
        m_screen.ShowMessage(text);
}

bool SaleCore::guarded(const std::function<void()>& body) const
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        m_screen.HandleException(e);
    } catch (...) {
        // Something thrown that is no std::exception is reported as one, since HandleException is
        // given an exception object.
        m_screen.HandleException(std::runtime_error("Unknown exception"));
    }
    return false;
}

SaleCore& saleCore()
{
    Q_ASSERT(current);
    return *current;
}

bool hasSaleCore()
{
    return current != nullptr;
}

} // namespace tavro::terminal
