// TForm1::AddItem over the core (terminal/sale/sale_item.h): the sale screen
// shows where the next entry goes. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/sale_item.h"

void TForm1::AddItem(const QString& Code, const QString& Quantity, const QString& PriceText,
                     const QString& UsePrice, const QString& PrintLine, double ParentRef)
{
    const tavro::terminal::ItemOutcome outcome = tavro::terminal::AddItem(
        Core(), Code, Quantity, PriceText, UsePrice, PrintLine, ParentRef);
    if (!outcome.quantityText.isEmpty() && eQuan->Text() != outcome.quantityText)
        eQuan->setText(outcome.quantityText);
    if (outcome.added)
        RichEdit1->ScrollToEnd();
    switch (outcome.focus) {
    case tavro::terminal::ItemFocus::ItemBox:
        eMain->SetFocus();
        break;
    case tavro::terminal::ItemFocus::OperatorBox:
        eOper->SetFocus();
        break;
    case tavro::terminal::ItemFocus::StationBox:
        eStat->SetFocus();
        break;
    }
}
