// SaleCore: the sale's core of one running terminal: its settings, the context
// of the running sale, the function-code table and the sale screen it reports
// to. The sale screen owns it; the core's operations, the data module and the
// dialogs reach it through saleCore(). Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/function_table.h"
#include "terminal/sale/sale_context.h"
#include "terminal/sale/terminal_settings.h"

#include <QString>

#include <functional>

namespace tavro::terminal {

class SaleScreen;

class SaleCore
{
public:
    // Becomes the terminal's core (saleCore()) until it is destroyed.
    explicit SaleCore(SaleScreen& screen);
    ~SaleCore();
    SaleCore(const SaleCore&) = delete;
    SaleCore& operator=(const SaleCore&) = delete;

    SaleScreen& screen() const { return m_screen; }
    const TerminalSettings& settings() const { return m_settings; }
    // Start-up only: the settings read once from the ini file.
    void setSettings(const TerminalSettings& settings) { m_settings = settings; }

    SaleContext& context() { return m_context; }
    const SaleContext& context() const { return m_context; }
    FunctionTable& functions() { return m_functions; }
    const FunctionTable& functions() const { return m_functions; }

    // Shows a progress text of the sale flow when DebugLines is set.
    void progress(const QString& text) const;
    // Runs `body`; an exception is handed to the screen's exception report.
    // False when one was caught.
    bool guarded(const std::function<void()>& body) const;

    // Written by the data module while it is made: the item defaults' DEF_MAX
    // (0: no limit) and its restaurant-tables and rewards switches.
    double MaxQuantity = 0;
    bool UseTables = false;
    bool CustomerRewards = false;

private:
    SaleScreen& m_screen;
    TerminalSettings m_settings;
    SaleContext m_context;
    FunctionTable m_functions;
};

// The running terminal's core; asserts there is one.
SaleCore& saleCore();
bool hasSaleCore();

} // namespace tavro::terminal
