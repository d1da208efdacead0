// TMemo. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/memo.h"

#include "platform/vcl/guard.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

TMemo::TMemo(QWidget* parent, const QString& name)
    : TControl<QPlainTextEdit>(parent)
    , m_lines(this)
{
    setObjectName(name);
    resize(185, 89);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void TMemo::onTextChanged()
{
    // The kept text went in: its change was told when it was set.
    if (m_materializing)
        return;
    // Something changed the document itself; the kept text would undo it.
    dropKept();
    enforceMaxLength();
    if (OnChange)
        tavro::vcl::guarded(OnChange);
}

void TMemo::setText(const QString& text)
{
    if (isVisible()) {
        setPlainText(text);
        return;
    }
    dropKept();
    m_pending = text;
    if (OnChange)
        tavro::vcl::guarded(OnChange);
}

void TMemo::materialize() const
{
    if (!m_pending)
        return;
    auto* self = const_cast<TMemo*>(this);
    const QString text = std::move(*m_pending);
    m_pending.reset();
    const QScopedValueRollback quiet(m_materializing, true);
    self->setPlainText(text);
    self->enforceMaxLength();
    if (std::exchange(m_endInView, false)) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void TMemo::dropKept()
{
    m_pending.reset();
    m_endInView = false;
}

bool TMemo::keepAppended(const QStringList& lines)
{
    // A hidden receipt gets a line per item: laying each out costs more than
    // selling it. Only an empty document is kept from, so nothing in it is lost.
    if (isVisible() || (!m_pending && !document()->isEmpty()))
        return false;
    QString& text = m_pending ? *m_pending : m_pending.emplace();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    for (const QString& line : lines) {
        text += tavro::vcl::oneLine(line);
        text += QLatin1Char('\n');
    }
    if (OnChange)
        tavro::vcl::guarded(OnChange);
    return true;
}

bool TMemo::keepEndInView()
{
    if (!m_pending || isVisible())
        return false;
    m_endInView = true;
    return true;
}

void TMemo::Clear()
{
    dropKept();
    clear();
}

void TMemo::setMaxLength(int length)
{
    materialize();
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
    materialize();
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, static_cast<int>(toPlainText().size())));
    setTextCursor(c);
}

bool TMemo::event(QEvent* event)
{
    // What shows the text or acts on it sees all of it.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::FocusIn:
        materialize();
        break;
    default:
        break;
    }
    return TControl<QPlainTextEdit>::event(event);
}

bool TMemo::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        materialize();
        break;
    default:
        break;
    }
    return TControl<QPlainTextEdit>::viewportEvent(event);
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
