// TfcShapeBtn: the shaped push button of the page controls (rectangle, round
// rectangle, ellipse, triangles, diamond, star), drawn with a shade in its Color,
// with a Caption whose "&" marks the accelerator; only a press inside the shape
// counts. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/class_registry.h"
#include "platform/vcl/control.h"
#include "platform/vcl/tcolor.h"

#include <QAbstractButton>
#include <QPainterPath>

#include <functional>

enum TfcButtonShape {
    bsRect,
    bsRoundRect,
    bsEllipse,
    bsTriangleUp,
    bsTriangleDown,
    bsTriangleLeft,
    bsTriangleRight,
    bsDiamond,
    bsStar,
};

class TfcShapeBtn : public TControl<QAbstractButton>
{
    Q_OBJECT

public:
    explicit TfcShapeBtn(QWidget* parent = nullptr, const QString& name = {});

    static const TClassInfo& classInfo();

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    TfcButtonShape Shape() const { return m_shape; }
    void setShape(TfcButtonShape shape);
    // Corner rounding of bsRoundRect, in percent of the shorter side (0..100).
    int RoundRectBias() const { return m_roundRectBias; }
    void setRoundRectBias(int bias);
    TColor ColorValue() const;
    void setColorValue(TColor color);

    // The outline the button draws and takes presses in, for its current size.
    QPainterPath shapePath() const;

    // A click in code, as a press inside the shape gives: OnClick in the guard.
    void Click();
    std::function<void()> OnClick;

    QSize sizeHint() const override { return {75, 25}; }

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    TfcButtonShape m_shape = bsRect;
    int m_roundRectBias = 25;
};
