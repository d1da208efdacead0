// TwCustLookup, "Customer Lookup". Terminal layer (dialogs).
#include "terminal/dialogs/twcustlookup.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/tillbrookdm.h"

TwCustLookup* wCustLookup = nullptr;

TwCustLookup::TwCustLookup(QWidget* parent)
    : TLookupDialog({QStringLiteral("wCustLookup"), QStringLiteral("Customer Lookup"), true,
                     QStringLiteral("dxButton1"), QStringLiteral("&OK"),
                     QStringLiteral("dxButton2"), QStringLiteral("&Cancel")},
                    parent)
{
    cxGrid1->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 160);
    cxGrid1->addColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 380);
    cxGrid1->addColumn(QStringLiteral("TELE1"), QStringLiteral("Telephone"), 200);
    dxButton3 = new TButton(this, QStringLiteral("dxButton3"), QStringLiteral("&New"));
    dxButton3->setAutoDefault(false);
    addBottomButton(dxButton3);
    dxButton4 = new TButton(this, QStringLiteral("dxButton4"), QStringLiteral("&Edit"));
    dxButton4->setAutoDefault(false);
    addBottomButton(dxButton4);
    OkButton->OnClick = [this] { dxButton1Click(); };
    dxButton3->OnClick = [this] { dxButton3Click(); };
    dxButton4->OnClick = [this] { dxButton4Click(); };
    cxButton1->OnClick = [this] { cxButton1Click(); };
}

TwCustLookup::~TwCustLookup()
{
    if (wCustLookup == this)
        wCustLookup = nullptr;
}

void TwCustLookup::FormCreate()
{
    DoubleBuffered = true;
    if (dm)
        bindSource(dm->dsKRARMAIN);
}

void TwCustLookup::dxButton1Click()
{
    // Closes with OK found or not: the table stays on the row the grid showed.
    locateSearchText();
}

void TwCustLookup::FormClose(TCloseAction& Action)
{
    // Typing a code and pressing Enter closes only on an existing code. Cancel
    // always closes: a lookup must be able to end without a choice.
    TtbTable* customers = table();
    if (ModalResult() == mrOk && customers && ActiveControl() == wwIncrementalSearch1) {
        const QString code = customers->IsEmpty()
                                 ? QString()
                                 : customers->FieldByName(QStringLiteral("CODE")).AsString();
        if (wwIncrementalSearch1->Text() != code && !locateSearchText()) {
            Action = caNone;
            return;
        }
    }
    ChosenCode = ModalResult() == mrOk && customers && !customers->IsEmpty()
                     ? customers->FieldByName(QStringLiteral("CODE")).AsString()
                     : QString();
}

void TwCustLookup::locateCustomer(const QString& code)
{
    if (TtbTable* customers = table())
        locateKeepingOrder(*customers, QStringLiteral("CODE"), code);
}

void TwCustLookup::dxButton3Click()
{
    QString shown;
    if (!MaintainCustomer || !MaintainCustomer(wwIncrementalSearch1->Text(), shown))
        return;
    if (TtbTable* customers = table())
        customers->Refresh();
    locateCustomer(shown);
}

void TwCustLookup::dxButton4Click()
{
    TtbTable* customers = table();
    if (!customers)
        return;
    // Without a row the code is empty: the customer form asks for a new one.
    const QString code = customers->IsEmpty()
                             ? QString()
                             : customers->FieldByName(QStringLiteral("CODE")).AsString();
    QString shown;
    if (!MaintainCustomer || !MaintainCustomer(code, shown))
        return;
    locateCustomer(shown);
    customers->Refresh();
    locateCustomer(shown);
}

void TwCustLookup::cxButton1Click()
{
    askSearchText(QStringLiteral("Enter search information"));
}
