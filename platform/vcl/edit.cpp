// TEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/edit.h"

#include "platform/vcl/guard.h"

#include <QFocusEvent>
#include <QKeyEvent>

TEdit::TEdit(QWidget* parent, const QString& name)
    : TControl<QLineEdit>(parent)
{
    setObjectName(name);
    resize(121, 27);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString want = converted(t);
        if (want != t) {
            const int pos = cursorPosition();
            QLineEdit::setText(want);
            setCursorPosition(pos);
        }
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            tavro::vcl::guarded(OnChange);
    });
}

QString TEdit::converted(const QString& text) const
{
    if (m_charCase == ecUpperCase)
        return text.toUpper();
    if (m_charCase == ecLowerCase)
        return text.toLower();
    return text;
}

void TEdit::setText(const QString& text)
{
    QLineEdit::setText(converted(text));
}

void TEdit::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    setText(text());
}

void TEdit::setPasswordChar(QChar c)
{
    m_passwordChar = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    int vk = tavro::vcl::vkFromQtKey(event->key());
    if (OnKeyDown && vk != 0) {
        tavro::vcl::guarded([&] { OnKeyDown(vk, tavro::vcl::shiftFromQt(event->modifiers())); });
        if (vk == 0) {
            event->accept();
            return;
        }
    }
    if (OnKeyPress && !event->text().isEmpty()) {
        QChar ch = event->text().front();
        tavro::vcl::guarded([&] { OnKeyPress(ch); });
        if (ch.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        tavro::vcl::guarded(OnEnter);
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        tavro::vcl::guarded(OnExit);
}
