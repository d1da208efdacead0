// TRichEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/rich_edit.h"

#include "platform/vcl/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// Scroll bars drawn flat: a receipt box moves its bars with every line it gets,
// and the platform's shaded bars cost more to paint than the line itself.
class FlatScrollBarStyle : public QProxyStyle
{
public:
    FlatScrollBarStyle()
        : QProxyStyle(QStringLiteral("Windows"))
    {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette& palette = bar->palette;
        painter->fillRect(bar->rect, palette.color(QPalette::Mid));
        const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (bar->maximum > bar->minimum && handle.isValid())
            painter->fillRect(handle.adjusted(1, 1, -1, -1), palette.color(QPalette::Button));
        for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect box = subControlRect(CC_ScrollBar, bar, arrow, widget);
            painter->fillRect(box.adjusted(1, 1, -1, -1), palette.color(QPalette::Button));
            const QPointF c = QRectF(box).center();
            const qreal r = qMin(box.width(), box.height()) / 4.0;
            const bool up = arrow == SC_ScrollBarSubLine;
            QPolygonF triangle;
            if (bar->orientation == Qt::Vertical)
                triangle << QPointF(c.x() - r, up ? c.y() + r / 2 : c.y() - r / 2)
                         << QPointF(c.x() + r, up ? c.y() + r / 2 : c.y() - r / 2)
                         << QPointF(c.x(), up ? c.y() - r / 2 : c.y() + r / 2);
            else
                triangle << QPointF(up ? c.x() + r / 2 : c.x() - r / 2, c.y() - r)
                         << QPointF(up ? c.x() + r / 2 : c.x() - r / 2, c.y() + r)
                         << QPointF(up ? c.x() - r / 2 : c.x() + r / 2, c.y());
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.color(QPalette::ButtonText));
            painter->drawPolygon(triangle);
        }
    }
};

} // namespace

TRichEdit::TRichEdit(QWidget* parent, const QString& name)
    : TMemo(parent, name)
{
    setReadOnly(true);
    setWordWrap(false);
    setScrollBars(ssBoth);
    setFont(fixedPitchFont());
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* barStyle = new FlatScrollBarStyle;
    barStyle->setParent(this);
    verticalScrollBar()->setStyle(barStyle);
    horizontalScrollBar()->setStyle(barStyle);
}

void TRichEdit::scrollLines(int delta)
{
    // A plain text edit scrolls by whole lines: one step is one line.
    materialize();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

int TRichEdit::TopLine() const
{
    materialize();
    return verticalScrollBar()->value();
}

void TRichEdit::ScrollToEnd()
{
    if (keepEndInView())
        return;
    materialize();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TRichEdit::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty() || keepAppended(lines))
        return;
    materialize();
    QTextDocument* doc = document();
    // The text goes into the last block: the empty one after the last line's
    // break, or a line typed without a break, which gets its break first.
    const int firstChanged = doc->lastBlock().blockNumber();
    QString text;
    if (!doc->lastBlock().text().isEmpty())
        text += QLatin1Char('\n');
    for (const QString& line : lines) {
        text += tavro::vcl::oneLine(line);
        text += QLatin1Char('\n');
    }
    // The plain text layout asks for the whole view to be painted again at every
    // change; its requests are held back, the scroll bars told of the new size,
    // and the part from the first changed line down painted alone.
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    {
        const QSignalBlocker quiet(layout);
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    emit layout->documentSizeChanged(layout->documentSize());
    QWidget* view = viewport();
    if (!view->isVisible())
        return;
    const QTextBlock from = doc->findBlockByNumber(firstChanged);
    const int top = static_cast<int>(
        std::floor(blockBoundingGeometry(from).translated(contentOffset()).top()));
    if (top < view->height())
        view->update(QRect(0, qMax(0, top), view->width(), view->height() - qMax(0, top)));
}
