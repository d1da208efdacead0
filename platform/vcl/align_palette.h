// TAlignPalette: the designer's align palette, a small tool window whose buttons
// line up, centre, space and size the selected controls and restack them. Part
// of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/designer_geometry.h"

#include <QWidget>

class QToolButton;
class TDreamDesigner;

class TAlignPalette : public QWidget
{
    Q_OBJECT

public:
    TAlignPalette(TDreamDesigner* designer, QWidget* parent);

    // The palette's button for an operation ("alignLefts" ... by object name too).
    QToolButton* button(tavro::vcl::design::AlignOp op) const;

private:
    void updateEnabled();

    TDreamDesigner* m_designer;
    QList<QPair<tavro::vcl::design::AlignOp, QToolButton*>> m_buttons;
    QToolButton* m_front = nullptr;
    QToolButton* m_back = nullptr;
};
