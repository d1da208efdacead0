// TButtonEdit: the button edit of the terminal's entry boxes: a line edit with an
// ellipsis button, upper-case and password-echo options, and a validation that
// runs once when the entry is confirmed with Enter or the focus leaves after a
// change; a refused entry shows its error text and keeps the focus. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/keys.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

class TButtonEdit : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TButtonEdit(QWidget* parent = nullptr, const QString& name = {});

    QString Text() const { return m_edit->text(); }
    // Sets the text (case-converted as CharCase says); not a change to validate.
    void setText(const QString& text);
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);
    // Non-null: the entry is echoed as password characters.
    QChar PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(QChar c);
    int MaxLength() const { return m_edit->maxLength(); }
    void setMaxLength(int length) { m_edit->setMaxLength(length > 0 ? length : 32767); }
    bool ReadOnly() const { return m_edit->isReadOnly(); }
    void setReadOnly(bool on) { m_edit->setReadOnly(on); }
    bool ButtonVisible() const { return !m_button->isHidden(); }
    void setButtonVisible(bool on) { m_button->setVisible(on); }
    void setButtonWidth(int width) { m_button->setFixedWidth(width); }

    void SelectAll() { m_edit->selectAll(); }
    void Clear() { setText({}); }
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // The validation handler: gets the displayed value (it may change it), sets
    // error := true and an error text to refuse the entry.
    using ValidateHandler
        = std::function<void(QString& displayValue, QString& errorText, bool& error)>;
    ValidateHandler OnValidate;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnChange;
    std::function<void()> OnButtonClick;
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

    // Runs the validation now, as Enter does; true when the entry was accepted.
    // Does nothing (and returns true) while a validation is already running.
    bool ValidateEdit();
    bool Validating() const { return m_validating; }
    // The user changed the text since the last validation.
    bool Modified() const { return m_modified; }
    // As a click on the ellipsis button.
    void ButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString converted(const QString& text) const;
    bool handleKey(QKeyEvent* event);

    QLineEdit* m_edit;
    QToolButton* m_button;
    TEditCharCase m_charCase = ecNormal;
    QChar m_passwordChar;
    bool m_validating = false;
    bool m_modified = false;
    quint64 m_leftInKey = 0; // key serial during which the focus left and validated
};

using TcxButtonEdit = TButtonEdit;
