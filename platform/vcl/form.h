// TForm: a form of the system on a QDialog. Forms are made once (CreateForm or
// createForm run FormCreate inside the guard), shown modally through the modal
// host, closed by a modal result after the form agrees, and see keys first when
// KeyPreview is on. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/vcl_types.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QPushButton;
class TButton;

class TForm : public TControl<QDialog>
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The class name the system knows the form by ("TwMessageOk").
    QString ClassName() const;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Shows the form modally through the modal host; returns the modal result.
    int ShowModal();
    bool Modal() const { return m_modal; }
    int ModalResult() const { return m_modalResult; }
    // A non-zero result asks a modal form to close; the form's loop asks
    // CanCloseForm and FormClose first, and a refusal clears the result again.
    void setModalResult(int result)
    {
        if (!m_closeAccepted)
            m_modalResult = result;
    }
    // One turn of the modal loop: true when a set result closes the form now
    // (and from then on until the showing ends).
    bool tryCloseModal();
    bool ModalCloseAccepted() const { return m_closeAccepted; }

    // Closes the form as the close box does: a modal form gets mrCancel; any
    // other form hides (the main form ends the run) once it agrees.
    void Close();
    void Show();
    void Hide() { hide(); }

    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    TPosition Position() const { return m_position; }
    void setPosition(TPosition position) { m_position = position; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style);
    TWindowState WindowState() const;
    void setWindowState(TWindowState state);
    using QDialog::setWindowState;

    void setClientSize(int width, int height) { setBounds(x(), y(), width, height); }
    // Moves the form to the middle of the primary screen.
    void centreOnScreen();

    // The component of that object name anywhere on the form; nullptr if none.
    QObject* FindComponent(const QString& name) const;
    template<class T> T* FindComponent(const QString& name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }

    QWidget* ActiveControl() const;
    // Focuses `control` now, or when the form is next shown if it is hidden.
    void setActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(bool forward = true);

    // Runs FormCreate inside the guard: an exception is reported and the form
    // still exists. CreateForm and createForm call it once after construction.
    void runCreate();

    // Key handlers assigned as events (the form's previous handler can be kept
    // and chained); FormKeyDown and FormKeyPress call them by default.
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

    // Delivers a key to the form's preview handlers as KeyPreview does; returns
    // true when a handler swallowed it (set it to 0).
    bool previewKey(int& vk, TShiftState shift, QChar& ch);

    // Clicks the enabled, visible button whose caption has `letter` after "&";
    // false when there is none.
    bool clickAccelerator(QChar letter);

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormResize() {}
    // The close query: false keeps the form open.
    virtual bool CanCloseForm() { return true; }
    // Called when the form is closing; Action = caNone refuses.
    virtual void FormClose(TCloseAction& Action) { Q_UNUSED(Action); }
    virtual void FormKeyDown(int& Key, TShiftState Shift);
    virtual void FormKeyPress(QChar& Key);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void reject() override;
    void accept() override;

    // Runs FormShow and FormActivate as showing the form does (the scripted host
    // calls it in place of a real showing).
    void notifyShown();

private:
    bool agreesToClose(TCloseAction& action);
    TButton* cancelButton() const;
    // The button Enter presses: the focused one, else the Default one; nullptr
    // when there is none.
    QPushButton* enterButton() const;

    int m_modalResult = mrNone;
    bool m_modal = false;
    bool m_closeAccepted = false; // this modal showing has agreed to close
    bool m_keyPreview = false;
    bool m_shownNotified = false;
    TPosition m_position = poDesigned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    QPointer<QWidget> m_pendingActive;
};

namespace tavro::vcl {

// Makes a form on demand: constructor, then FormCreate inside the guard.
template<class F, class... Args> F* createForm(Args&&... args)
{
    F* form = new F(std::forward<Args>(args)...);
    form->runCreate();
    return form;
}

// Serial number of the key press being delivered, advanced for each key a form
// previews; controls use it to act once per key.
quint64 currentKeySerial();

} // namespace tavro::vcl
