// TButton: the terminal forms' push button (the TdxButton role): a caption with
// an "&" accelerator, a ModalResult that it hands to its form when clicked, an
// OnClick event, Default and Cancel, and no focus when TabStop is off. Enter
// presses the focused button, else the form's Default one (the form does it);
// Qt's auto-default, which would make the first button take Enter, stays off.
// Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QPushButton>

#include <functional>

class TForm;

class TButton : public TControl<QPushButton>
{
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr, const QString& name = {},
                     const QString& caption = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    // The letter after the first single "&" of the caption; null when none.
    QChar Accelerator() const;

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    bool Default() const { return m_default; }
    void setDefault(bool on)
    {
        m_default = on;
        QPushButton::setDefault(on);
    }
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }
    // Off: the button takes no focus at all, so clicking it leaves the focus where it is.
    void setTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

    // A click in code: the form's ModalResult := ModalResult, then OnClick, in the guard.
    void Click();
    std::function<void()> OnClick;

    // The form the button is on; nullptr when it is on none.
    TForm* ownerForm() const;

private:
    int m_modalResult = mrNone;
    bool m_default = false;
    bool m_cancel = false;
};

using TdxButton = TButton;

// The letter after the first single "&" of a caption; null when none.
QChar acceleratorOf(const QString& caption);
