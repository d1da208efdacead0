// TForm: modal showing through the modal host, the close protocol, key preview
// and button accelerators. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/form.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/modal_host.h"
#include "platform/vcl/screen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

quint64 g_keyCounter = 0;
// The key being delivered; a modal form shown while it is delivered hands it
// back when it closes, so the keys typed into the form do not count as it.
quint64 g_keySerial = 0;

bool takesText(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A control that takes Enter itself: a memo inserts a line, and an editor open
// in a grid or list commits its cell.
bool wantsEnter(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

bool isPlainEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    return (key->key() == Qt::Key_Return && mods == Qt::NoModifier)
           || (key->key() == Qt::Key_Enter
               && (mods == Qt::NoModifier || mods == Qt::KeypadModifier));
}

} // namespace

namespace tavro::vcl {
quint64 currentKeySerial()
{
    return g_keySerial;
}
} // namespace tavro::vcl

TForm::TForm(QWidget* parent)
    : TControl<QDialog>(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TForm::~TForm()
{
    if (Application->MainForm() == this)
        Application->setMainForm(nullptr);
    // The form's components go while the form is still whole: one that puts
    // something back on its form when it goes (a key handler) must not reach
    // members the form has already destroyed.
    while (!children().isEmpty())
        delete children().constFirst();
}

QString TForm::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

void TForm::runCreate()
{
    tavro::vcl::guarded([this] { FormCreate(); });
}

int TForm::ShowModal()
{
    if (m_modal || isVisible())
        throw Exception(QStringLiteral("Cannot make a visible window modal"));
    m_modalResult = mrNone;
    m_closeAccepted = false;
    m_modal = true;
    if (m_position == poScreenCenter)
        centreOnScreen();
    int result = mrNone;
    struct KeepKey
    {
        quint64 serial = g_keySerial;
        ~KeepKey() { g_keySerial = serial; }
    } keepKey;
    try {
        result = tavro::vcl::modalHost().runForm(*this);
    } catch (...) {
        m_modal = false;
        m_closeAccepted = false;
        hide();
        throw;
    }
    m_modal = false;
    m_closeAccepted = false;
    m_modalResult = result;
    return result;
}

bool TForm::agreesToClose(TCloseAction& action)
{
    bool canClose = false;
    if (!tavro::vcl::guarded([&] { canClose = CanCloseForm(); }) || !canClose)
        return false;
    if (!tavro::vcl::guarded([&] { FormClose(action); }))
        return false;
    return action != caNone;
}

bool TForm::tryCloseModal()
{
    if (m_closeAccepted)
        return true;
    if (m_modalResult == mrNone)
        return false;
    TCloseAction action = caHide;
    if (!agreesToClose(action)) {
        m_modalResult = mrNone;
        return false;
    }
    m_closeAccepted = true;
    return true;
}

void TForm::Close()
{
    if (m_modal) {
        setModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    if (!agreesToClose(action))
        return;
    hide();
    if (Application->MainForm() == this)
        Application->Terminate();
    if (action == caFree)
        deleteLater();
}

void TForm::Show()
{
    if (m_position == poScreenCenter && !isVisible())
        centreOnScreen();
    if (windowState() & Qt::WindowMaximized) {
        // Without a window manager (a kiosk register) maximising does nothing,
        // so the form takes the screen's size itself first.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
    } else
        show();
    raise();
    // Without a window manager nobody activates a window that is shown, and a
    // window that is not active gets no focus events: its boxes' enter and exit
    // handlers would never run while the keys still reach them.
    activateWindow();
}

void TForm::setBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    setWindowFlag(Qt::FramelessWindowHint, style == bsNone);
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMaximized)
        return wsMaximized;
    if (s & Qt::WindowMinimized)
        return wsMinimized;
    return wsNormal;
}

void TForm::setWindowState(TWindowState state)
{
    switch (state) {
    case wsNormal:
        QDialog::setWindowState(Qt::WindowNoState);
        break;
    case wsMinimized:
        QDialog::setWindowState(Qt::WindowMinimized);
        break;
    case wsMaximized:
        QDialog::setWindowState(Qt::WindowMaximized);
        break;
    }
}

void TForm::centreOnScreen()
{
    move(Screen->Width() / 2 - width() / 2, Screen->Height() / 2 - height() / 2);
}

QObject* TForm::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return findChild<QObject*>(name);
}

QWidget* TForm::ActiveControl() const
{
    if (QWidget* f = focusWidget())
        return f;
    return m_pendingActive;
}

void TForm::setActiveControl(QWidget* control)
{
    m_pendingActive = control;
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void TForm::SelectNext(bool forward)
{
    // A move by key shows where the focus went, as Tab does: a button that
    // Enter will press next must look focused.
    setAttribute(Qt::WA_KeyboardFocusChange);
    focusNextPrevChild(forward);
}

void TForm::notifyShown()
{
    tavro::vcl::guarded([this] { FormShow(); });
    if (m_pendingActive)
        m_pendingActive->setFocus(Qt::OtherFocusReason);
    tavro::vcl::guarded([this] { FormActivate(); });
}

void TForm::FormKeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(Key, Shift);
}

void TForm::FormKeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(Key);
}

bool TForm::previewKey(int& vk, TShiftState shift, QChar& ch)
{
    if (vk != 0) {
        tavro::vcl::guarded([&] { FormKeyDown(vk, shift); });
        if (vk == 0)
            return true;
    }
    if (!ch.isNull()) {
        tavro::vcl::guarded([&] { FormKeyPress(ch); });
        if (ch.isNull())
            return true;
    }
    return false;
}

bool TForm::clickAccelerator(QChar letter)
{
    const QChar wanted = letter.toUpper();
    for (TButton* button : findChildren<TButton*>()) {
        if (button->window() != this || !button->isEnabled() || !button->isVisibleTo(this))
            continue;
        if (button->Accelerator().toUpper() == wanted) {
            button->Click();
            return true;
        }
    }
    return false;
}

TButton* TForm::cancelButton() const
{
    for (TButton* button : findChildren<TButton*>()) {
        if (button->Cancel() && button->isEnabled() && button->isVisibleTo(this))
            return button;
    }
    return nullptr;
}

QPushButton* TForm::enterButton() const
{
    auto usable = [this](const QPushButton* b) {
        return b->window() == this && b->isEnabled() && b->isVisibleTo(this);
    };
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && usable(focused))
        return focused;
    for (QPushButton* b : findChildren<QPushButton*>()) {
        auto* button = qobject_cast<TButton*>(b);
        if ((button ? button->Default() : b->isDefault()) && usable(b))
            return b;
    }
    return nullptr;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::Polish) {
        // Qt makes the first auto-default button of a dialog take Enter, and any
        // button that once had the focus keep it; here only Default does.
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->window() == this)
            b->setAutoDefault(false);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this)
        return false;
    // Propagation to the parents re-delivers the same event: act only on its first
    // receiver, the focused control (or the form when nothing has the focus).
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (target != first)
        return false;
    g_keySerial = ++g_keyCounter;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter is a dialog key, as in the class library: the focused button, else
    // the Default one, takes it before the form's key handlers or the control.
    if (isPlainEnter(key) && !wantsEnter(focusWidget())) {
        if (QPushButton* button = enterButton()) {
            button->click();
            return true;
        }
    }
    const TShiftState shift = tavro::vcl::shiftFromQt(key->modifiers());
    if (m_keyPreview) {
        int vk = tavro::vcl::vkFromQtKey(key->key());
        QChar ch = key->text().isEmpty() ? QChar() : key->text().front();
        if (previewKey(vk, shift, ch))
            return true;
    }
    const int k = key->key();
    const bool letterKey = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    if (letterKey && !shift.Contains(ssCtrl)
        && (shift.Contains(ssAlt) || !takesText(focusWidget()))) {
        if (clickAccelerator(QChar(k)))
            return true;
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // An Enter no control took stays unused: the buttons had their turn first.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::reject()
{
    // Escape: only a Cancel button answers it, as in the class library.
    if (TButton* button = cancelButton())
        button->Click();
}

void TForm::accept()
{
    if (m_modal)
        setModalResult(mrOk);
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Close();
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    tavro::vcl::guarded([this] { FormShow(); });
    if (m_pendingActive)
        m_pendingActive->setFocus(Qt::OtherFocusReason);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    tavro::vcl::guarded([this] { FormResize(); });
}

void TForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        tavro::vcl::guarded([this] { FormActivate(); });
}
