// TEdit: a one-line text box (also the text-edit role of the dialogs) with Text,
// MaxLength, CharCase, PasswordChar, ReadOnly and the class library's events.
// Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/keys.h"

#include <QLineEdit>

#include <functional>

namespace tavro::vcl {

// Gives a one-line box a plain frame: a filled rectangle with a one-pixel
// border, the selection colour when the box has the focus. The rounded, shaded
// frame of the platform's style costs more to paint than the text in it, and
// the sale screen's boxes are painted again with every item.
void useFlatFrame(QLineEdit* box);

} // namespace tavro::vcl

class TEdit : public TControl<QLineEdit>
{
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr, const QString& name = {});

    QString Text() const { return text(); }
    void setText(const QString& text);
    int MaxLength() const { return maxLength(); }
    void setMaxLength(int length) { QLineEdit::setMaxLength(length > 0 ? length : 32767); }
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);
    QChar PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(QChar c);
    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool on) { QLineEdit::setReadOnly(on); }
    void SelectAll() { selectAll(); }
    void Clear() { clear(); }

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString converted(const QString& text) const;

    TEditCharCase m_charCase = ecNormal;
    QChar m_passwordChar;
};

using TcxTextEdit = TEdit;
