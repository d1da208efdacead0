// TwTouchpad: the on-screen keypad of the touch screen, with a full keyboard
// page and a number pad page behind hidden tabs; also the keyboard layout that
// the comments keyboard shares. Terminal layer (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QString>

#include <functional>

class TButton;
class TEdit;
class TPageControl;
class TTabSheet;

namespace tavro::terminal {

// The command keys of a full on-screen keyboard; the character keys report
// through the callback given to buildTouchKeyboard.
struct TouchKeyboardKeys
{
    TButton* space = nullptr;
    TButton* backspace = nullptr;
    TButton* clear = nullptr;
    TButton* cancel = nullptr; // modal result Cancel
    TButton* enter = nullptr;  // modal result OK
};

// Lays out the digits, the QWERTY rows (with "." and "-" when `punctuation`),
// a space bar and the command column on `parent` from `top`, within 800 pixels.
// A character key calls `onCharacter` with its caption as soon as it is pressed
// down; the space bar calls it with a blank.
TouchKeyboardKeys buildTouchKeyboard(QWidget* parent, int top, int keyHeight, bool punctuation,
                                     const std::function<void(const QString&)>& onCharacter);

} // namespace tavro::terminal

class TwTouchpad : public TForm
{
    Q_OBJECT

public:
    static constexpr int KeyboardPage = 0;
    static constexpr int NumberPage = 1;

    explicit TwTouchpad(QWidget* parent = nullptr);

    // Sizes the keypad to its visible page and centres it on the screen.
    void FitToPage();

    // On: the entry echoes password characters (for secrets typed on the keypad).
    bool Password() const { return m_password; }
    void setPassword(bool on);

    TEdit* eValue;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1; // the full keyboard
    TTabSheet* TabSheet2; // the number pad

    bool CanClose = false;
    bool Numeric = false;

protected:
    bool CanCloseForm() override { return CanClose; }

private:
    void buildNumberPad();
    void appendText(const QString& text);
    void backspaceClick();
    void clearClick();
    void cancelClick();
    void okClick();
    void plusMinusClick();
    void keyboardClick();

    bool m_password = false;
};

extern TwTouchpad* wTouchpad;
