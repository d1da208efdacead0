// TwAbout: the about box. Terminal layer (shared dialogs).
#include "terminal/twabout.h"

#include "platform/vcl/button.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"

TwAbout* wAbout = nullptr;

TwAbout::TwAbout(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wAbout"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setCaption(QStringLiteral("Tillbrook for TavroPOS"));
    setClientSize(418, 470);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Version: 3.5.3"));
    Label1->setAutoSize(false);
    Label1->setBounds(16, 14, 386, 28);
    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Data Path:"));
    Label2->setAutoSize(false);
    Label2->setBounds(16, 50, 386, 28);
    lDataPath = new TLabel(this, QStringLiteral("lDataPath"));
    lDataPath->setAutoSize(false);
    lDataPath->setWordWrap(true);
    lDataPath->setBounds(16, 80, 386, 52);

    Memo1 = new TMemo(this, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setWordWrap(false);
    Memo1->setScrollBars(ssBoth);
    Memo1->setBounds(16, 140, 386, 252);
    // Read-only looking: the memo takes the form's colour, not the window white.
    Memo1->viewport()->setAutoFillBackground(true);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    Memo1->setPalette(p);

    bOK = new TButton(this, QStringLiteral("bOK"), QStringLiteral("OK"));
    bOK->setModalResult(mrOk);
    bOK->setDefault(true);
    bOK->setBounds(149, 406, 120, 48);
}
