// TwManual: the manual card-entry wizard. Terminal layer (dialogs).
#include "terminal/dialogs/manualcard.h"

#include "platform/rtl/clock.h"
#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fc_button_group.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/label.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/panel.h"
#include "terminal/sale_services.h"

TwManual* wManual = nullptr;

namespace {

constexpr int formWidth = 520;
constexpr int pageHeight = 470;
constexpr int keyWidth = 110;
constexpr int keyHeight = 70;

} // namespace

TwManual::TwManual(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wManual"));
    setCaption(QStringLiteral("Manual Credit Card"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(formWidth, 70 + pageHeight);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBounds(0, 0, formWidth, 66);
    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Credit Card:"));
    Label1->setBounds(10, 20, 110, 26);
    eValue = new TEdit(Panel1, QStringLiteral("eValue"));
    eValue->setBounds(124, 12, 270, 42);
    eValue->OnEnter = [this] { eValueEnter(); };
    dxButton28 = new TButton(Panel1, QStringLiteral("dxButton28"), QStringLiteral("Clear"));
    dxButton28->setTabStop(false);
    dxButton28->setBounds(404, 12, 104, 42);
    dxButton28->OnClick = [this] { dxButton28Click(); };

    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->setBounds(0, 70, formWidth, pageHeight);
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"),
                              QStringLiteral("Enter Credit Card"));
    TabSheet2
        = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Select Month"));
    TabSheet3
        = new TTabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Select Year"));

    Label4 = new TLabel(TabSheet1, QStringLiteral("Label4"),
                        QStringLiteral("Enter the Credit Card Number - Then Click Next"));
    Label4->setBounds(12, 8, 490, 26);
    // 7 8 9 / 4 5 6 / 1 2 3 / 0, named as the keypad has always been named.
    const struct
    {
        int digit;
        const char* name;
    } keys[] = {{7, "dxButton16"}, {8, "dxButton17"}, {9, "dxButton18"}, {4, "dxButton20"},
                {5, "dxButton21"}, {6, "dxButton19"}, {1, "dxButton23"}, {2, "dxButton24"},
                {3, "dxButton22"}, {0, "dxButton26"}};
    for (int i = 0; i < 10; ++i) {
        auto* key = new TButton(TabSheet1, QString::fromLatin1(keys[i].name),
                                QString::number(keys[i].digit));
        key->setTabStop(false);
        key->setBounds(20 + (i % 3) * (keyWidth + 8), 44 + (i / 3) * (keyHeight + 8), keyWidth,
                       keyHeight);
        const QString digit = QString::number(keys[i].digit);
        // On the press, not the click, as touch keys do.
        connect(key, &QAbstractButton::pressed, key, [this, digit] {
            tavro::vcl::guarded([&] { eValue->setText(eValue->Text() + digit); });
        });
        m_digits[keys[i].digit] = key;
    }
    dxButton29 = new TButton(TabSheet1, QStringLiteral("dxButton29"), QStringLiteral("Next"));
    dxButton29->setBounds(390, 44 + 3 * (keyHeight + 8), 110, keyHeight);
    dxButton29->OnClick = [this] { dxButton29Click(); };

    Label2 = new TLabel(TabSheet2, QStringLiteral("Label2"),
                        QStringLiteral("Select the Expiration Month"));
    Label2->setBounds(12, 8, 490, 26);
    fcButtonGroup1 = new TfcButtonGroup(TabSheet2, QStringLiteral("fcButtonGroup1"));
    fcButtonGroup1->setColumns(3);
    fcButtonGroup1->setBounds(12, 40, 366, 370);
    for (int m = 1; m <= 12; ++m)
        fcButtonGroup1->AddButton(QStringLiteral("fcMonth%1").arg(m),
                                  QString::number(m).rightJustified(2, QLatin1Char('0')));
    fcButtonGroup1->OnClick = [this] { fcButtonGroup1Click(); };

    Label3 = new TLabel(TabSheet3, QStringLiteral("Label3"), QStringLiteral("Select the Year"));
    Label3->setBounds(12, 8, 490, 26);
    fcButtonGroup2 = new TfcButtonGroup(TabSheet3, QStringLiteral("fcButtonGroup2"));
    fcButtonGroup2->setColumns(2);
    fcButtonGroup2->setBounds(12, 40, 366, 370);
    for (int y = 0; y < yearCount; ++y)
        fcButtonGroup2->AddButton(QStringLiteral("fcYear%1").arg(y + 1), QString());
    fcButtonGroup2->OnClick = [this] { fcButtonGroup2Click(); };

    // Cancel stands over the pages, so it is offered on all three.
    bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("Cancel"));
    bCancel->setModalResult(mrCancel);
    bCancel->setCancel(true);
    bCancel->setBounds(390, 70 + 44 + 4 * (keyHeight + 8), 110, keyHeight);
    bCancel->OnClick = [this] { bCancelClick(); };
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { tavro::vcl::guarded([this] { pageChanged(); }); });
}

TwManual::~TwManual()
{
    if (wManual == this)
        wManual = nullptr;
}

void TwManual::FormCreate()
{
    PageControl1->setTabsVisible(false);
    Prepare();
}

void TwManual::Prepare()
{
    eValue->Clear();
    fcButtonGroup1->setSelected(nullptr);
    fcButtonGroup2->setSelected(nullptr);
    const int year = Date().year();
    for (int y = 0; y < yearCount; ++y)
        fcButtonGroup2->Buttons(y)->setCaption(QString::number(year + y));
    Cancelled = false;
    PageControl1->setActivePageIndex(0);
}

TButton* TwManual::DigitButton(int digit) const
{
    return digit >= 0 && digit <= 9 ? m_digits[digit] : nullptr;
}

void TwManual::dxButton28Click()
{
    eValue->Clear();
}

void TwManual::dxButton29Click()
{
    PageControl1->setActivePageIndex(1);
}

void TwManual::fcButtonGroup1Click()
{
    PageControl1->setActivePageIndex(2);
}

void TwManual::fcButtonGroup2Click()
{
    // A year button closes the wizard with OK, as its modal result.
    setModalResult(mrOk);
}

void TwManual::bCancelClick()
{
    Cancelled = true;
}

void TwManual::eValueEnter()
{
    PageControl1->setActivePageIndex(0);
}

void TwManual::pageChanged()
{
    // Cancel is offered on every page: it stays above the page now shown.
    bCancel->raise();
}

void TwManual::FormClose(TCloseAction& Action)
{
    if (Cancelled)
        return;
    bool refused = false;
    if (!fcButtonGroup1->Selected()) {
        MessageOk(QStringLiteral("You must select a month"), QStringLiteral("Select a Month"));
        refused = true;
    }
    if (!fcButtonGroup2->Selected()) {
        MessageOk(QStringLiteral("You must select a year."), QStringLiteral("Select a Year"));
        refused = true;
    }
    if (refused)
        Action = caNone;
}
