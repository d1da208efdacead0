// TMemo. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/memo.h"

#include "platform/vcl/guard.h"

#include <QKeyEvent>
#include <QScrollBar>

TMemo::TMemo(QWidget* parent, const QString& name)
    : TControl<QPlainTextEdit>(parent)
    , m_lines(this)
{
    setObjectName(name);
    resize(185, 89);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        enforceMaxLength();
        if (OnChange)
            tavro::vcl::guarded(OnChange);
    });
}

void TMemo::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    enforceMaxLength();
}

void TMemo::enforceMaxLength()
{
    if (m_trimming || m_maxLength <= 0 || toPlainText().size() <= m_maxLength)
        return;
    m_trimming = true;
    QTextCursor c(document());
    c.setPosition(m_maxLength);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_trimming = false;
}

void TMemo::setScrollBars(TScrollStyle style)
{
    const bool h = style == ssHorizontal || style == ssBoth;
    const bool v = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::setSelStart(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, static_cast<int>(toPlainText().size())));
    setTextCursor(c);
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int vk = tavro::vcl::vkFromQtKey(event->key());
        if (vk != 0) {
            tavro::vcl::guarded(
                [&] { OnKeyDown(vk, tavro::vcl::shiftFromQt(event->modifiers())); });
            if (vk == 0) {
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (OnEnter && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        tavro::vcl::guarded(OnEnter);
}

void TMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (OnExit && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        tavro::vcl::guarded(OnExit);
}
