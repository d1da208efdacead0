// TwDeleteLine: the delete-line list. Terminal layer (shared dialogs).
#include "terminal/twdeleteline.h"

#include "platform/vcl/button.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/panel.h"

TwDeleteLine* wDeleteLine = nullptr;

TwDeleteLine::TwDeleteLine(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wDeleteLine"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setCaption(QStringLiteral("Delete Line"));
    setClientSize(800, 600);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBevelOuter(bvNone);
    Panel1->setHeight(76);
    Panel1->setAlign(alBottom);

    ListView1 = new TListView(this, QStringLiteral("ListView1"));
    ListView1->setRowSelect(true);
    ListView1->addColumn(QStringLiteral("Code"), 150);
    ListView1->addColumn(QStringLiteral("Description"), 200);
    ListView1->addColumn(QStringLiteral("Quantity"), 100);
    ListView1->addColumn(QStringLiteral("Total"), 100);
    ListView1->addColumn(QStringLiteral("Type"), 100);
    ListView1->setAlign(alClient);

    bYes = new TButton(Panel1, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setDefault(true);
    bYes->setBounds(224, 12, 160, 52);

    bNo = new TButton(Panel1, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(416, 12, 160, 52);
}
