// Tkrcsford, "Find Order". Terminal layer (dialogs).
#include "terminal/dialogs/krcsford_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

Tkrcsford* krcsford = nullptr;

namespace {

void reopenAs(TtbTable& table, const QString& fileName)
{
    table.Close();
    table.setTableName(fileName);
    table.Open();
}

} // namespace

Tkrcsford::Tkrcsford(QWidget* parent)
    : TLookupDialog({QStringLiteral("krcsford"), QStringLiteral("Find Order"), true}, parent)
{
    cxGrid1->addColumn(QStringLiteral("HD_TRAN"), QStringLiteral("Tran#"), 110);
    cxGrid1->addColumn(QStringLiteral("HD_DATE"), QStringLiteral("Date"), 130);
    cxGrid1->addColumn(QStringLiteral("HD_STIME"), QStringLiteral("Time"), 120);
    cxGrid1->addColumn(QStringLiteral("HD_CODE"), QStringLiteral("Code"), 140);
    cxGrid1->addColumn(QStringLiteral("HD_BNAME"), QStringLiteral("Name"), 260);
    dxButton3 = new TButton(this, QStringLiteral("dxButton3"), QStringLiteral("&History"));
    dxButton3->setAutoDefault(false);
    addBottomButton(dxButton3);
    OkButton->OnClick = [this] { dxButton1Click(); };
    CancelButton->OnClick = [this] { dxButton2Click(); };
    dxButton3->OnClick = [this] { dxButton3Click(); };
    cxButton1->OnClick = [this] { cxButton1Click(); };
    cxGrid1->OnCellClick = [this](const QString&) { cxGrid1Click(); };
}

Tkrcsford::~Tkrcsford()
{
    if (krcsford == this)
        krcsford = nullptr;
}

void Tkrcsford::dxButton1Click()
{
    CanClose = true;
    if (wwIncrementalSearch1->Text().isEmpty()) {
        CanClose = false;
        MessageOk(QStringLiteral("You have not selected a transaction. Select a transaction then "
                                 "click OK."),
                  QStringLiteral("TavroPOS "));
        return;
    }
    if (!locateSearchText()) {
        CanClose = false;
        return;
    }
    ChosenTran = table()->FieldByName(QStringLiteral("HD_TRAN")).AsFloat();
}

void Tkrcsford::dxButton2Click()
{
    CanClose = true;
}

void Tkrcsford::cxButton1Click()
{
    askSearchText(QStringLiteral("Enter the search information"));
}

void Tkrcsford::cxGrid1Click()
{
    wwIncrementalSearch1->setText(currentSortText());
}

void Tkrcsford::switchSaleTables(bool history)
{
    if (!dm)
        return;
    reopenAs(*dm->tbkrcshead,
             history ? QStringLiteral("KRCSHHST.B") : QStringLiteral("KRCSHEAD.B"));
    reopenAs(*dm->tbkrcsbody,
             history ? QStringLiteral("KRCSBHST.B") : QStringLiteral("KRCSBODY.B"));
}

void Tkrcsford::showHistoryCaption()
{
    dxButton3->setCaption(ShowHistory ? QStringLiteral("C&urrent") : QStringLiteral("&History"));
}

void Tkrcsford::dxButton3Click()
{
    ShowHistory = !ShowHistory;
    switchSaleTables(ShowHistory);
    showHistoryCaption();
}

void Tkrcsford::FormClose(TCloseAction& Action)
{
    if (!CanClose)
        Action = caNone;
}
