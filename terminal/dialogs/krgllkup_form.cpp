// Tkrgllkup, the general-ledger account lookup. Terminal layer (dialogs).
#include "terminal/dialogs/krgllkup_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/tillbrookdm.h"

Tkrgllkup* krgllkup = nullptr;

Tkrgllkup::Tkrgllkup(QWidget* parent)
    : TLookupDialog({QStringLiteral("krgllkup"), QStringLiteral("General Ledger Account Lookup"),
                     true, QStringLiteral("bOK"), QStringLiteral("&OK"), QStringLiteral("bCancel"),
                     QStringLiteral("&Cancel")},
                    parent)
{
    cxGrid1->addColumn(QStringLiteral("ACCT_NUM"), QStringLiteral("Account#"), 150);
    cxGrid1->addColumn(QStringLiteral("ACCT_DEPT"), QStringLiteral("Dept"), 100);
    cxGrid1->addColumn(QStringLiteral("ACCT_DESC"), QStringLiteral("Description"), 420);
    cxGrid1->addColumn(QStringLiteral("ACCT_TYPE"), QStringLiteral("Type"), 90);
    wwIncrementalSearch1->setCharCase(ecUpperCase);
    // The lookup has no keypad of its own.
    cxButton1->hide();
}

Tkrgllkup::~Tkrgllkup()
{
    if (krgllkup == this)
        krgllkup = nullptr;
}

void Tkrgllkup::FormCreate()
{
    if (!dm)
        return;
    // Sorted by description; the Sort By chooser switches the order.
    dm->tbKRGLACCT->setIndexFieldNames(QStringLiteral("ACCT_DESC"));
    bindSource(dm->dsKRGLACCT);
}
