// TwFuncMenu, "Function Menu": the function codes of KRMNMENU with their names;
// the search box searches the code. The caller runs the code chosen through the
// function-code dispatcher. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

class TwFuncMenu : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TwFuncMenu(QWidget* parent = nullptr);
    ~TwFuncMenu() override;

    // The FUNC of the row current when OK was pressed (empty for an empty menu).
    QString ChosenFunction;

    void cxButton1Click();

protected:
    void FormCreate() override;
};

extern TwFuncMenu* wFuncMenu;
