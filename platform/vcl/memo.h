// TMemo: a multi-line text box with Lines, Text, ReadOnly, MaxLength, word wrap
// and scroll bars, and the key events of the class library. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/text_lines.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

class TMemo : public TControl<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr, const QString& name = {});

    TStrings* Lines() { return &m_lines; }
    const TStrings* Lines() const { return &m_lines; }
    QString Text() const
    {
        materialize();
        return toPlainText();
    }
    // A memo out of sight keeps the text and lays it out when it is shown or
    // first used: a long report set into a hidden box costs no layout.
    void setText(const QString& text);

    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool on) { QPlainTextEdit::setReadOnly(on); }
    // 0: no limit.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool WordWrap() const { return lineWrapMode() != NoWrap; }
    void setWordWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }
    void setScrollBars(TScrollStyle style);

    // The caret position in characters.
    int SelStart() const
    {
        materialize();
        return textCursor().position();
    }
    void setSelStart(int position);
    void SelectAll()
    {
        materialize();
        selectAll();
    }
    void Clear();

    // Puts text kept by setText into the document. Everything here calls it
    // first; code that reads or changes the QPlainTextEdit itself must too.
    void materialize() const;

    std::function<void()> OnChange;
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    // Lines added to a memo out of sight that shows nothing yet are kept with
    // the text; false when they must go into the document.
    bool keepAppended(const QStringList& lines);
    // The last line comes into view when the kept text is laid out; false when
    // there is none and the caller scrolls now.
    bool keepEndInView();

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TTextLines;

    void onTextChanged();
    void enforceMaxLength();
    void dropKept();

    TTextLines m_lines;
    int m_maxLength = 0;
    bool m_trimming = false;
    // Text set while hidden, not yet in the document.
    mutable std::optional<QString> m_pending;
    mutable bool m_endInView = false;
    mutable bool m_materializing = false;
};
