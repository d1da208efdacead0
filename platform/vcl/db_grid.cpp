// The data-bound grid.
#include "platform/vcl/db_grid.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/vcl/guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int scrollMaximum = 100;
constexpr int wheelRows = 3;

} // namespace

TDBGrid::TDBGrid(QWidget* parent, const QString& name)
    : TControl<QWidget>(parent)
    , m_model(new TDataSourceModel(this))
    , m_view(new QTableView(this))
    , m_scroll(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_scroll);

    m_view->setObjectName(name.isEmpty() ? QString() : name + QStringLiteral("View"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);

    m_scroll->setRange(0, scrollMaximum);
    m_scroll->setPageStep(scrollMaximum / 4);
    m_scroll->setSingleStep(1);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll, &QScrollBar::actionTriggered, this, &TDBGrid::scrollAction);

    connect(m_model, &TDataSourceModel::windowRead, this, &TDBGrid::windowRead);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::applyColumnWidths);
    connect(m_view, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (index.isValid())
            tavro::vcl::guarded([&] { clickCell(index.row(), index.column()); });
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            tavro::vcl::guarded([&] { doubleClickCell(index.row(), index.column()); });
    });
    // Hidden, the grid reads nothing; it catches up when it is shown.
    m_model->setAutoRefresh(false);
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::setDataSource(TDataSource* source)
{
    m_model->setDataSource(source);
}

void TDBGrid::addColumn(const QString& fieldName, const QString& caption, int width)
{
    m_model->addColumn(fieldName, caption, width);
}

void TDBGrid::clearColumns()
{
    m_model->clearColumns();
}

void TDBGrid::setReadOnly(bool on)
{
    m_model->setEditable(!on);
    m_view->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::DoubleClicked
                                     | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::clickCell(int row, int column)
{
    if (m_model->stale())
        m_model->refresh();
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_selectedField = m_model->fieldNameAt(column);
    m_model->selectRow(row);
    if (OnCellClick)
        OnCellClick(m_selectedField);
}

void TDBGrid::doubleClickCell(int row, int column)
{
    clickCell(row, column);
    if (OnDblClick)
        OnDblClick();
}

bool TDBGrid::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_model->stale())
        m_model->refresh();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        m_model->moveBy(-1);
        return true;
    case Qt::Key_Down:
        m_model->moveBy(1);
        return true;
    case Qt::Key_PageUp:
        m_model->moveBy(-m_model->capacity());
        return true;
    case Qt::Key_PageDown:
        m_model->moveBy(m_model->capacity());
        return true;
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        m_model->moveFirst();
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        m_model->moveLast();
        return true;
    default:
        return false;
    }
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its editor has the focus and the keys.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        tavro::vcl::guarded([&] { handled = handleKey(key->key(), key->modifiers()); });
        if (handled)
            return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            tavro::vcl::guarded([&] { m_model->moveBy(-steps * wheelRows); });
        return true;
    }
    return TControl<QWidget>::eventFilter(watched, event);
}

void TDBGrid::resizeEvent(QResizeEvent* event)
{
    TControl<QWidget>::resizeEvent(event);
    if (isVisible())
        tavro::vcl::guarded([this] { fitCapacity(); });
}

void TDBGrid::showEvent(QShowEvent* event)
{
    TControl<QWidget>::showEvent(event);
    tavro::vcl::guarded([this] {
        fitCapacity();
        m_model->resetPosition();
        m_model->setAutoRefresh(true);
        m_model->refresh();
    });
}

void TDBGrid::hideEvent(QHideEvent* event)
{
    TControl<QWidget>::hideEvent(event);
    m_model->setAutoRefresh(false);
}

void TDBGrid::changeEvent(QEvent* event)
{
    TControl<QWidget>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_view->setFont(font());
}

void TDBGrid::fitCapacity()
{
    const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    const int header
        = m_view->horizontalHeader()->isVisible() ? m_view->horizontalHeader()->height() : 0;
    const int frame = 2 * m_view->frameWidth();
    const int scrollBar
        = m_view->horizontalScrollBar()->isVisible() ? m_view->horizontalScrollBar()->height() : 0;
    const int room = height() - header - frame - scrollBar;
    m_model->setCapacity(std::max(1, room / rowHeight));
}

void TDBGrid::applyColumnWidths()
{
    const QList<TGridColumn> columns = m_model->shownColumns();
    TtbTable* table = m_model->DataSet();
    const int charWidth = std::max(1, m_view->fontMetrics().averageCharWidth());
    for (int i = 0; i < columns.size(); ++i) {
        int width = columns[i].Width;
        if (width <= 0) {
            const TField* field
                = table && table->Active() ? table->FindField(columns[i].FieldName) : nullptr;
            const int chars = field && field->Size() > 0 ? std::min(field->Size(), 30) : 10;
            const int caption = m_view->fontMetrics().horizontalAdvance(
                columns[i].Caption.isEmpty() ? columns[i].FieldName : columns[i].Caption);
            width = std::max(chars * charWidth, caption) + 2 * charWidth;
        }
        m_view->setColumnWidth(i, width);
    }
    if (!columns.isEmpty())
        m_view->horizontalHeader()->setStretchLastSection(true);
}

void TDBGrid::windowRead(int row)
{
    if (row >= 0)
        m_view->selectRow(row);
    else
        m_view->clearSelection();
    const bool everything = m_model->atStart() && m_model->atEnd();
    m_scroll->setEnabled(!everything);
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(scrollValue());
}

int TDBGrid::scrollValue() const
{
    const int row = m_model->currentRow();
    if (row < 0 || (m_model->atStart() && row == 0))
        return 0;
    if (m_model->atEnd() && row == m_model->rowCount() - 1)
        return scrollMaximum;
    return scrollMaximum / 2;
}

// The bar stands for the table, not for the rows read: a step moves the current
// row, a page moves it by the rows shown, the ends go to the first and last row.
void TDBGrid::scrollAction(int action)
{
    tavro::vcl::guarded([&] {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            m_model->moveBy(1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            m_model->moveBy(-1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m_model->moveBy(m_model->capacity());
            break;
        case QAbstractSlider::SliderPageStepSub:
            m_model->moveBy(-m_model->capacity());
            break;
        case QAbstractSlider::SliderToMinimum:
            m_model->moveFirst();
            break;
        case QAbstractSlider::SliderToMaximum:
            m_model->moveLast();
            break;
        case QAbstractSlider::SliderMove: {
            const int position = m_scroll->sliderPosition();
            if (position <= scrollMaximum / 10)
                m_model->moveFirst();
            else if (position >= scrollMaximum - scrollMaximum / 10)
                m_model->moveLast();
            break;
        }
        default:
            break;
        }
    });
    // The bar shows where the current row is, not where the slider was pushed.
    m_scroll->setSliderPosition(scrollValue());
}
