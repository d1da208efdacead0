// The sale screen's key map: which command each key of the item box and each
// F-key button gives, as a plain table the form dispatches on. Terminal layer.
#pragma once

#include "platform/vcl/keys.h"

#include <QString>

enum class SaleKeyAction {
    None,           // not a key of the sale screen; it goes on unhandled
    Help,           // the F1 button only
    ItemLookup,     // bf2Click
    QuantityPrompt, // bF3Click
    RunFunction,    // the function code in `code`, through its password and level checks
    Tender,         // Tender(code, item box text), then the item box emptied and focused
    PriceOverride,  // the item box's number becomes the next item's price text
    RecalcTotals,
};

struct SaleKeyCommand
{
    SaleKeyAction action = SaleKeyAction::None;
    QString code; // function code or tender code

    bool operator==(const SaleKeyCommand&) const = default;
};

// The command of a key pressed in the item box: plain F2 to F12 only without
// Shift, Ctrl and Alt; then Alt+F1, F2, F3, F5, F6 (Alt alone). F1 and Alt+F4
// give None, so the help key and the window's close key go on unhandled.
SaleKeyCommand saleKeyCommand(int vk, TShiftState shift);

// The command of F-key button k (1 for bf1 to 12 for bf12): what the plain key
// does, and the help for bf1.
SaleKeyCommand saleButtonCommand(int k);
