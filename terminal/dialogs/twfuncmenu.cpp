// TwFuncMenu, "Function Menu". Terminal layer (dialogs).
#include "terminal/dialogs/twfuncmenu.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "terminal/tillbrookdm.h"

TwFuncMenu* wFuncMenu = nullptr;

TwFuncMenu::TwFuncMenu(QWidget* parent)
    : TLookupDialog({QStringLiteral("wFuncMenu"), QStringLiteral("Function Menu"), false}, parent)
{
    cxGrid1->addColumn(QStringLiteral("FUNC"), QStringLiteral("Function"), 140);
    cxGrid1->addColumn(QStringLiteral("NAME"), QStringLiteral("Function Name"), 400);
    cxButton1->OnClick = [this] { cxButton1Click(); };
    OkButton->OnClick = [this] {
        TtbTable* menu = table();
        ChosenFunction = menu && !menu->IsEmpty()
                             ? menu->FieldByName(QStringLiteral("FUNC")).AsString()
                             : QString();
    };
}

TwFuncMenu::~TwFuncMenu()
{
    if (wFuncMenu == this)
        wFuncMenu = nullptr;
}

void TwFuncMenu::FormCreate()
{
    if (dm)
        bindSource(dm->dsKRMNMENU);
}

void TwFuncMenu::cxButton1Click()
{
    askSearchText(QStringLiteral("Enter search information"));
}
