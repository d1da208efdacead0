// TwTouchpad: the on-screen keypad and the shared full-keyboard layout.
// Terminal layer (shared dialogs).
#include "terminal/twtouchpad.h"

#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/screen.h"
#include "terminal/sale_services.h"

#include <tuple>

TwTouchpad* wTouchpad = nullptr;

namespace tavro::terminal {

namespace {

constexpr int keyLeft = 8;
constexpr int keyWidth = 60;
constexpr int keyStep = 66;
constexpr int rowGap = 10;
constexpr int commandLeft = 672;
constexpr int commandWidth = 118;

QString keyName(QChar c)
{
    if (c == QLatin1Char('.'))
        return QStringLiteral("bKeyDot");
    if (c == QLatin1Char('-'))
        return QStringLiteral("bKeyMinus");
    return QStringLiteral("bKey") + c;
}

// Acts when the key goes down, as a touch screen should, not on release.
void onPress(TButton* button, const std::function<void()>& action)
{
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [action] { tavro::vcl::guarded(action); });
}

} // namespace

TouchKeyboardKeys buildTouchKeyboard(QWidget* parent, int top, int keyHeight, bool punctuation,
                                     const std::function<void(const QString&)>& onCharacter)
{
    const QString rows[] = {
        QStringLiteral("1234567890"),
        QStringLiteral("QWERTYUIOP"),
        QStringLiteral("ASDFGHJKL"),
        punctuation ? QStringLiteral("ZXCVBNM.-") : QStringLiteral("ZXCVBNM"),
    };
    const int rowStep = keyHeight + rowGap;
    for (int r = 0; r < 4; ++r) {
        // The lower letter rows are staggered as on a typewriter.
        const int left = keyLeft + (r >= 2 ? (r - 1) * keyStep / 2 : 0);
        for (qsizetype i = 0; i < rows[r].size(); ++i) {
            const QChar c = rows[r][i];
            auto* key = new TButton(parent, keyName(c), QString(c));
            key->setTabStop(false);
            key->setBounds(left + int(i) * keyStep, top + r * rowStep, keyWidth, keyHeight);
            onPress(key, [onCharacter, c] { onCharacter(QString(c)); });
        }
    }

    TouchKeyboardKeys keys;
    keys.space = new TButton(parent, QStringLiteral("bSpace"), QString());
    keys.space->setTabStop(false);
    keys.space->setBounds(keyLeft + 2 * keyStep, top + 4 * rowStep, 6 * keyStep - 6, keyHeight);
    onPress(keys.space, [onCharacter] { onCharacter(QStringLiteral(" ")); });

    const auto command = [&](const QString& name, const QString& caption, int row, int rows) {
        auto* b = new TButton(parent, name, caption);
        b->setTabStop(false);
        b->setBounds(commandLeft, top + row * rowStep, commandWidth,
                     rows * keyHeight + (rows - 1) * rowGap);
        return b;
    };
    keys.backspace = command(QStringLiteral("bBackspace"), QStringLiteral("Backspace"), 0, 1);
    keys.clear = command(QStringLiteral("bClear"), QStringLiteral("Clear"), 1, 1);
    keys.cancel = command(QStringLiteral("bCancel"), QStringLiteral("Cancel"), 2, 1);
    keys.cancel->setModalResult(mrCancel);
    keys.cancel->setCancel(true);
    keys.enter = command(QStringLiteral("bEnter"), QStringLiteral("ENTER"), 3, 2);
    keys.enter->setModalResult(mrOk);
    return keys;
}

} // namespace tavro::terminal

namespace {

constexpr int entryHeight = 48;
constexpr int pageTop = 66;

} // namespace

TwTouchpad::TwTouchpad(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wTouchpad"));
    setBorderStyle(bsDialog);
    setFont(touchFont());
    setCaption(QStringLiteral("Enter Value"));
    setKeyPreview(true);
    // Qt paints every widget double-buffered already.

    eValue = new TEdit(this, QStringLiteral("eValue"));
    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    TabSheet1
        = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Keyboard"));
    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Numbers"));
    PageControl1->setTabsVisible(false);

    const auto keys = tavro::terminal::buildTouchKeyboard(
        TabSheet1, 8, 90, true, [this](const QString& text) { appendText(text); });
    QObject::connect(keys.backspace, &QAbstractButton::pressed, this,
                     [this] { tavro::vcl::guarded([this] { backspaceClick(); }); });
    QObject::connect(keys.clear, &QAbstractButton::pressed, this,
                     [this] { tavro::vcl::guarded([this] { clearClick(); }); });
    keys.cancel->OnClick = [this] { cancelClick(); };
    keys.enter->OnClick = [this] { okClick(); };

    buildNumberPad();
    PageControl1->setActivePageIndex(NumberPage);
    FitToPage();
}

void TwTouchpad::buildNumberPad()
{
    // Three digit columns and a wider command column, inside the 430-pixel page.
    constexpr int left = 8;
    constexpr int digitWidth = 90;
    constexpr int digitStep = 96;
    constexpr int commandLeftX = left + 3 * digitStep;
    constexpr int commandW = 122;
    constexpr int keyH = 96;
    constexpr int rowStep = 106;
    const auto at = [&](TButton* b, int column, int row) {
        if (column < 3)
            b->setBounds(left + column * digitStep, 8 + row * rowStep, digitWidth, keyH);
        else
            b->setBounds(commandLeftX, 8 + row * rowStep, commandW, keyH);
    };
    const char* digitRows[] = {"789", "456", "123"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QChar digit = QLatin1Char(digitRows[r][c]);
            auto* key = new TButton(TabSheet2, QStringLiteral("bPad") + digit, QString(digit));
            key->setTabStop(false);
            at(key, c, r);
            QObject::connect(key, &QAbstractButton::pressed, this, [this, digit] {
                tavro::vcl::guarded([this, digit] { appendText(QString(digit)); });
            });
        }
    }
    const auto padKey = [&](const QString& name, const QString& caption, int column, int row) {
        auto* b = new TButton(TabSheet2, name, caption);
        b->setTabStop(false);
        at(b, column, row);
        return b;
    };
    for (const auto& [name, text, column] :
         {std::tuple{QStringLiteral("bPad0"), QStringLiteral("0"), 0},
          std::tuple{QStringLiteral("bPadDot"), QStringLiteral("."), 1}}) {
        TButton* key = padKey(name, text, column, 3);
        const QString keyText = text;
        QObject::connect(key, &QAbstractButton::pressed, this, [this, keyText] {
            tavro::vcl::guarded([this, keyText] { appendText(keyText); });
        });
    }
    TButton* plusMinus = padKey(QStringLiteral("bPlusMinus"), QStringLiteral("+/-"), 2, 3);
    plusMinus->OnClick = [this] { plusMinusClick(); };

    TButton* clear = padKey(QStringLiteral("bPadClear"), QStringLiteral("Clear"), 3, 0);
    QObject::connect(clear, &QAbstractButton::pressed, this,
                     [this] { tavro::vcl::guarded([this] { clearClick(); }); });
    TButton* keyboard = padKey(QStringLiteral("bKeyboard"), QStringLiteral("Keyboard"), 3, 1);
    keyboard->OnClick = [this] { keyboardClick(); };
    TButton* cancel = padKey(QStringLiteral("bPadCancel"), QStringLiteral("Cancel"), 3, 2);
    cancel->setModalResult(mrCancel);
    cancel->setCancel(true);
    cancel->OnClick = [this] { cancelClick(); };
    TButton* ok = padKey(QStringLiteral("bOK"), QStringLiteral("OK"), 3, 3);
    ok->setModalResult(mrOk);
    ok->setDefault(true);
    ok->OnClick = [this] { okClick(); };
}

void TwTouchpad::FitToPage()
{
    const bool keyboard = PageControl1->ActivePageIndex() == KeyboardPage;
    const int w = keyboard ? 800 : 430;
    const int h = keyboard ? 600 : 507;
    setClientSize(w, h);
    eValue->setBounds(10, 9, w - 20, entryHeight);
    PageControl1->setBounds(0, pageTop, w, h - pageTop);
    move(Screen->Width() / 2 - w / 2, Screen->Height() / 2 - h / 2);
}

void TwTouchpad::setPassword(bool on)
{
    m_password = on;
    eValue->setPasswordChar(on ? QLatin1Char('*') : QChar());
}

void TwTouchpad::appendText(const QString& text)
{
    eValue->setText(eValue->Text() + text);
    eValue->SetFocus();
}

void TwTouchpad::backspaceClick()
{
    eValue->setText(eValue->Text().chopped(eValue->Text().isEmpty() ? 0 : 1));
    eValue->SetFocus();
}

void TwTouchpad::clearClick()
{
    eValue->setText(QString());
    CanClose = false;
    eValue->SetFocus();
}

void TwTouchpad::cancelClick()
{
    CanClose = true;
    eValue->setText(QString());
}

void TwTouchpad::okClick()
{
    CanClose = true;
    double value = 0;
    if (Numeric && !TryStrToFloat(eValue->Text(), value)) {
        MessageOk(QStringLiteral("You must enter a number."), QStringLiteral("TavroPOS Message"));
        eValue->setText(QString());
        CanClose = false;
        setModalResult(mrNone);
        eValue->SetFocus();
    }
}

void TwTouchpad::plusMinusClick()
{
    QString text = eValue->Text();
    if (Trim(text).isEmpty())
        text = QStringLiteral("0");
    double value = 0;
    if (!TryStrToFloat(text, value)) {
        // The entry is left as typed, so the operator sees what was refused.
        MessageOk(QStringLiteral("You must enter a number."), QStringLiteral("TavroPOS Message"));
        CanClose = false;
        eValue->SetFocus();
        return;
    }
    const double negated = value * -1;
    // A negated zero shows as "0": "-0" is no amount an operator could mean.
    eValue->setText(FloatToStr(negated == 0 ? 0.0 : negated));
    eValue->SetFocus();
}

void TwTouchpad::keyboardClick()
{
    PageControl1->setActivePageIndex(KeyboardPage);
    FitToPage();
    eValue->SetFocus();
}
