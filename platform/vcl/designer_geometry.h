// The plain geometry of the run-time designer: the grid, the eight sizing
// handles around a control, resizing by a handle and the align palette's
// operations on a list of rectangles. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavro::vcl::design {

constexpr int kDefaultGrid = 8;
constexpr int kHandleSize = 6;
// A control is never made smaller than this by the mouse or the keys.
constexpr int kMinExtent = 4;

enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// The nearest multiple of `grid` (grid <= 1: v itself).
int snapped(int v, int grid);

// The square of `handle` around `r`, centred on the rectangle's edge.
QRect handleRect(const QRect& r, Handle handle);
// The handle of `r` under `p`; Handle::None when there is none.
Handle handleAt(const QRect& r, const QPoint& p);
// The cursor shape that shows what a handle does.
Qt::CursorShape handleCursor(Handle handle);

// `start` with the edges `handle` moves shifted by `delta`; moved edges land on
// the grid when `grid` > 1, and the rectangle keeps at least kMinExtent.
QRect resizedRect(const QRect& start, Handle handle, const QPoint& delta, int grid);

enum class AlignOp {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorizontalCentres,
    VerticalCentres,
    CentreHorizontallyInWindow,
    CentreVerticallyInWindow,
    SpaceEquallyHorizontally,
    SpaceEquallyVertically,
    SameWidth,
    SameHeight,
};

// The rectangles after `op`; the first rectangle is the reference the others
// follow, `container` the size of the window the controls stand in. Spacing
// keeps the outermost two in place and needs three or more.
QList<QRect> alignedRects(const QList<QRect>& rects, AlignOp op, const QSize& container);

// Where the inspector and the align palette go: the top-left corner of each
// window's frame (title bar included) and the size of its client area.
struct ToolWindowPlaces
{
    QPoint inspectorFrame;
    QSize inspector;
    QPoint paletteFrame;
    QSize palette;
};

// The tool windows of a designed window whose frame is `mainFrame`: the
// inspector `inspectorWidth` wide and as tall as the screen allows, the palette
// below it; beside the window on the right when the screen has room, else at
// the screen's right edge. `frame` is what the window manager adds around a
// client area. Both frames stay inside `screen` whenever they can fit at all.
ToolWindowPlaces toolWindowPlaces(const QRect& mainFrame, const QMargins& frame, int inspectorWidth,
                                  const QSize& palette, const QRect& screen);

} // namespace tavro::vcl::design
