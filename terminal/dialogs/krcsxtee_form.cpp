// Tkrcsxtee, the X report dialog. Terminal layer (dialogs).
#include "terminal/dialogs/krcsxtee_form.h"

#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/x_totals.h"
#include "terminal/sale_services.h"

Tkrcsxtee* krcsxtee = nullptr;

Tkrcsxtee::Tkrcsxtee(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krcsxtee"));
    setCaption(QStringLiteral("Current Sales Totals"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(560, 680);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBounds(0, 0, 560, 64);
    Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Station:"));
    Label2->setBounds(16, 18, 100, 30);
    eStat = new TButtonEdit(Panel1, QStringLiteral("eStat"));
    eStat->setCharCase(ecUpperCase);
    eStat->setButtonWidth(48);
    eStat->setBounds(120, 10, 260, 44);
    eStat->OnButtonClick = [this] { eStatButtonClick(); };
    // Enter in the station box shows its report, as OK does.
    eStat->OnKeyDown = [this](int& key, TShiftState) {
        if (key != VK_RETURN)
            return;
        key = 0;
        bf1Click();
    };
    bf1 = new TButton(Panel1, QStringLiteral("bf1"), QStringLiteral("OK"));
    bf1->setDefault(true);
    bf1->setBounds(400, 8, 140, 48);
    bf1->OnClick = [this] { bf1Click(); };

    RichEdit1 = new TRichEdit(this, QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setWordWrap(false);
    RichEdit1->setBounds(8, 72, 544, 532);

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setBounds(0, 612, 560, 68);
    dxButton2 = new TButton(Panel2, QStringLiteral("dxButton2"), QStringLiteral("Print"));
    dxButton2->setBounds(110, 10, 160, 48);
    dxButton2->OnClick = [this] { dxButton2Click(); };
    dxButton1 = new TButton(Panel2, QStringLiteral("dxButton1"), QStringLiteral("Close"));
    dxButton1->setModalResult(mrCancel);
    dxButton1->setCancel(true);
    dxButton1->setBounds(290, 10, 160, 48);
    dxButton1->OnClick = [this] { dxButton1Click(); };

    setTabOrder(eStat, bf1);
    setTabOrder(bf1, dxButton2);
    setTabOrder(dxButton2, dxButton1);
}

Tkrcsxtee::~Tkrcsxtee()
{
    if (krcsxtee == this)
        krcsxtee = nullptr;
}

void Tkrcsxtee::eStatButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the station code."), false, QString(), value);
    eStat->setText(value);
}

void Tkrcsxtee::bf1Click()
{
    RichEdit1->Clear();
    const QStringList lines
        = tavro::terminal::XTotalsReport(tavro::terminal::saleCore(), eStat->Text());
    for (const QString& line : lines)
        RichEdit1->Lines()->Add(line);
}

void Tkrcsxtee::dxButton1Click()
{
    // The Cancel result closes the dialog.
}

void Tkrcsxtee::dxButton2Click()
{
    tavro::terminal::SaleCore& core = tavro::terminal::saleCore();
    core.screen().PrintLines(RichEdit1->Lines()->toStringList(), core.settings().PrinterName);
}
