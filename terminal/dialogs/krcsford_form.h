// Tkrcsford, "Find Order": browses the stored sale headers (current or history
// files) in the order chosen and closes with OK only on a header whose sort
// field equals the search text. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

class Tkrcsford : public TLookupDialog
{
    Q_OBJECT

public:
    explicit Tkrcsford(QWidget* parent = nullptr);
    ~Tkrcsford() override;

    TButton* dxButton3; // "&History" / "C&urrent"

    // The grid shows the history files; the caller sets it false before showing.
    bool ShowHistory = false;
    // HD_TRAN of the header OK located (0 before).
    double ChosenTran = 0;

    void dxButton1Click(); // OK
    void dxButton2Click(); // Cancel
    void dxButton3Click(); // History
    void cxButton1Click(); // "..."
    void cxGrid1Click();

    // Points the data module's sale header and line tables at the history
    // files or back at the current ones, and captions the button to match.
    static void switchSaleTables(bool history);
    void showHistoryCaption();

protected:
    void FormClose(TCloseAction& Action) override;

private:
    bool CanClose = false;
};

extern Tkrcsford* krcsford;
