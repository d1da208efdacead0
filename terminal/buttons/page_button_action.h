// What a press on a page button asks for, read from either page button class, and the
// splitting of the item and tender values the runtime hands on. Terminal page buttons
// (terminal/buttons).
#pragma once

#include "terminal/buttons/tavro_pos_function.h"

#include <QString>

class QObject;

struct PageButtonAction
{
    TTavroPOSFunction kind = tpNone;
    QString value;
    int level = 0;
    QString password;

    bool operator==(const PageButtonAction&) const = default;
};

// The four properties of a TTavroButton or TTavroImage; any other sender (or none)
// acts as tpNone with an empty value, level 0 and no password.
PageButtonAction pageButtonAction(const QObject* sender);

struct InventoryValue
{
    QString code;
    QString priceText;
    bool hasPrice = false; // the value held a "|"
    bool operator==(const InventoryValue&) const = default;
};
// "COLA|250": the code before the first "|", the price text after it; without "|"
// the whole value is the code and the price text is empty.
InventoryValue parseInventoryValue(const QString& value);

struct TenderValue
{
    QString code;
    QString amountText;
    bool operator==(const TenderValue&) const = default;
};
// Longer than two characters: the code is characters 1-2 and the amount the rest;
// otherwise the whole value is the code and the amount text "0.0" (asked for).
TenderValue parseTenderValue(const QString& value);

// Registers the page classes on the palette page "TavroWindows", one call per class,
// in the order TfcImageBtn, TfcLabel, TfcShapeBtn, TTavroButton, TTavroImage.
void registerTavroWindows();
