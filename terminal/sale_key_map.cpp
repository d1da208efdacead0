// The sale screen's key map as a table. Terminal layer.
#include "terminal/sale_key_map.h"

namespace {

SaleKeyCommand function(const char* code)
{
    return {SaleKeyAction::RunFunction, QString::fromLatin1(code)};
}

SaleKeyCommand tender(const char* code)
{
    return {SaleKeyAction::Tender, QString::fromLatin1(code)};
}

// Every function reached by a key that has a function code runs through that
// code, so its password and security level guard the key as well.
SaleKeyCommand plainKey(int vk)
{
    switch (vk) {
    case VK_F2:
        return {SaleKeyAction::ItemLookup, {}};
    case VK_F3:
        return {SaleKeyAction::QuantityPrompt, {}};
    case VK_F4:
        return function("DS");
    case VK_F5:
        return function("FU");
    case VK_F6:
        return function("DI");
    case VK_F7:
        return tender("AR");
    case VK_F8:
        return tender("CC");
    case VK_F9:
        return tender("CK");
    case VK_F10:
        return tender("CS");
    case VK_F11:
        return function("SO");
    case VK_F12:
        return function("FO");
    default:
        return {};
    }
}

SaleKeyCommand altKey(int vk)
{
    switch (vk) {
    case VK_F1:
        return function("HI");
    case VK_F2:
        return function("FC");
    case VK_F3:
        return {SaleKeyAction::PriceOverride, {}};
    case VK_F5:
        return function("GC");
    case VK_F6:
        return {SaleKeyAction::RecalcTotals, {}};
    default:
        return {};
    }
}

} // namespace

SaleKeyCommand saleKeyCommand(int vk, TShiftState shift)
{
    if (shift == TShiftState())
        return plainKey(vk);
    if (shift == TShiftState(ssAlt))
        return altKey(vk);
    return {};
}

SaleKeyCommand saleButtonCommand(int k)
{
    if (k == 1)
        return {SaleKeyAction::Help, {}};
    if (k < 1 || k > 12)
        return {};
    return plainKey(VK_F1 + k - 1);
}
