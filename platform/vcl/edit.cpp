// TEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/edit.h"

#include "platform/vcl/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class FlatFrameStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette& palette = option->palette;
        painter->fillRect(option->rect, palette.brush(QPalette::Base));
        if (frame->lineWidth <= 0)
            return;
        const bool focused = (option->state & State_HasFocus) && (option->state & State_Enabled);
        painter->save();
        painter->setPen(focused ? palette.color(QPalette::Highlight)
                                : palette.color(QPalette::Window).darker(140));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void tavro::vcl::useFlatFrame(QLineEdit* box)
{
    // One style for every box, owned by the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FlatFrameStyle;
        style->setParent(qApp);
    }
    box->setStyle(style);
}

TEdit::TEdit(QWidget* parent, const QString& name)
    : TControl<QLineEdit>(parent)
{
    setObjectName(name);
    resize(121, 27);
    tavro::vcl::useFlatFrame(this);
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
