// TAboutBox. Part of the page customizer (customizer/).
#include "customizer/About.h"

#include "platform/vcl/button.h"
#include "platform/vcl/hyperlink_label.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"

#include <QLabel>

#include <algorithm>

TAboutBox* AboutBox = nullptr;

namespace {

// The designed client area; the box only grows past it when its texts need more.
constexpr int kDesignedWidth = 298;
constexpr int kDesignedHeight = 218;
constexpr int kMargin = 8;

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setCaption(QStringLiteral("About"));
    setBorderStyle(bsDialog);
    // A fixed dialog border: a close box and no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setPosition(poScreenCenter);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setBevelOuter(bvLowered);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);

    // The font before the caption: a label fits itself to its caption.
    ProductName = new TLabel(Panel1, QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->setCaption(QStringLiteral("TavroPOS Panelwright"));
    Version = new TLabel(Panel1, QStringLiteral("Version"), QStringLiteral("Version 1.1"));
    Copyright = new TLabel(Panel1, QStringLiteral("Copyright"),
                           QStringLiteral("Copyright \u00A9 Tavro Retail Systems"));

    WebLink = new THyperLinkLabel(Panel1, QStringLiteral("WebLink"));
    WebLink->setHyperLink(QStringLiteral("https://www.tavropos.example/"));
    WebLink->setCaption(QStringLiteral("www.tavropos.example"));
    MailLink = new THyperLinkLabel(Panel1, QStringLiteral("MailLink"));
    MailLink->setHyperLink(QStringLiteral("mailto:support@tavropos.example"));
    MailLink->setCaption(QStringLiteral("support@tavropos.example"));

    OKButton = new TButton(this, QStringLiteral("OKButton"));
    OKButton->setCaption(QStringLiteral("OK"));
    OKButton->setModalResult(mrOk);
    OKButton->setDefault(true);

    layOut();
}

void TAboutBox::layOut()
{
    // The designed places, each text moved down below the one above it and
    // given its whole width, so a larger font never cuts or overlaps a line.
    const auto place = [](QLabel* label, int left, int top) {
        label->adjustSize();
        label->move(left, top);
        return label->geometry().bottom() + 1;
    };
    int bottom = place(ProductName, 88, 16);
    bottom = place(Version, 88, std::max(40, bottom + 6));
    bottom = std::max(bottom, ProgramIcon->geometry().bottom() + 1);
    bottom = place(Copyright, kMargin, std::max(80, bottom + 12));
    bottom = place(WebLink, kMargin, std::max(104, bottom + 6));
    bottom = place(MailLink, kMargin, std::max(128, bottom + 6));

    int right = 0;
    for (const QLabel* label :
         std::initializer_list<const QLabel*>{ProductName, Version, Copyright, WebLink, MailLink})
        right = std::max(right, label->geometry().right() + 1);
    const int panelWidth = std::max(kDesignedWidth - 2 * kMargin, right + kMargin);
    const int panelHeight = std::max(161, bottom + kMargin);
    Panel1->setBounds(kMargin, kMargin, panelWidth, panelHeight);

    // The designed 75 x 25 unless the caption needs more.
    const QFontMetrics metrics = OKButton->fontMetrics();
    const QSize button(std::max(75, metrics.horizontalAdvance(OKButton->Caption()) + 24),
                       std::max(25, metrics.height() + 8));
    const int width = panelWidth + 2 * kMargin;
    const int buttonTop = kMargin + panelHeight + 11;
    OKButton->setBounds((width - button.width()) / 2, buttonTop, button.width(), button.height());
    setFixedSize(width, std::max(kDesignedHeight, buttonTop + button.height() + 13));
}
