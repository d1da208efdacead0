// TwMessageOk: the OK box of the terminal. Terminal layer (shared dialogs).
#include "terminal/twmessageok.h"

#include "platform/vcl/button.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"

TwMessageOk* wMessageOk = nullptr;

TwMessageOk::TwMessageOk(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wMessageOk"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(632, 188);

    Label1 = new TLabel(this, QStringLiteral("Label1"));
    Label1->setAutoSize(false);
    Label1->setWordWrap(true);
    Label1->setAlignment(taCenter);
    Label1->setBounds(16, 12, 600, 104);

    dxButton11 = new TButton(this, QStringLiteral("dxButton11"), QStringLiteral("&OK"));
    dxButton11->setModalResult(mrOk);
    dxButton11->setDefault(true);
    dxButton11->setBounds(241, 128, 150, 48);
    // Modal, the OK result closes the box; Close there would turn it into Cancel.
    dxButton11->OnClick = [this] {
        if (!Modal())
            Close();
    };
}
