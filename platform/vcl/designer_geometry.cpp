// The run-time designer's geometry: grid, handles, resizing, alignment. Part of
// the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/designer_geometry.h"

#include <algorithm>
#include <numeric>

namespace tavro::vcl::design {

int snapped(int v, int grid)
{
    if (grid <= 1)
        return v;
    const int down = v >= 0 ? v / grid * grid : -((-v + grid - 1) / grid * grid);
    return v - down >= (grid + 1) / 2 ? down + grid : down;
}

QRect handleRect(const QRect& r, Handle handle)
{
    const int left = r.left();
    const int right = r.left() + r.width();
    const int top = r.top();
    const int bottom = r.top() + r.height();
    const int midX = left + r.width() / 2;
    const int midY = top + r.height() / 2;
    QPoint c;
    switch (handle) {
    case Handle::None:
        return {};
    case Handle::TopLeft:
        c = {left, top};
        break;
    case Handle::Top:
        c = {midX, top};
        break;
    case Handle::TopRight:
        c = {right, top};
        break;
    case Handle::Right:
        c = {right, midY};
        break;
    case Handle::BottomRight:
        c = {right, bottom};
        break;
    case Handle::Bottom:
        c = {midX, bottom};
        break;
    case Handle::BottomLeft:
        c = {left, bottom};
        break;
    case Handle::Left:
        c = {left, midY};
        break;
    }
    return {c.x() - kHandleSize / 2, c.y() - kHandleSize / 2, kHandleSize, kHandleSize};
}

Handle handleAt(const QRect& r, const QPoint& p)
{
    for (Handle h : {Handle::TopLeft, Handle::Top, Handle::TopRight, Handle::Right,
                     Handle::BottomRight, Handle::Bottom, Handle::BottomLeft, Handle::Left}) {
        if (handleRect(r, h).adjusted(-1, -1, 1, 1).contains(p))
            return h;
    }
    return Handle::None;
}

Qt::CursorShape handleCursor(Handle handle)
{
    switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight:
        return Qt::SizeFDiagCursor;
    case Handle::TopRight:
    case Handle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Handle::Top:
    case Handle::Bottom:
        return Qt::SizeVerCursor;
    case Handle::Left:
    case Handle::Right:
        return Qt::SizeHorCursor;
    case Handle::None:
        break;
    }
    return Qt::ArrowCursor;
}

QRect resizedRect(const QRect& start, Handle handle, const QPoint& delta, int grid)
{
    int left = start.left();
    int top = start.top();
    int right = start.left() + start.width();
    int bottom = start.top() + start.height();
    const bool movesLeft
        = handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
    const bool movesRight
        = handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
    const bool movesTop
        = handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
    const bool movesBottom
        = handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
    if (movesLeft)
        left = std::min(snapped(left + delta.x(), grid), right - kMinExtent);
    if (movesRight)
        right = std::max(snapped(right + delta.x(), grid), left + kMinExtent);
    if (movesTop)
        top = std::min(snapped(top + delta.y(), grid), bottom - kMinExtent);
    if (movesBottom)
        bottom = std::max(snapped(bottom + delta.y(), grid), top + kMinExtent);
    return {left, top, right - left, bottom - top};
}

namespace {

QList<QRect> spaced(QList<QRect> rects, bool horizontal)
{
    if (rects.size() < 3)
        return rects;
    QList<int> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return horizontal ? rects[a].left() < rects[b].left() : rects[a].top() < rects[b].top();
    });
    const QRect& first = rects[order.front()];
    const QRect& last = rects[order.back()];
    // Equal gaps between neighbours, from the first one's start to the last one's end.
    int total = 0;
    for (const QRect& r : rects)
        total += horizontal ? r.width() : r.height();
    const int span = horizontal ? last.left() + last.width() - first.left()
                                : last.top() + last.height() - first.top();
    const int gaps = static_cast<int>(rects.size()) - 1;
    const int free = span - total;
    int pos = horizontal ? first.left() : first.top();
    for (int i = 0; i < order.size(); ++i) {
        QRect& r = rects[order[i]];
        if (i > 0 && i < order.size() - 1) {
            if (horizontal)
                r.moveLeft(pos);
            else
                r.moveTop(pos);
        }
        const int gap = i < gaps ? free * (i + 1) / gaps - free * i / gaps : 0;
        pos += (horizontal ? r.width() : r.height()) + gap;
    }
    return rects;
}

} // namespace

QList<QRect> alignedRects(const QList<QRect>& rects, AlignOp op, const QSize& container)
{
    if (rects.isEmpty())
        return rects;
    QList<QRect> out = rects;
    const QRect ref = rects.front();
    for (QRect& r : out) {
        switch (op) {
        case AlignOp::Lefts:
            r.moveLeft(ref.left());
            break;
        case AlignOp::Rights:
            r.moveLeft(ref.left() + ref.width() - r.width());
            break;
        case AlignOp::Tops:
            r.moveTop(ref.top());
            break;
        case AlignOp::Bottoms:
            r.moveTop(ref.top() + ref.height() - r.height());
            break;
        case AlignOp::HorizontalCentres:
            r.moveLeft(ref.left() + (ref.width() - r.width()) / 2);
            break;
        case AlignOp::VerticalCentres:
            r.moveTop(ref.top() + (ref.height() - r.height()) / 2);
            break;
        case AlignOp::CentreHorizontallyInWindow:
            r.moveLeft((container.width() - r.width()) / 2);
            break;
        case AlignOp::CentreVerticallyInWindow:
            r.moveTop((container.height() - r.height()) / 2);
            break;
        case AlignOp::SameWidth:
            r.setWidth(ref.width());
            break;
        case AlignOp::SameHeight:
            r.setHeight(ref.height());
            break;
        case AlignOp::SpaceEquallyHorizontally:
        case AlignOp::SpaceEquallyVertically:
            break;
        }
    }
    if (op == AlignOp::SpaceEquallyHorizontally)
        return spaced(out, true);
    if (op == AlignOp::SpaceEquallyVertically)
        return spaced(out, false);
    return out;
}

ToolWindowPlaces toolWindowPlaces(const QRect& mainFrame, const QMargins& frame, int inspectorWidth,
                                  const QSize& palette, const QRect& screen)
{
    constexpr int gap = 6;
    // The inspector's designed height, kept whenever the screen is tall enough;
    // fewer rows than the least and it is no use.
    constexpr int designedInspectorHeight = 440;
    constexpr int minInspectorHeight = 150;
    const int frameWidth = std::max(inspectorWidth, palette.width()) + frame.left() + frame.right();
    const int extraHeight = frame.top() + frame.bottom();

    int x = mainFrame.right() + 1 + gap;
    if (x + frameWidth - 1 > screen.right())
        x = screen.right() + 1 - frameWidth;
    x = std::max(x, screen.left());
    const int paletteFrameHeight = palette.height() + extraHeight;
    // Level with the window's top, raised when that leaves too little room below.
    const int needed = std::min(screen.height(),
                                designedInspectorHeight + extraHeight + gap + paletteFrameHeight);
    const int y = std::max(screen.top(), std::min(mainFrame.top(), screen.bottom() + 1 - needed));
    const int room = screen.bottom() + 1 - y - gap - paletteFrameHeight - extraHeight;
    const int inspectorHeight = std::max(room, minInspectorHeight);
    // On a screen too short for both, the palette covers the inspector's foot.
    const int paletteY = std::max(screen.top(), std::min(y + inspectorHeight + extraHeight + gap,
                                                         screen.bottom() + 1 - paletteFrameHeight));

    ToolWindowPlaces places;
    places.inspectorFrame = QPoint(x, y);
    places.inspector = QSize(frameWidth - frame.left() - frame.right(), inspectorHeight);
    places.paletteFrame = QPoint(x, paletteY);
    places.palette = palette;
    return places;
}

} // namespace tavro::vcl::design
