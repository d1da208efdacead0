// Tkrgllkup, "General Ledger Account Lookup": a grid over the data module's
// KRGLACCT accounts with an incremental search and a choice of sort; the chosen
// account is the current row of KRGLACCT when it closes with OK. Terminal layer
// (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TEdit;
class TLabel;

class Tkrgllkup : public TForm
{
    Q_OBJECT

public:
    explicit Tkrgllkup(QWidget* parent = nullptr);
    ~Tkrgllkup() override;

    TLabel* Label1;
    TEdit* eSearch;
    TButton* bOK;
    TButton* bCancel;
};

extern Tkrgllkup* krgllkup;
