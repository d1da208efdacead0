// Tkrgllkup, "General Ledger Account Lookup": the data module's KRGLACCT
// accounts in a grid, searched as the operator types and sorted by the index
// chosen; the chosen account is the current row of KRGLACCT when it closes with
// OK. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

class Tkrgllkup : public TLookupDialog
{
    Q_OBJECT

public:
    explicit Tkrgllkup(QWidget* parent = nullptr);
    ~Tkrgllkup() override;

protected:
    void FormCreate() override;
};

extern Tkrgllkup* krgllkup;
