// The designer's overlay: handles, rubber band. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/designer_overlay_p.h"

#include "platform/vcl/designer_geometry.h"

#include <QPainter>

namespace tavro::vcl::design {

DesignerOverlay::DesignerOverlay(QWidget* form)
    : QWidget(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QString());
}

void DesignerOverlay::setSelection(const QList<QRect>& rects, bool withHandles)
{
    m_selection = rects;
    m_withHandles = withHandles;
    update();
}

void DesignerOverlay::setRubberBand(const QRect& band)
{
    m_band = band;
    update();
}

void DesignerOverlay::setGrid(const QRegion& area, const QPoint& origin, int step)
{
    m_gridArea = area;
    m_gridOrigin = origin;
    m_grid = step;
    update();
}

void DesignerOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_grid > 1 && !m_gridArea.isEmpty()) {
        painter.save();
        painter.setClipRegion(m_gridArea);
        painter.setPen(QColor(0, 0, 0, 90));
        // A grid finer than 8 pixels would grey the page; draw every few points.
        const int step = m_grid * ((7 + m_grid) / m_grid);
        const QRect box = m_gridArea.boundingRect();
        for (int y = m_gridOrigin.y(); y <= box.bottom(); y += step)
            for (int x = m_gridOrigin.x(); x <= box.right(); x += step)
                painter.drawPoint(x, y);
        painter.restore();
    }
    for (const QRect& r : m_selection) {
        if (m_withHandles) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::white);
            painter.setBrush(Qt::black);
            for (Handle h : {Handle::TopLeft, Handle::Top, Handle::TopRight, Handle::Right,
                             Handle::BottomRight, Handle::Bottom, Handle::BottomLeft,
                             Handle::Left})
                painter.drawRect(handleRect(r, h).adjusted(0, 0, -1, -1));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::gray);
            for (Handle h : {Handle::TopLeft, Handle::TopRight, Handle::BottomRight,
                             Handle::BottomLeft})
                painter.drawRect(handleRect(r, h));
        }
    }
    if (m_band.isValid()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(QColor(0, 0, 128, 30));
        painter.drawRect(m_band.adjusted(0, 0, -1, -1));
    }
}

} // namespace tavro::vcl::design
