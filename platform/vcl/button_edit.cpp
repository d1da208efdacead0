// TButtonEdit. The validation is driven here from Return and from the focus
// leaving, behind one re-entry flag, so that a message box opened by a handler
// (which takes the focus away from the box) never validates a second time. Part
// of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/button_edit.h"

#include "platform/vcl/dialogs.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/form.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

bool leavesForReal(Qt::FocusReason reason)
{
    // Another window taking over (a message box) or a popup is not the operator
    // leaving the box.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TButtonEdit::TButtonEdit(QWidget* parent, const QString& name)
    : TControl<QWidget>(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    setObjectName(name);
    m_edit->setObjectName(name + QLatin1String("_edit"));
    m_button->setObjectName(name + QLatin1String("_button"));
    tavro::vcl::useFlatFrame(m_edit);
    m_button->setText(QStringLiteral("…"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFixedWidth(40);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    resize(121, 27);
    m_edit->installEventFilter(this);

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_modified = true;
        const QString want = converted(text);
        if (want != text) {
            const int pos = m_edit->cursorPosition();
            m_edit->setText(want);
            m_edit->setCursorPosition(pos);
        }
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            tavro::vcl::guarded(OnChange);
    });
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
}

QString TButtonEdit::converted(const QString& text) const
{
    switch (m_charCase) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    case ecNormal:
        break;
    }
    return text;
}

void TButtonEdit::setText(const QString& text)
{
    m_edit->setText(converted(text));
    m_modified = false;
}

void TButtonEdit::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    const QString want = converted(m_edit->text());
    if (want != m_edit->text())
        m_edit->setText(want);
}

void TButtonEdit::setPasswordChar(QChar c)
{
    m_passwordChar = c;
    m_edit->setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TButtonEdit::ButtonClick()
{
    if (OnButtonClick)
        tavro::vcl::guarded(OnButtonClick);
}

bool TButtonEdit::ValidateEdit()
{
    if (m_validating)
        return true;
    m_validating = true;
    QString display = Text();
    const QString before = display;
    QString errorText;
    bool error = false;
    tavro::vcl::guarded([&] {
        if (OnValidate)
            OnValidate(display, errorText, error);
    });
    // The handler may set the text itself; a changed display value wins.
    if (display != before)
        m_edit->setText(converted(display));
    m_modified = false;
    if (error) {
        tavro::vcl::guarded([&] {
            MessageDlg(errorText.isEmpty() ? QStringLiteral("Invalid input value") : errorText,
                       mtError, mbOK);
        });
        SetFocus();
        SelectAll();
    }
    m_validating = false;
    return !error;
}

bool TButtonEdit::handleKey(QKeyEvent* event)
{
    const TShiftState shift = tavro::vcl::shiftFromQt(event->modifiers());
    int vk = tavro::vcl::vkFromQtKey(event->key());
    if (OnKeyDown && vk != 0) {
        tavro::vcl::guarded([&] { OnKeyDown(vk, shift); });
        if (vk == 0)
            return true;
    }
    if (OnKeyPress && !event->text().isEmpty()) {
        QChar ch = event->text().front();
        tavro::vcl::guarded([&] { OnKeyPress(ch); });
        if (ch.isNull())
            return true;
    }
    if (vk == VK_RETURN) {
        // A form's key preview may already have moved the focus on this key, and
        // the focus leaving validated: the same key does not validate again.
        const quint64 serial = tavro::vcl::currentKeySerial();
        const bool alreadyDone = serial != 0 && m_leftInKey == serial;
        m_leftInKey = 0;
        if (!alreadyDone)
            ValidateEdit();
        return true;
    }
    return false;
}

bool TButtonEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (OnEnter && leavesForReal(static_cast<QFocusEvent*>(event)->reason()))
            tavro::vcl::guarded(OnEnter);
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (leavesForReal(reason) && !m_validating) {
            if (m_modified) {
                m_leftInKey = tavro::vcl::currentKeySerial();
                ValidateEdit();
            }
            if (OnExit)
                tavro::vcl::guarded(OnExit);
        }
        break;
    }
    default:
        break;
    }
    return false;
}
