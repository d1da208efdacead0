// TwComments: the comments keyboard. Terminal layer (shared dialogs).
#include "terminal/twcomments.h"

#include "platform/vcl/button.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "terminal/twtouchpad.h"

#include <QTextCursor>

TwComments* wComments = nullptr;

TwComments::TwComments(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wComments"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setCaption(QStringLiteral("Enter Comments"));
    setClientSize(800, 600);

    Label1 = new TLabel(this, QStringLiteral("Label1"));
    Label1->setAutoSize(false);
    Label1->setBounds(10, 8, 780, 28);

    Memo1 = new TMemo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(10, 40, 780, 140);
    Memo1->setScrollBars(ssVertical);

    auto* keyboard = new QWidget(this);
    keyboard->setGeometry(0, 188, 800, 412);
    const auto keys = tavro::terminal::buildTouchKeyboard(
        keyboard, 8, 70, false, [this](const QString& text) { appendText(text); });
    QObject::connect(keys.backspace, &QAbstractButton::pressed, this,
                     [this] { tavro::vcl::guarded([this] { backspaceClick(); }); });
    QObject::connect(keys.clear, &QAbstractButton::pressed, this,
                     [this] { tavro::vcl::guarded([this] { clearClick(); }); });
}

void TwComments::appendText(const QString& text)
{
    Memo1->setText(Memo1->Text() + text);
    Memo1->setSelStart(Memo1->Text().size());
    Memo1->SetFocus();
}

void TwComments::backspaceClick()
{
    const QString text = Memo1->Text();
    Memo1->setText(text.chopped(text.isEmpty() ? 0 : 1));
    Memo1->setSelStart(Memo1->Text().size());
    Memo1->SetFocus();
}

void TwComments::clearClick()
{
    Memo1->Clear();
    Memo1->SetFocus();
}
