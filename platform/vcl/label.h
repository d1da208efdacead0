// TLabel: a static text with Caption, alignment, word wrap and AutoSize (on by
// default: the label fits its text). Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QLabel>

class TLabel : public TControl<QLabel>
{
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr, const QString& name = {},
                    const QString& caption = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    void setTransparent(bool on) { setAutoFillBackground(!on); }

private:
    void fit();

    TAlignment m_alignment = taLeftJustify;
    bool m_autoSize = true;
};
