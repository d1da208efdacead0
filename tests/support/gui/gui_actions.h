// What a test does to a form in place of the operator: click a button, set or
// type text, press keys, move the focus away. Each action is one turn of the
// form's modal loop, so a modal result set by it closes the form when the form
// agrees. Controls are found by their object names. Test support for the forms
// layer.
#pragma once

#include "platform/vcl/form.h"
#include "platform/vcl/keys.h"

#include <QString>

class QWidget;

namespace tavro::test {

// The named widget of `form`; a test failure and nullptr when there is none.
QWidget* control(const TForm& form, const QString& name);

// Clicks the named button as the operator would: it must be visible and enabled.
void clickButton(TForm& form, const QString& name);
// Sets the text of the named edit, memo, combo or button edit.
void setText(TForm& form, const QString& name, const QString& text);
QString textOf(const TForm& form, const QString& name);

// Sends a key press and release to `target` (the focused control, or the form).
void pressKey(QWidget* target, int vk, TShiftState shift = {});
// Types `text` into `target` character by character as key presses.
void typeText(QWidget* target, const QString& text);
// What a barcode scanner does: the code's characters and Enter, into whatever
// has the keyboard focus (a test failure when nothing has it).
void scanIntoFocus(const QString& code);
// The focus leaves `target` for the reason given (a Tab by default).
void leaveFocus(QWidget* target, Qt::FocusReason reason = Qt::TabFocusReason);

} // namespace tavro::test
