// Operator actions for GUI tests. Test support for the forms layer.
#include "tests/support/gui/gui_actions.h"

#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/memo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tavro::test {

namespace {

void loopTurn(QWidget* target)
{
    if (auto* form = dynamic_cast<TForm*>(target ? target->window() : nullptr)) {
        if (form->Modal())
            form->tryCloseModal();
    }
}

bool refuseClosed(const TForm& form, const QString& what)
{
    if (form.Modal() && form.ModalCloseAccepted()) {
        ADD_FAILURE() << what.toStdString() << " on " << form.ClassName().toStdString()
                      << " after it closed";
        return true;
    }
    return false;
}

QString keyText(int vk, TShiftState shift)
{
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return {};
    if (vk >= 'A' && vk <= 'Z')
        return shift.Contains(ssShift) ? QString(QChar(vk)) : QString(QChar(vk)).toLower();
    if (vk >= '0' && vk <= '9')
        return QString(QChar(vk));
    switch (vk) {
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_ESCAPE:
        return QStringLiteral("\x1b");
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_SPACE:
        return QStringLiteral(" ");
    case VK_TAB:
        return QStringLiteral("\t");
    default:
        return {};
    }
}

void sendPressRelease(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

QWidget* control(const TForm& form, const QString& name)
{
    auto* w = form.findChild<QWidget*>(name);
    if (!w)
        ADD_FAILURE() << form.ClassName().toStdString() << " has no control " << name.toStdString();
    return w;
}

void clickButton(TForm& form, const QString& name)
{
    if (refuseClosed(form, QStringLiteral("click on ") + name))
        return;
    auto* button = dynamic_cast<TButton*>(control(form, name));
    if (!button) {
        ADD_FAILURE() << name.toStdString() << " is not a button";
        return;
    }
    if (!button->isEnabled() || !button->isVisibleTo(&form)) {
        ADD_FAILURE() << "button " << name.toStdString()
                      << " cannot be clicked (disabled or hidden)";
        return;
    }
    button->click();
    loopTurn(&form);
}

void setText(TForm& form, const QString& name, const QString& text)
{
    if (refuseClosed(form, QStringLiteral("setText on ") + name))
        return;
    QWidget* w = control(form, name);
    if (auto* buttonEdit = dynamic_cast<TButtonEdit*>(w))
        buttonEdit->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(text);
    else if (w)
        ADD_FAILURE() << name.toStdString() << " takes no text";
}

QString textOf(const TForm& form, const QString& name)
{
    QWidget* w = control(form, name);
    if (auto* buttonEdit = dynamic_cast<TButtonEdit*>(w))
        return buttonEdit->Text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* memo = qobject_cast<TMemo*>(w))
        return memo->Text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return {};
}

void pressKey(QWidget* target, int vk, TShiftState shift)
{
    if (!target)
        return;
    if (auto* buttonEdit = dynamic_cast<TButtonEdit*>(target))
        target = buttonEdit->lineEdit();
    sendPressRelease(target, tavro::vcl::qtKeyFromVk(vk), tavro::vcl::qtFromShift(shift),
                     keyText(vk, shift));
    loopTurn(target);
}

void scanIntoFocus(const QString& code)
{
    for (QChar ch : code) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the focus";
        typeText(QApplication::focusWidget(), QString(ch));
    }
    pressKey(QApplication::focusWidget(), VK_RETURN);
}

void typeText(QWidget* target, const QString& text)
{
    if (!target)
        return;
    if (auto* buttonEdit = dynamic_cast<TButtonEdit*>(target))
        target = buttonEdit->lineEdit();
    for (QChar ch : text) {
        const QChar upper = ch.toUpper();
        int key = 0;
        if ((upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
            || (upper >= QLatin1Char('0') && upper <= QLatin1Char('9')))
            key = upper.unicode();
        else if (ch == QLatin1Char(' '))
            key = Qt::Key_Space;
        else
            key = ch.unicode(); // Qt's codes for punctuation are their Latin-1 values
        const Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        sendPressRelease(target, key, mods, QString(ch));
    }
    loopTurn(target);
}

void leaveFocus(QWidget* target, Qt::FocusReason reason)
{
    if (!target)
        return;
    QWidget* receiver = target->focusProxy() ? target->focusProxy() : target;
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(receiver, &out);
    loopTurn(target);
}

} // namespace tavro::test
