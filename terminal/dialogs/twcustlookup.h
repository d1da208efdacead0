// TwCustLookup, "Customer Lookup": browses the customers in the order chosen,
// searches as the operator types, and makes or edits a customer through the
// customer form without leaving the lookup. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

#include <functional>

class TwCustLookup : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TwCustLookup(QWidget* parent = nullptr);
    ~TwCustLookup() override;

    TButton* dxButton3; // "&New"
    TButton* dxButton4; // "&Edit"

    // The CODE of the customer current when the dialog closed with OK.
    QString ChosenCode;
    // Qt paints every form off-screen; kept as the form's own setting.
    bool DoubleBuffered = false;

    // Customer maintenance as the sale screen offers it: opens the customer form
    // on Code, after the checks of its function code; false when they refused.
    // Shown is the code of the customer the form showed when it closed.
    std::function<bool(const QString& Code, QString& Shown)> MaintainCustomer;

    void dxButton1Click(); // OK
    void dxButton3Click(); // New
    void dxButton4Click(); // Edit
    void cxButton1Click(); // "..."

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void locateCustomer(const QString& code);
};

extern TwCustLookup* wCustLookup;
