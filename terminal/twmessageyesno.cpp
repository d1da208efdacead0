// TwMessageYesNo: the yes/no box and its answer keys. Terminal layer (shared
// dialogs).
#include "terminal/twmessageyesno.h"

#include "platform/vcl/button.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"

TwMessageYesNo* wMessageYesNo = nullptr;

namespace {

// A caption without "&" keeps the keys of the previous showing.
void takeKeys(const QString& caption, QChar& key, QChar& other)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size())
        return;
    key = caption[amp + 1];
    // Only a letter has a twin; a digit answers by itself, never as some other key.
    if (key.isLetter()) {
        const QChar twin = key.isLower() ? key.toUpper() : key.toLower();
        other = twin != key ? twin : QChar();
    } else {
        other = QChar();
    }
}

} // namespace

TwMessageYesNo::TwMessageYesNo(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wMessageYesNo"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(632, 188);
    setKeyPreview(true);

    Label1 = new TLabel(this, QStringLiteral("Label1"));
    Label1->setAutoSize(false);
    Label1->setWordWrap(true);
    Label1->setAlignment(taCenter);
    Label1->setBounds(16, 12, 600, 104);

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&YES"));
    bYes->setModalResult(mrYes);
    bYes->setBounds(132, 128, 176, 48);

    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&NO"));
    bNo->setModalResult(mrNo);
    bNo->setBounds(324, 128, 176, 48);
}

void TwMessageYesNo::FormActivate()
{
    takeKeys(bYes->Caption(), m_yesKey, m_yesKeyOther);
    takeKeys(bNo->Caption(), m_noKey, m_noKeyOther);
}

void TwMessageYesNo::FormKeyPress(QChar& Key)
{
    const auto matches
        = [&Key](QChar a, QChar b) { return !Key.isNull() && (Key == a || Key == b); };
    bool answered = false;
    if (matches(m_yesKey, m_yesKeyOther)) {
        setModalResult(mrYes);
        answered = true;
    }
    // Checked second, so No wins when both buttons share a letter.
    if (matches(m_noKey, m_noKeyOther)) {
        setModalResult(mrNo);
        answered = true;
    }
    // Swallowed, so the buttons' own accelerators do not answer a second time.
    if (answered)
        Key = QChar();
    else
        TForm::FormKeyPress(Key);
}
