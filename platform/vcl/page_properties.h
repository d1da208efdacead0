// The published-property rows that every page control shares (geometry, Font.*,
// Color, Enabled, Visible, Hint, Tag, Align, Constraints.*, TabOrder), for the class
// tables of the registry. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/class_registry.h"
#include "platform/vcl/tcolor.h"

#include <QWidget>

namespace tavro::vcl::props {

// Rows over any QWidget.
TPropertyInfo left();
TPropertyInfo top();
TPropertyInfo width();
TPropertyInfo height();
TPropertyInfo hint();
TPropertyInfo enabled();
TPropertyInfo visible();
TPropertyInfo align();
QList<TPropertyInfo> constraints(); // Constraints.MaxHeight, MaxWidth, MinHeight, MinWidth
// Color with its default; ParentColor (when the class publishes it) follows it.
TPropertyInfo color(TColor defaultColor, bool hasParentColor);
TPropertyInfo parentColor(bool defaultValue);
// Font.Charset, Font.Color, Font.Height, Font.Name, Font.Pitch, Font.Style, and
// Font.Size read but never written; stored while ParentFont is False.
QList<TPropertyInfo> font();
TPropertyInfo parentFont();
TPropertyInfo tabOrder();
TPropertyInfo tabStop(bool defaultValue);

// The colour a widget shows as TColor: the one last set through the table while it
// still shows, `unset` while no colour was set, otherwise its RGB value.
TColor widgetColor(const QWidget& widget, TColor unset);
void setWidgetColor(QWidget& widget, TColor color);
TColor widgetFontColor(const QWidget& widget);
void setWidgetFontColor(QWidget& widget, TColor color);
bool widgetParentFont(const QWidget& widget);

// Tag lives on TControl<W>, so its row is typed.
template<class W> TPropertyInfo tag()
{
    return integer<W>(QStringLiteral("Tag"), &W::Tag, &W::setTag, 0);
}

// Makes a class table's row list from rows and row lists, in order.
inline void appendRows(QList<TPropertyInfo>& all, TPropertyInfo row)
{
    all << std::move(row);
}
inline void appendRows(QList<TPropertyInfo>& all, const QList<TPropertyInfo>& more)
{
    all << more;
}
template<class... Rows> QList<TPropertyInfo> rows(Rows&&... r)
{
    QList<TPropertyInfo> all;
    (appendRows(all, std::forward<Rows>(r)), ...);
    return all;
}

} // namespace tavro::vcl::props
