// The pick of a stored sale in the Find Order dialog (Tkrcsford) that the void,
// the open orders and the reprint share: the data module's sale header view
// filtered to the sales that may be chosen while the dialog shows, then the
// chosen sale found again by its number with the filter off. Terminal layer
// (the sale screen's stored sales).
#pragma once

#include <QString>

#include <optional>

struct StoredSalePick
{
    // Filter text of the sale header view while the dialog shows.
    QString filter;
    // The History button is shown (the reprint), else hidden.
    bool historyButton = false;
};

struct PickedSale
{
    double tran = 0;
    // The header view stands on the sale (found by its number after the
    // filter was removed); false when it is no longer on file.
    bool found = false;
    // The header and line views are on the history files (the History
    // button was pressed); the caller switches them back when done.
    bool history = false;
};

// Shows the dialog; none when it was not closed with OK. Whatever happens the
// header view is left unfiltered in HD_TRAN order and the grid unbound; after
// a cancel the views are back on the current files.
std::optional<PickedSale> pickStoredSale(const StoredSalePick& pick);

// Puts the sale header and line views back on the current files.
void backToCurrentSales();
