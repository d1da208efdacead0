// TwItemLookup, "Item Lookup": browses the items in the order the caller set,
// searches as the operator types and closes with OK only on an item whose sort
// field equals the search text. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

class TwItemLookup : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TwItemLookup(QWidget* parent = nullptr);
    ~TwItemLookup() override;

    // The item chosen: the CODE of the row OK located (empty before).
    QString ChosenCode;

    void dxButton1Click(); // OK
    void dxButton2Click(); // Cancel
    void cxButton1Click(); // "..."
    void cxGrid1CellClick();
    void cxGrid1DblClick();

protected:
    void FormClose(TCloseAction& Action) override;

private:
    // Refused while false; kept between showings.
    bool CanClose = false;
};

extern TwItemLookup* wItemLookup;
