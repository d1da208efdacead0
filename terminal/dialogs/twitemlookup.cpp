// TwItemLookup, "Item Lookup". Terminal layer (dialogs).
#include "terminal/dialogs/twitemlookup.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/sale_services.h"

TwItemLookup* wItemLookup = nullptr;

TwItemLookup::TwItemLookup(QWidget* parent)
    : TLookupDialog({QStringLiteral("wItemLookup"), QStringLiteral("Item Lookup"), true}, parent)
{
    cxGrid1->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 170);
    cxGrid1->addColumn(QStringLiteral("DESC"), QStringLiteral("Description"), 300);
    cxGrid1->addColumn(QStringLiteral("ONHAND"), QStringLiteral("Onhand"), 90);
    cxGrid1->addColumn(QStringLiteral("PRICE_LVLS1"), QStringLiteral("Price"), 100);
    cxGrid1->addColumn(QStringLiteral("MANF_CODE"), QStringLiteral("Manuf. Code"), 160);
    OkButton->OnClick = [this] { dxButton1Click(); };
    CancelButton->OnClick = [this] { dxButton2Click(); };
    cxButton1->OnClick = [this] { cxButton1Click(); };
    cxGrid1->OnCellClick = [this](const QString&) { cxGrid1CellClick(); };
    cxGrid1->OnDblClick = [this] { cxGrid1DblClick(); };
}

TwItemLookup::~TwItemLookup()
{
    if (wItemLookup == this)
        wItemLookup = nullptr;
}

void TwItemLookup::dxButton1Click()
{
    CanClose = true;
    if (wwIncrementalSearch1->Text().isEmpty()) {
        CanClose = false;
        MessageOk(QStringLiteral("You have not selected an item.  Enter the code in the Search "
                                 "field, then click OK."),
                  QStringLiteral("TavroPOS "));
        return;
    }
    if (!locateSearchText()) {
        CanClose = false; // stays open, without a message
        return;
    }
    ChosenCode = table()->FieldByName(QStringLiteral("CODE")).AsString();
}

void TwItemLookup::dxButton2Click()
{
    CanClose = true;
}

void TwItemLookup::cxButton1Click()
{
    askSearchText(QStringLiteral("Enter search information"));
}

void TwItemLookup::cxGrid1CellClick()
{
    if (!currentSortIsNull())
        wwIncrementalSearch1->setText(currentSortText());
}

void TwItemLookup::cxGrid1DblClick()
{
    // The click put the row's value into the box; OK's checks run, but only the
    // OK button closes the dialog.
    dxButton1Click();
}

void TwItemLookup::FormClose(TCloseAction& Action)
{
    if (!CanClose)
        Action = caNone;
}
