// TfcShapeBtn and its class table. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/fc_shape_btn.h"

#include "platform/vcl/guard.h"
#include "platform/vcl/page_properties.h"

#include <QPainter>
#include <QtMath>

using namespace tavro::vcl;

TfcShapeBtn::TfcShapeBtn(QWidget* parent, const QString& name)
    : TControl<QAbstractButton>(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TfcShapeBtn::setCaption(const QString& caption)
{
    setText(caption);
    update();
}

void TfcShapeBtn::setShape(TfcButtonShape shape)
{
    m_shape = shape;
    update();
}

void TfcShapeBtn::setRoundRectBias(int bias)
{
    m_roundRectBias = qBound(0, bias, 100);
    update();
}

TColor TfcShapeBtn::ColorValue() const
{
    return props::widgetColor(*this, clBtnFaceValue);
}

void TfcShapeBtn::setColorValue(TColor color)
{
    props::setWidgetColor(*this, color);
    update();
}

void TfcShapeBtn::Click()
{
    guarded([this] {
        if (OnClick)
            OnClick();
    });
}

QPainterPath TfcShapeBtn::shapePath() const
{
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    switch (m_shape) {
    case bsRect:
        path.addRect(r);
        break;
    case bsRoundRect: {
        const qreal radius = qMin(r.width(), r.height()) * m_roundRectBias / 200.0;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case bsEllipse:
        path.addEllipse(r);
        break;
    case bsTriangleUp:
        path.addPolygon(
            QPolygonF{{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}});
        break;
    case bsTriangleDown:
        path.addPolygon(
            QPolygonF{{r.topLeft(), r.topRight(), QPointF(r.center().x(), r.bottom())}});
        break;
    case bsTriangleLeft:
        path.addPolygon(
            QPolygonF{{QPointF(r.left(), r.center().y()), r.topRight(), r.bottomRight()}});
        break;
    case bsTriangleRight:
        path.addPolygon(
            QPolygonF{{r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()}});
        break;
    case bsDiamond:
        path.addPolygon(
            QPolygonF{{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                       QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}});
        break;
    case bsStar: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            const qreal k = i % 2 == 0 ? 0.5 : 0.2;
            star << QPointF(r.center().x() + std::cos(angle) * r.width() * k,
                            r.center().y() + std::sin(angle) * r.height() * k);
        }
        path.addPolygon(star);
        break;
    }
    }
    path.closeSubpath();
    return path;
}

bool TfcShapeBtn::hitButton(const QPoint& pos) const
{
    return shapePath().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void TfcShapeBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = shapePath();
    QColor face = toQColor(ColorValue());
    if (!isEnabled())
        face = face.lighter(115);
    const bool pressed = isDown() || isChecked();
    // A vertical shade: lit from above, and the other way round while pressed.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, pressed ? face.darker(120) : face.lighter(125));
    shade.setColorAt(1, pressed ? face.lighter(110) : face.darker(125));
    painter.fillPath(path, shade);
    painter.setPen(QPen(face.darker(170), hasFocus() ? 2 : 1));
    painter.drawPath(path);

    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(foregroundRole())
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect textRect
        = rect().adjusted(3, 3, -3, -3).translated(pressed ? QPoint(1, 1) : QPoint());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
}

namespace {

QList<TPropertyInfo> shapeButtonProperties()
{
    using namespace tavro::vcl::props;
    TPropertyInfo caption
        = string<TfcShapeBtn>("Caption", &TfcShapeBtn::Caption, &TfcShapeBtn::setCaption);
    TPropertyInfo color;
    color.name = "Color";
    color.kind = TPropertyKind::Color;
    color.defaultValue = QVariant(qint64(clBtnFaceValue));
    color.get = [](const QWidget& w) {
        return QVariant(static_cast<const TfcShapeBtn&>(w).ColorValue());
    };
    color.set = [](QWidget& w, const QVariant& v) {
        static_cast<TfcShapeBtn&>(w).setColorValue(v.toLongLong());
    };
    TPropertyInfo shape = enumeration<TfcShapeBtn, TfcButtonShape>(
        "Shape",
        {"bsRect", "bsRoundRect", "bsEllipse", "bsTriangleUp", "bsTriangleDown", "bsTriangleLeft",
         "bsTriangleRight", "bsDiamond", "bsStar"},
        &TfcShapeBtn::Shape, &TfcShapeBtn::setShape, bsRect);
    return rows(tag<TfcShapeBtn>(), left(), top(), width(), height(), kept("Cursor"), hint(),
                kept("HelpContext"), kept("Action"), kept("Anchors"), constraints(),
                kept("AllowAllUp"), kept("Cancel"), caption, color, kept("Default"),
                kept("DitherColor"), kept("Down"), kept("DragCursor"), kept("DragKind"),
                kept("DragMode"), font(), enabled(), kept("Glyph.Data"), kept("GroupIndex"),
                kept("Kind"), kept("Layout"), kept("Margin"), kept("ModalResult"),
                kept("NumGlyphs"), kept("Options"), kept("Offsets.*"), kept("Orientation"),
                kept("ParentClipping"), parentFont(), kept("ParentShowHint"),
                kept("PointList.Strings"), kept("PopupMenu"),
                integer<TfcShapeBtn>("RoundRectBias", &TfcShapeBtn::RoundRectBias,
                                     &TfcShapeBtn::setRoundRectBias, 25),
                kept("ShadeColors.*"), kept("ShadeStyle"), shape, kept("ShowHint"),
                kept("SmoothFont"), kept("Spacing"), kept("Style"), tabOrder(), tabStop(true),
                kept("TextOptions.*"), visible());
}

} // namespace

const TClassInfo& TfcShapeBtn::classInfo()
{
    static const TClassInfo info = [] {
        TClassInfo c;
        c.className = "TfcShapeBtn";
        c.metaObject = &TfcShapeBtn::staticMetaObject;
        c.create = [](QWidget* parent) -> QWidget* { return new TfcShapeBtn(parent); };
        c.ownProperties = shapeButtonProperties();
        return c;
    }();
    return info;
}
