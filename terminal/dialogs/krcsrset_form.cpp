// TwKRCSRSET, "Reset Stations": the form's components and its lifetime; the
// driver and report live beside it. Terminal layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/vcl/button.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dosmove.h"

TwKRCSRSET* wKRCSRSET = nullptr;

TwKRCSRSET::TwKRCSRSET()
{
    setObjectName(QStringLiteral("wKRCSRSET"));
    setCaption(QStringLiteral("Reset Stations"));
    setPosition(poScreenCenter);
    setKeyPreview(true);
    setClientSize(420, 260);

    cbDetail = new TCheckBox(this, QStringLiteral("cbDetail"), QStringLiteral("Sales Detail"));
    cbDetail->setChecked(true);
    cbDetail->setGeometry(16, 16, 200, 24);
    cbSlsp = new TCheckBox(this, QStringLiteral("cbSlsp"), QStringLiteral("Salesperson Detail"));
    cbSlsp->setChecked(true);
    cbSlsp->setGeometry(16, 44, 200, 24);
    cbCat = new TCheckBox(this, QStringLiteral("cbCat"), QStringLiteral("Category/Class Summary"));
    cbCat->setChecked(true);
    cbCat->setGeometry(16, 72, 220, 24);
    cbWide = new TCheckBox(this, QStringLiteral("cbWide"), QStringLiteral("Wide"));
    cbWide->setChecked(true);
    cbWide->setGeometry(16, 100, 200, 24);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Posting Date:"));
    Label1->setGeometry(240, 16, 160, 20);
    eDate = new TDateEdit(this, QStringLiteral("eDate"));
    eDate->setGeometry(240, 40, 160, 24);

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&Reset"));
    bYes->setGeometry(80, 150, 110, 36);
    bYes->OnClick = [this] { RunReset(); };
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&Cancel"));
    bNo->setCancel(true);
    bNo->setModalResult(mrCancel);
    bNo->setGeometry(230, 150, 110, 36);

    lStatus = new TLabel(this, QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    lStatus->setGeometry(8, 210, 404, 40);

    Report = new TRichEdit(this, QStringLiteral("Report"));
    Report->hide();

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
}

TwKRCSRSET::~TwKRCSRSET() = default;

void TwKRCSRSET::FormCreate()
{
    ResetLog = std::make_unique<TStringList>();
    for (TValList* list : {&TenderTotals, &TaxTotals, &GLTotals, &DepartmentTotals,
                           &CategoryTotals, &ClassTotals, &SalespersonTotals})
        list->clear();
}
