// TRichEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/rich_edit.h"

#include "platform/vcl/fonts.h"

#include <QScrollBar>

TRichEdit::TRichEdit(QWidget* parent, const QString& name)
    : TMemo(parent, name)
{
    setReadOnly(true);
    setWordWrap(false);
    setScrollBars(ssBoth);
    setFont(fixedPitchFont());
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TRichEdit::scrollLines(int delta)
{
    // A plain text edit scrolls by whole lines: one step is one line.
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

int TRichEdit::TopLine() const
{
    return verticalScrollBar()->value();
}

void TRichEdit::ScrollToEnd()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}
