// TAlignPalette. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/align_palette.h"

#include "platform/vcl/designer.h"
#include "platform/vcl/guard.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

using tavro::vcl::design::AlignOp;

namespace {

struct OpInfo
{
    AlignOp op;
    const char* objectName;
    const char* hint;
};

constexpr OpInfo kOps[] = {
    {AlignOp::Lefts, "alignLefts", "Align left edges"},
    {AlignOp::HorizontalCentres, "alignHorizontalCentres", "Align horizontal centres"},
    {AlignOp::Rights, "alignRights", "Align right edges"},
    {AlignOp::CentreHorizontallyInWindow, "centreHorizontally", "Centre horizontally in window"},
    {AlignOp::SpaceEquallyHorizontally, "spaceHorizontally", "Space equally, horizontally"},
    {AlignOp::SameWidth, "sameWidth", "Make same width"},
    {AlignOp::Tops, "alignTops", "Align tops"},
    {AlignOp::VerticalCentres, "alignVerticalCentres", "Align vertical centres"},
    {AlignOp::Bottoms, "alignBottoms", "Align bottoms"},
    {AlignOp::CentreVerticallyInWindow, "centreVertically", "Centre vertically in window"},
    {AlignOp::SpaceEquallyVertically, "spaceVertically", "Space equally, vertically"},
    {AlignOp::SameHeight, "sameHeight", "Make same height"},
};

// A small picture of what the operation does: two or three boxes and a guide line.
QIcon opIcon(AlignOp op)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(90, 130, 200));
    const auto guideV = [&](int x) { p.drawLine(x, 1, x, 18); };
    const auto guideH = [&](int y) { p.drawLine(1, y, 18, y); };
    switch (op) {
    case AlignOp::Lefts:
        guideV(2), p.drawRect(3, 4, 12, 4), p.drawRect(3, 11, 7, 4);
        break;
    case AlignOp::Rights:
        guideV(17), p.drawRect(4, 4, 12, 4), p.drawRect(9, 11, 7, 4);
        break;
    case AlignOp::HorizontalCentres:
        guideV(10), p.drawRect(4, 4, 12, 4), p.drawRect(7, 11, 6, 4);
        break;
    case AlignOp::Tops:
        guideH(2), p.drawRect(4, 3, 4, 12), p.drawRect(11, 3, 4, 7);
        break;
    case AlignOp::Bottoms:
        guideH(17), p.drawRect(4, 4, 4, 12), p.drawRect(11, 9, 4, 7);
        break;
    case AlignOp::VerticalCentres:
        guideH(10), p.drawRect(4, 4, 4, 12), p.drawRect(11, 7, 4, 6);
        break;
    case AlignOp::CentreHorizontallyInWindow:
        p.setBrush(Qt::NoBrush), p.drawRect(1, 3, 17, 13), p.setBrush(QColor(90, 130, 200)),
            p.drawRect(7, 7, 5, 5);
        break;
    case AlignOp::CentreVerticallyInWindow:
        p.setBrush(Qt::NoBrush), p.drawRect(3, 1, 13, 17), p.setBrush(QColor(90, 130, 200)),
            p.drawRect(7, 7, 5, 5);
        break;
    case AlignOp::SpaceEquallyHorizontally:
        p.drawRect(1, 7, 4, 5), p.drawRect(8, 7, 4, 5), p.drawRect(15, 7, 4, 5);
        break;
    case AlignOp::SpaceEquallyVertically:
        p.drawRect(7, 1, 5, 4), p.drawRect(7, 8, 5, 4), p.drawRect(7, 15, 5, 4);
        break;
    case AlignOp::SameWidth:
        p.drawRect(3, 3, 14, 5), p.drawRect(3, 11, 14, 5);
        break;
    case AlignOp::SameHeight:
        p.drawRect(3, 3, 5, 14), p.drawRect(11, 3, 5, 14);
        break;
    }
    return QIcon(pm);
}

QIcon stackIcon(bool front)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(front ? Qt::white : QColor(90, 130, 200));
    p.drawRect(2, 2, 10, 10);
    p.setBrush(front ? QColor(90, 130, 200) : Qt::white);
    p.drawRect(7, 7, 10, 10);
    return QIcon(pm);
}

} // namespace

TAlignPalette::TAlignPalette(TDreamDesigner* designer, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("AlignPalette"));
    setWindowTitle(tr("Align"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    int i = 0;
    for (const OpInfo& info : kOps) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(info.objectName));
        b->setIcon(opIcon(info.op));
        b->setToolTip(tr(info.hint));
        b->setAutoRaise(true);
        const AlignOp op = info.op;
        connect(b, &QToolButton::clicked, this,
                [this, op] { tavro::vcl::guarded([&] { m_designer->alignSelection(op); }); });
        grid->addWidget(b, i / 6, i % 6);
        m_buttons.append({op, b});
        ++i;
    }
    m_front = new QToolButton(this);
    m_front->setObjectName(QStringLiteral("bringToFront"));
    m_front->setIcon(stackIcon(true));
    m_front->setToolTip(tr("Bring to front"));
    m_front->setAutoRaise(true);
    connect(m_front, &QToolButton::clicked, this,
            [this] { tavro::vcl::guarded([&] { m_designer->bringToFront(); }); });
    grid->addWidget(m_front, 0, 6);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("sendToBack"));
    m_back->setIcon(stackIcon(false));
    m_back->setToolTip(tr("Send to back"));
    m_back->setAutoRaise(true);
    connect(m_back, &QToolButton::clicked, this,
            [this] { tavro::vcl::guarded([&] { m_designer->sendToBack(); }); });
    grid->addWidget(m_back, 1, 6);
    connect(m_designer, &TDreamDesigner::selectionChanged, this, &TAlignPalette::updateEnabled);
    updateEnabled();
}

QToolButton* TAlignPalette::button(AlignOp op) const
{
    for (const auto& [o, b] : m_buttons)
        if (o == op)
            return b;
    return nullptr;
}

void TAlignPalette::updateEnabled()
{
    const auto n = m_designer->Selection().size();
    for (const auto& [op, b] : m_buttons) {
        bool on = n >= 2;
        if (op == AlignOp::CentreHorizontallyInWindow || op == AlignOp::CentreVerticallyInWindow)
            on = n >= 1;
        else if (op == AlignOp::SpaceEquallyHorizontally || op == AlignOp::SpaceEquallyVertically)
            on = n >= 3;
        b->setEnabled(on);
    }
    m_front->setEnabled(n >= 1);
    m_back->setEnabled(n >= 1);
}
