// Twkrstlkup, "Student Lookup". Terminal layer (dialogs).
#include "terminal/dialogs/krstlkup_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/dialogs.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

// Lets the operator choose a student, leaving the result in ChosenCode. OK copies the code of the
// current row, while the other button asks first and then stores "NONE". The search, grid and
// button layout come from TLookupDialog.
Twkrstlkup* wkrstlkup = nullptr;

Twkrstlkup::Twkrstlkup(QWidget* parent)
    : TLookupDialog({QStringLiteral("wkrstlkup"), QStringLiteral("Student Lookup"), false,
                     QStringLiteral("dxButton3"), QStringLiteral("&OK"),
                     QStringLiteral("dxButton4"), QStringLiteral("NONE")},
                    parent)
{
    dxButton3 = OkButton;
    dxButton4 = CancelButton;
    // NONE closes only after its question.
    dxButton4->setModalResult(mrNone);
    dxButton3->OnClick = [this] { dxButton3Click(); };
    dxButton4->OnClick = [this] { dxButton4Click(); };
}

Twkrstlkup::~Twkrstlkup()
{
    if (wkrstlkup == this)
        wkrstlkup = nullptr;
}

void Twkrstlkup::FormCreate()
{
    DoubleBuffered = true;
    // The main form gets the same flag, if it exists.
    if (Form1)
        Form1->DoubleBuffered = true;
    if (dm)
        bindSource(dm->dsKRSTMAIN);
}

void Twkrstlkup::FormShow()
{
    // The student file has no order of its own; the search box needs one.
    TtbTable* students = table();
    // An order already set is kept, so only a table without one is sorted by CODE.
    if (students && students->currentIndexFields().isEmpty())
        students->setIndexFieldNames(QStringLiteral("CODE"));
}

void Twkrstlkup::dxButton3Click()
{
    TtbTable* students = table();
    // With a closed or empty table OK leaves the code empty, which differs from "NONE".
    ChosenCode = students && !students->IsEmpty()
                     ? students->FieldByName(QStringLiteral("CODE")).AsString()
                     : QString();
}

void Twkrstlkup::dxButton4Click()
{
    // Any answer but Yes leaves the dialog open with ChosenCode unchanged.
    if (MessageDlg(QStringLiteral("Are you sure that you want to select NONE as the student?"),
                   mtConfirmation, mbYesNo)
        != mrYes)
        return;
    ChosenCode = QStringLiteral("NONE");
    setModalResult(mrCancel);
}
