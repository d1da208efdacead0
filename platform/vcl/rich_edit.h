// TRichEdit: the live receipt box: a read-only display of lines in a fixed-pitch
// font, no word wrap, both scroll bars, scrolled a line at a time by code. Part
// of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/memo.h"

class TRichEdit : public TMemo
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr, const QString& name = {});

    // The rich-edit scroll message with line-up and line-down.
    void ScrollLineUp() { scrollLines(-1); }
    void ScrollLineDown() { scrollLines(1); }
    void scrollLines(int delta);
    // Index of the first line in view.
    int TopLine() const;
    // Brings the last line into view.
    void ScrollToEnd();
    // Adds lines at the end as Lines()->Add does, one after the other, in one
    // change of the text, and repaints only the box's part from the first of
    // them down: the lines above stay as they are painted.
    void AppendLines(const QStringList& lines);
};
