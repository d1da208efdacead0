// The designer's see-through layer over its form: it draws the sizing handles
// of the selection and the rubber band, and lets every mouse event pass to the
// controls beneath. Private to the run-time designer (platform/vcl).
#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace tavro::vcl::design {

class DesignerOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit DesignerOverlay(QWidget* form);

    // Rectangles in the overlay's coordinates.
    void setSelection(const QList<QRect>& rects, bool withHandles);
    void setRubberBand(const QRect& band);
    // Grid dots every `step` pixels from `origin` over `area` (the page surface
    // less its controls, in the overlay's coordinates); 0 draws none.
    void setGrid(const QRegion& area, const QPoint& origin, int step);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> m_selection;
    bool m_withHandles = true;
    QRect m_band;
    QRegion m_gridArea;
    QPoint m_gridOrigin;
    int m_grid = 0;
};

} // namespace tavro::vcl::design
