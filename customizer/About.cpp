// TAboutBox. Part of the page customizer (customizer/).
#include "customizer/About.h"

#include "platform/vcl/button.h"
#include "platform/vcl/hyperlink_label.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"

#include <QLabel>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setCaption(QStringLiteral("About"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFixedSize(298, 218);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBevelOuter(bvLowered);
    Panel1->setBounds(8, 8, 282, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);

    ProductName = new TLabel(Panel1, QStringLiteral("ProductName"), QStringLiteral("TavroPOS Panelwright"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->move(88, 16);
    Version = new TLabel(Panel1, QStringLiteral("Version"), QStringLiteral("Version 1.1"));
    Version->move(88, 40);
    Copyright = new TLabel(Panel1, QStringLiteral("Copyright"),
                           QStringLiteral("Copyright \u00A9 Tavro Retail Systems"));
    Copyright->move(8, 80);

    WebLink = new THyperLinkLabel(Panel1, QStringLiteral("WebLink"));
    WebLink->setHyperLink(QStringLiteral("https://www.tavropos.example/"));
    WebLink->setCaption(QStringLiteral("www.tavropos.example"));
    WebLink->move(8, 104);
    MailLink = new THyperLinkLabel(Panel1, QStringLiteral("MailLink"));
    MailLink->setHyperLink(QStringLiteral("mailto:support@tavropos.example"));
    MailLink->setCaption(QStringLiteral("support@tavropos.example"));
    MailLink->move(8, 128);

    OKButton = new TButton(this, QStringLiteral("OKButton"));
    OKButton->setCaption(QStringLiteral("OK"));
    OKButton->setModalResult(mrOk);
    OKButton->setDefault(true);
    OKButton->setBounds(111, 180, 75, 25);
}
