// TPanel. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/panel.h"

#include "platform/vcl/guard.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent, const QString& name)
    : TControl<QFrame>(parent)
{
    setObjectName(name);
    setBevelOuter(bvRaised);
    resize(185, 41);
}

void TPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::setBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    switch (bevel) {
    case bvNone:
    case bvSpace:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (OnResize)
        tavro::vcl::guarded(OnResize);
}
