// The sizes and steps that every part of a sale shares: the receipt and pole
// display widths, the station's tender slots, the line reference step and the
// other fixed counts of the store's records. Terminal layer (the sale's core).
#pragma once

namespace tavro::terminal {

// A receipt line, and every centred receipt text, is 40 columns wide.
inline constexpr int receiptWidth = 40;
// The pole display shows two lines of 20 characters.
inline constexpr int poleWidth = 20;
// A station has tender slots 1 to 15 (TN_CODE1..15, TEND_AMOUNT1..15).
inline constexpr int tenderSlotCount = 15;
// Every new line raises HD_REF by this and takes the new value as its BD_REF.
inline constexpr double lineRefStep = 5;
// A sale carries up to five two-character tax codes (HD_TAX_AUTH, HD_TAXES1..5).
inline constexpr int taxCodeCount = 5;
// Kitchen ticket groups 1 to 5 (IPR_CAT1..5, Printer1..5).
inline constexpr int kitchenPrinterCount = 5;
// The nutrition values of an item (DETL_INFO1..15, NutritionTotals).
inline constexpr int nutritionValueCount = 15;
// Item price levels, package sizes and multipliers (PRICE_LVLS1..10 ...).
inline constexpr int priceLevelCount = 10;

} // namespace tavro::terminal
