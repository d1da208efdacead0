// Twkrarlurp, "Customer Purchases". Terminal layer (dialogs).
#include "terminal/dialogs/krarlurp_form.h"

#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/fonts.h"

// Lays out a grid of twelve purchase columns above a single OK button. The constructor defines the
// columns but attaches no data source, so the grid has nothing to show until the caller binds one
// whose fields carry the names listed here.
Twkrarlurp* wkrarlurp = nullptr;

Twkrarlurp::Twkrarlurp(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wkrarlurp"));
    setCaption(QStringLiteral("Customer Purchases"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(980, 600);

    cxGrid1 = new TDBGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setFont(vclFont(QStringLiteral("Arial"), 16));
    cxGrid1->setBounds(12, 12, 956, 508);
    // Each entry holds the dataset field, the heading and the width. The widths add up to 1180
    // against the grid's own 956, so the columns do not all fit at once.
    const struct
    {
        const char* field;
        const char* caption;
        int width;
    } columns[]
        = {{"CODE", "Item Code", 130}, {"DESC", "Description", 220}, {"IO", "I/O", 40},
           {"INV_NUM", "Inv#", 80},    {"PRICE", "Price", 80},       {"COST", "Cost", 80},
           {"QUAN", "Quantity", 80},   {"SERLNUM", "SERLNUM", 110},  {"MSERIAL", "MSERIAL", 110},
           {"DATE", "Date", 100},      {"TO_PC", "To PC", 70},       {"FROM_PC", "From PC", 80}};
    for (const auto& column : columns)
        cxGrid1->addColumn(QString::fromLatin1(column.field), QString::fromLatin1(column.caption),
                           column.width);

    bf1 = new TButton(this, QStringLiteral("bf1"), QStringLiteral("OK"));
    bf1->setDefault(true);
    bf1->setModalResult(mrOk);
    bf1->setBounds(818, 532, 150, 56);
}

Twkrarlurp::~Twkrarlurp()
{
    // Only the instance the global names resets it, so the pointer never outlives its form.
    if (wkrarlurp == this)
        wkrarlurp = nullptr;
}
