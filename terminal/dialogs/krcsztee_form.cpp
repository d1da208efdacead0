// Tkrcsztee, the Z-out dialog. Terminal layer (dialogs).
#include "terminal/dialogs/krcsztee_form.h"

#include "platform/rtl/format.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dosmove.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale_services.h"

Tkrcsztee* krcsztee = nullptr;

namespace {

const std::array<const char*, Tkrcsztee::countEditCount> countCaptions{
    "Pennies:", "Nickeles:", "Dimes:", "Quarters:", "$1:", "$5:", "$10:", "$20:", "$50:", "Other:"};

} // namespace

Tkrcsztee::Tkrcsztee(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krcsztee"));
    setCaption(QStringLiteral("Current Sales Totals"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setKeyPreview(true);
    setFont(touchFont());
    setClientSize(900, 700);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBounds(0, 0, 900, 64);
    Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Station:"));
    Label2->setBounds(16, 18, 100, 30);
    eStat = new TButtonEdit(Panel1, QStringLiteral("eStat"));
    eStat->setCharCase(ecUpperCase);
    eStat->setButtonWidth(48);
    eStat->setBounds(120, 10, 220, 44);
    eStat->OnButtonClick = [this] { eStatButtonClick(); };

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setBounds(0, 64, 330, 636);
    std::array<TButtonEdit*, countEditCount> edits{};
    for (int i = 0; i < countEditCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* label = new TLabel(Panel2, QStringLiteral("Label") + QString::number(i + 3),
                                 QString::fromLatin1(countCaptions[size_t(i)]));
        label->setBounds(12, 14 + i * 54, 120, 30);
        CountLabels[size_t(i)] = label;
        auto* edit = new TButtonEdit(Panel2, QStringLiteral("cxButtonEdit") + n);
        edit->setCharCase(ecUpperCase);
        edit->setButtonWidth(44);
        edit->setBounds(136, 8 + i * 54, 182, 44);
        edit->setText(QStringLiteral("0"));
        edit->OnButtonClick = [this, edit] { countButtonClick(edit); };
        edit->OnChange = [this] { Recount(); };
        edits[size_t(i)] = edit;
    }
    cxButtonEdit1 = edits[0];
    cxButtonEdit2 = edits[1];
    cxButtonEdit3 = edits[2];
    cxButtonEdit4 = edits[3];
    cxButtonEdit5 = edits[4];
    cxButtonEdit6 = edits[5];
    cxButtonEdit7 = edits[6];
    cxButtonEdit8 = edits[7];
    cxButtonEdit9 = edits[8];
    cxButtonEdit10 = edits[9];
    lTotalLbl = new TLabel(Panel2, QStringLiteral("lTotalLbl"), QStringLiteral("Total:"));
    lTotalLbl->setBounds(12, 14 + countEditCount * 54, 120, 30);
    lTotal = new TLabel(Panel2, QStringLiteral("lTotal"));
    lTotal->setAutoSize(false);
    lTotal->setAlignment(taRightJustify);
    lTotal->setBounds(136, 14 + countEditCount * 54, 182, 30);

    RichEdit1 = new TRichEdit(this, QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setWordWrap(false);
    RichEdit1->setBounds(338, 72, 554, 548);

    Panel3 = new TPanel(this, QStringLiteral("Panel3"));
    Panel3->setBounds(330, 628, 570, 72);
    dxButton3 = new TButton(Panel3, QStringLiteral("dxButton3"), QStringLiteral("Z-Out"));
    dxButton3->setBounds(14, 12, 170, 48);
    dxButton3->OnClick = [this] { dxButton3Click(); };
    dxButton2 = new TButton(Panel3, QStringLiteral("dxButton2"), QStringLiteral("Print"));
    dxButton2->setBounds(200, 12, 170, 48);
    dxButton2->OnClick = [this] { dxButton2Click(); };
    dxButton1 = new TButton(Panel3, QStringLiteral("dxButton1"), QStringLiteral("Close"));
    dxButton1->setModalResult(mrCancel);
    dxButton1->setCancel(true);
    dxButton1->setBounds(386, 12, 170, 48);
    dxButton1->OnClick = [this] { dxButton1Click(); };

    QWidget* previous = eStat;
    for (TButtonEdit* edit : edits) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    setTabOrder(previous, dxButton3);
    setTabOrder(dxButton3, dxButton2);
    setTabOrder(dxButton2, dxButton1);

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
    Recount();
}

Tkrcsztee::~Tkrcsztee()
{
    if (krcsztee == this)
        krcsztee = nullptr;
}

std::array<TButtonEdit*, Tkrcsztee::countEditCount> Tkrcsztee::CountEdits() const
{
    return {cxButtonEdit1, cxButtonEdit2, cxButtonEdit3, cxButtonEdit4, cxButtonEdit5,
            cxButtonEdit6, cxButtonEdit7, cxButtonEdit8, cxButtonEdit9, cxButtonEdit10};
}

void Tkrcsztee::Recount()
{
    // Setting an empty edit to "0" changes it again; that change finds the count done.
    if (m_recounting || !cxButtonEdit10)
        return;
    m_recounting = true;
    std::array<QString, countEditCount> texts;
    const auto edits = CountEdits();
    for (int i = 0; i < countEditCount; ++i) {
        TButtonEdit* edit = edits[size_t(i)];
        if (edit->Text().isEmpty())
            edit->setText(QStringLiteral("0"));
        texts[size_t(i)] = edit->Text();
    }
    m_recounting = false;
    Count = tavro::terminal::countCash(texts);
    CountedTotal = Count.total();
    lTotal->setCaption(Format(QStringLiteral("%11.2f"), CountedTotal));
}

void Tkrcsztee::eStatButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the station code."), false, QString(), value);
    eStat->setText(value);
}

void Tkrcsztee::countButtonClick(TButtonEdit* edit)
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the cash amount."), true, QString(), value);
    if (!value.isEmpty())
        edit->setText(value);
}

void Tkrcsztee::dxButton1Click()
{
    // The Cancel result closes the dialog.
}

void Tkrcsztee::dxButton2Click()
{
    tavro::terminal::SaleCore& core = tavro::terminal::saleCore();
    for (int i = 0; i < core.settings().EndLines; ++i)
        RichEdit1->Lines()->Add(QString());
    core.screen().PrintLines(RichEdit1->Lines()->toStringList(), core.settings().PrinterName);
}

void Tkrcsztee::dxButton3Click()
{
    Recount();
    tavro::terminal::SaleCore& core = tavro::terminal::saleCore();
    const std::optional<QStringList> report = tavro::terminal::ZOut(core, eStat->Text(), Count);
    if (!report)
        return;
    for (const QString& line : *report)
        RichEdit1->Lines()->Add(line);
    core.screen().PrintLines(RichEdit1->Lines()->toStringList(), core.settings().PrinterName);
    MessageOk(QStringLiteral("The Z Out is complete."), QStringLiteral("TavroPOS Message"));
}
