// TLabel. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/label.h"

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : TControl<QLabel>(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setAlignment(taLeftJustify);
    setCaption(caption);
}

void TLabel::setCaption(const QString& caption)
{
    // The same caption again changes nothing on the screen: no repaint, no re-fit.
    if (caption == text())
        return;
    setText(caption);
    fit();
}

void TLabel::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Qt::Alignment h = Qt::AlignLeft;
    if (alignment == taCenter)
        h = Qt::AlignHCenter;
    else if (alignment == taRightJustify)
        h = Qt::AlignRight;
    QLabel::setAlignment(h | (wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
}

void TLabel::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    setAlignment(m_alignment);
    fit();
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fit();
}

void TLabel::fit()
{
    // A word-wrapped label keeps its width and grows downwards.
    if (!m_autoSize)
        return;
    if (wordWrap())
        resize(width(), qMax(height(), heightForWidth(width())));
    else
        resize(sizeHint());
}
