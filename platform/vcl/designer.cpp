// TDreamDesigner: selection, mouse and key editing, tool windows. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/designer.h"

#include "platform/vcl/align.h"
#include "platform/vcl/align_palette.h"
#include "platform/vcl/designer_overlay_p.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/object_inspector.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

using namespace tavro::vcl::design;

namespace {

// The drag distance below which a click does not move the control.
constexpr int kClickSlop = 2;

// The next grid line from v in the direction of `dir` (+1 or -1).
int nextGridLine(int v, int dir, int grid)
{
    const int floor = v >= 0 ? v / grid * grid : -((-v + grid - 1) / grid * grid);
    if (dir > 0)
        return floor + grid;
    return floor == v ? v - grid : floor;
}

} // namespace

TDreamDesigner::TDreamDesigner(QWidget* form, const QString& name)
    : QObject(form)
    , m_form(form)
{
    Q_ASSERT(form);
    setObjectName(name);
    m_fixedNames = {QStringLiteral("Panel2"), QStringLiteral("TavroPOS_Panel")};
    qApp->installEventFilter(this);
}

TDreamDesigner::~TDreamDesigner()
{
    delete m_inspector.data();
    delete m_alignPalette.data();
    delete m_overlay.data();
}

void TDreamDesigner::setDesignedComponent(QWidget* control)
{
    m_root = control;
    clearSelection();
    updateOverlay();
}

void TDreamDesigner::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    m_drag = Drag::None;
    if (on) {
        if (!m_overlay)
            m_overlay = new DesignerOverlay(m_form);
        m_overlay->setGeometry(m_form->rect());
        m_overlay->show();
        m_overlay->raise();
        // Keys must reach the designer, not a control that held the focus.
        m_overlay->setFocus(Qt::OtherFocusReason);
    } else {
        m_selection.clear();
        if (m_overlay)
            m_overlay->hide();
        emit selectionChanged();
    }
    updateOverlay();
    updateToolWindows();
    emit activeChanged(on);
}

void TDreamDesigner::setHotKey(const QKeySequence& key)
{
    m_hotKey = key;
}

void TDreamDesigner::setGridStep(int step)
{
    m_grid = std::max(1, step);
    updateOverlay();
}

void TDreamDesigner::setShowInspector(bool on)
{
    m_showInspector = on;
    updateToolWindows();
}

void TDreamDesigner::setShowAlignPalette(bool on)
{
    m_showAlignPalette = on;
    updateToolWindows();
}

void TDreamDesigner::setHiddenProperties(const QStringList& names)
{
    m_hiddenProperties = names;
    if (m_inspector)
        m_inspector->refresh();
}

void TDreamDesigner::setFixedControlNames(const QStringList& names)
{
    m_fixedNames = names;
    pruneSelection();
}

void TDreamDesigner::setToolWindowsAllowed(bool on)
{
    m_toolWindowsAllowed = on;
    updateToolWindows();
}

TObjectInspector* TDreamDesigner::Inspector()
{
    if (!m_inspector) {
        m_inspector = new TObjectInspector(this, m_form->window());
        m_inspector->hide();
    }
    return m_inspector;
}

TAlignPalette* TDreamDesigner::AlignPalette()
{
    if (!m_alignPalette) {
        m_alignPalette = new TAlignPalette(this, m_form->window());
        m_alignPalette->hide();
    }
    return m_alignPalette;
}

// --- selection -------------------------------------------------------------

QList<QWidget*> TDreamDesigner::Selection() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_selection)
        if (w)
            out << w;
    return out;
}

bool TDreamDesigner::isSelected(QWidget* control) const
{
    return control && Selection().contains(control);
}

bool TDreamDesigner::isFixed(const QWidget* w) const
{
    return w == m_root || tavro::vcl::alignOf(w) == alClient
           || (!w->objectName().isEmpty() && m_fixedNames.contains(w->objectName()));
}

bool TDreamDesigner::isSelectable(const QWidget* control) const
{
    if (!control || !m_root || control == m_overlay || !m_root->isAncestorOf(control))
        return false;
    const QWidget* parent = control->parentWidget();
    return !isFixed(control) && parent && isFixed(parent);
}

bool TDreamDesigner::inForm(const QObject* object) const
{
    if (!m_form || !object->isWidgetType())
        return false;
    auto* w = static_cast<const QWidget*>(object);
    return w == m_form || m_form->isAncestorOf(w);
}

bool TDreamDesigner::inDesign(const QWidget* widget) const
{
    return m_root && (widget == m_root || m_root->isAncestorOf(widget));
}

QWidget* TDreamDesigner::controlFor(QWidget* receiver) const
{
    if (!receiver || !inDesign(receiver))
        return nullptr;
    QWidget* w = receiver;
    while (w && w != m_root && !isSelectable(w))
        w = w->parentWidget();
    return w && w != m_root ? w : nullptr;
}

QWidget* TDreamDesigner::surfaceFor(QWidget* receiver) const
{
    if (!receiver || !inDesign(receiver))
        return nullptr;
    QWidget* w = receiver;
    while (w != m_root && !isFixed(w))
        w = w->parentWidget();
    return w;
}

QWidget* TDreamDesigner::pageSurface() const
{
    if (!m_root)
        return nullptr;
    // The innermost fixed panel: the one the program adds its controls to.
    QWidget* surface = m_root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (QObject* child : surface->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w != m_overlay && isFixed(w)) {
                surface = w;
                deeper = true;
                break;
            }
        }
    }
    return surface;
}

void TDreamDesigner::select(QWidget* control)
{
    setSelection(control ? QList<QWidget*>{control} : QList<QWidget*>{});
}

void TDreamDesigner::setSelection(const QList<QWidget*>& controls)
{
    QList<QPointer<QWidget>> next;
    for (QWidget* w : controls)
        if (isSelectable(w) && !next.contains(w))
            next << w;
    if (next == m_selection)
        return;
    m_selection = next;
    updateOverlay();
    emit selectionChanged();
}

void TDreamDesigner::toggleSelected(QWidget* control)
{
    QList<QWidget*> now = Selection();
    if (now.contains(control))
        now.removeAll(control);
    else
        now << control;
    setSelection(now);
}

void TDreamDesigner::pruneSelection()
{
    const QList<QWidget*> now = Selection();
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : now)
        if (isSelectable(w))
            kept << w;
    if (kept != m_selection) {
        m_selection = kept;
        emit selectionChanged();
    }
    updateOverlay();
}

// --- geometry --------------------------------------------------------------

QRect TDreamDesigner::formRect(const QWidget* control) const
{
    return QRect(control->mapTo(m_form, QPoint(0, 0)), control->size());
}

void TDreamDesigner::setControlGeometry(QWidget* control, const QRect& r)
{
    const QSize old = control->size();
    control->setGeometry(r);
    tavro::vcl::notifyResized(control, old);
    tavro::vcl::realign(control);
    if (tavro::vcl::alignOf(control) != alNone)
        tavro::vcl::realign(control->parentWidget());
}

void TDreamDesigner::moveSelection(int dx, int dy)
{
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty() || (dx == 0 && dy == 0))
        return;
    for (QWidget* w : sel)
        setControlGeometry(w, w->geometry().translated(dx, dy));
    updateOverlay();
    reportChange();
}

void TDreamDesigner::resizeSelection(int dw, int dh)
{
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty() || (dw == 0 && dh == 0))
        return;
    bool any = false;
    for (QWidget* w : sel) {
        const QRect g = w->geometry();
        const QRect r(g.topLeft(), QSize(std::max(kMinExtent, g.width() + dw),
                                         std::max(kMinExtent, g.height() + dh)));
        if (r != g) {
            setControlGeometry(w, r);
            any = true;
        }
    }
    updateOverlay();
    if (any)
        reportChange();
}

void TDreamDesigner::deleteSelection()
{
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty())
        return;
    m_selection.clear();
    for (QWidget* w : sel) {
        // Out of the page at once (names are free again); freed once the event
        // that asked for it has been handled.
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    updateOverlay();
    emit selectionChanged();
    reportChange();
}

void TDreamDesigner::bringToFront()
{
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty())
        return;
    for (QWidget* w : sel)
        w->raise();
    updateOverlay();
    reportChange();
}

void TDreamDesigner::sendToBack()
{
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty())
        return;
    for (auto it = sel.crbegin(); it != sel.crend(); ++it)
        (*it)->lower();
    updateOverlay();
    reportChange();
}

void TDreamDesigner::alignSelection(AlignOp op)
{
    QList<QWidget*> sel = Selection();
    if (sel.isEmpty())
        return;
    QWidget* parent = sel.front()->parentWidget();
    sel.erase(std::remove_if(sel.begin(), sel.end(),
                             [parent](QWidget* w) { return w->parentWidget() != parent; }),
              sel.end());
    QList<QRect> rects;
    for (QWidget* w : sel)
        rects << w->geometry();
    const QList<QRect> after = alignedRects(rects, op, parent->contentsRect().size());
    bool any = false;
    for (int i = 0; i < sel.size(); ++i) {
        if (after[i] != rects[i]) {
            setControlGeometry(sel[i], after[i]);
            any = true;
        }
    }
    updateOverlay();
    if (any)
        reportChange();
}

void TDreamDesigner::componentInserted(QWidget* control)
{
    if (m_active && isSelectable(control))
        select(control);
    updateOverlay();
    reportChange();
}

void TDreamDesigner::notifyModified()
{
    updateOverlay();
    reportChange();
}

void TDreamDesigner::reportChange()
{
    if (OnChange)
        tavro::vcl::guarded(OnChange);
    emit changed();
}

// --- events ----------------------------------------------------------------

bool TDreamDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_form)
        return false;
    // The hot key works in and out of design mode, wherever the focus is in the form.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && !m_hotKey.isEmpty() && inForm(watched)
        && QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == m_hotKey) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            tavro::vcl::guarded([this] { toggleActive(); });
        return true;
    }
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (watched->isWidgetType() && inDesign(static_cast<QWidget*>(watched)))
            return mouseEvent(static_cast<QWidget*>(watched), event);
        return false;
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return watched->isWidgetType() && inDesign(static_cast<QWidget*>(watched));
    case QEvent::ShortcutOverride:
        // The hot key and the editing keys are the designer's while it is on.
        if (inForm(watched)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (inForm(watched))
            return keyPress(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::KeyRelease:
        return inForm(watched);
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::ZOrderChange:
        if (watched == m_form.data()
            || (watched->isWidgetType() && watched != m_overlay.data()
                && inDesign(static_cast<QWidget*>(watched))))
            updateOverlay();
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_form.data())
            updateToolWindows();
        return false;
    default:
        return false;
    }
}

bool TDreamDesigner::mouseEvent(QWidget* receiver, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = m_form->mapFromGlobal(mouse->globalPosition().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            tavro::vcl::guarded([&] { pressAt(receiver, pos, mouse->modifiers()); });
        else if (mouse->button() == Qt::RightButton)
            tavro::vcl::guarded(
                [&] { contextMenuAt(receiver, mouse->globalPosition().toPoint()); });
        return true;
    case QEvent::MouseMove:
        if (m_drag != Drag::None && (mouse->buttons() & Qt::LeftButton))
            tavro::vcl::guarded([&] { dragTo(pos); });
        else
            hoverAt(receiver, pos);
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            tavro::vcl::guarded([&] { release(); });
        return true;
    default:
        return true;
    }
}

void TDreamDesigner::pressAt(QWidget* receiver, const QPoint& pos, Qt::KeyboardModifiers mods)
{
    if (m_overlay)
        m_overlay->setFocus(Qt::MouseFocusReason);
    m_pressPos = pos;
    m_dragChanged = false;
    m_drag = Drag::None;
    const QList<QWidget*> sel = Selection();
    if (sel.size() == 1) {
        const Handle h = handleAt(formRect(sel.front()), pos);
        if (h != Handle::None) {
            m_drag = Drag::Resize;
            m_handle = h;
            m_startRects = {sel.front()->geometry()};
            return;
        }
    }
    const bool adding = mods & (Qt::ShiftModifier | Qt::ControlModifier);
    if (QWidget* c = controlFor(receiver)) {
        if (adding) {
            toggleSelected(c);
            return;
        }
        if (!isSelected(c))
            select(c);
        // The control clicked leads: the others keep their distance to it.
        QList<QWidget*> now = Selection();
        now.removeAll(c);
        now.prepend(c);
        m_selection.clear();
        for (QWidget* w : now)
            m_selection << w;
        m_drag = Drag::Move;
        m_startRects.clear();
        for (QWidget* w : now)
            m_startRects << w->geometry();
        return;
    }
    m_bandSurface = surfaceFor(receiver);
    m_bandBase = adding ? sel : QList<QWidget*>{};
    if (!adding)
        clearSelection();
    m_drag = Drag::Band;
}

void TDreamDesigner::dragTo(const QPoint& pos)
{
    const QPoint delta = pos - m_pressPos;
    const int grid = m_snap ? m_grid : 1;
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Move: {
        if (!m_dragChanged && delta.manhattanLength() < kClickSlop)
            return;
        const QList<QWidget*> sel = Selection();
        if (sel.size() != m_startRects.size())
            return;
        const QRect lead = m_startRects.front();
        const QWidget* parent = sel.front()->parentWidget();
        // Keep a corner of the control inside its panel so it can be caught again.
        const int maxLeft = parent->width() - kHandleSize;
        const int maxTop = parent->height() - kHandleSize;
        int left = std::clamp(snapped(lead.left() + delta.x(), grid), kHandleSize - lead.width(),
                              std::max(0, maxLeft));
        int top = std::clamp(snapped(lead.top() + delta.y(), grid), kHandleSize - lead.height(),
                             std::max(0, maxTop));
        const QPoint shift(left - lead.left(), top - lead.top());
        for (int i = 0; i < sel.size(); ++i) {
            const QRect r = m_startRects[i].translated(shift);
            if (sel[i]->geometry() != r) {
                setControlGeometry(sel[i], r);
                m_dragChanged = true;
            }
        }
        if (shift.isNull() && m_dragChanged) {
            for (int i = 0; i < sel.size(); ++i)
                setControlGeometry(sel[i], m_startRects[i]);
        }
        updateOverlay();
        return;
    }
    case Drag::Resize: {
        const QList<QWidget*> sel = Selection();
        if (sel.size() != 1)
            return;
        const QRect r = resizedRect(m_startRects.front(), m_handle, delta, grid);
        if (sel.front()->geometry() != r) {
            setControlGeometry(sel.front(), r);
            m_dragChanged = true;
        }
        updateOverlay();
        return;
    }
    case Drag::Band: {
        const QRect band = QRect(m_pressPos, pos).normalized();
        if (m_overlay)
            m_overlay->setRubberBand(band);
        QList<QWidget*> picked = m_bandBase;
        if (m_bandSurface) {
            for (QObject* child : m_bandSurface->children()) {
                auto* w = qobject_cast<QWidget*>(child);
                if (w && !w->isHidden() && isSelectable(w) && band.intersects(formRect(w))
                    && !picked.contains(w))
                    picked << w;
            }
        }
        setSelection(picked);
        return;
    }
    }
}

void TDreamDesigner::release()
{
    const Drag was = m_drag;
    m_drag = Drag::None;
    if (was == Drag::Band && m_overlay)
        m_overlay->setRubberBand({});
    if ((was == Drag::Move || was == Drag::Resize) && m_dragChanged) {
        m_dragChanged = false;
        updateOverlay();
        reportChange();
    }
}

void TDreamDesigner::hoverAt(QWidget* receiver, const QPoint& pos)
{
    const QList<QWidget*> sel = Selection();
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (sel.size() == 1)
        shape = handleCursor(handleAt(formRect(sel.front()), pos));
    if (shape == Qt::ArrowCursor && controlFor(receiver))
        shape = Qt::SizeAllCursor;
    receiver->setCursor(shape);
}

void TDreamDesigner::contextMenuAt(QWidget* receiver, const QPoint& globalPos)
{
    if (QWidget* c = controlFor(receiver)) {
        if (!isSelected(c))
            select(c);
    }
    const bool any = !Selection().isEmpty();
    auto* menu = new QMenu(m_form);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Bring to &Front"), this, &TDreamDesigner::bringToFront)->setEnabled(any);
    menu->addAction(tr("Send to &Back"), this, &TDreamDesigner::sendToBack)->setEnabled(any);
    menu->addSeparator();
    menu->addAction(tr("&Delete"), this, &TDreamDesigner::deleteSelection)->setEnabled(any);
    menu->addSeparator();
    menu->addAction(tr("&Object Inspector"), this, [this] { setShowInspector(true); });
    menu->addAction(tr("&Align Palette"), this, [this] { setShowAlignPalette(true); });
    menu->popup(globalPos);
}

bool TDreamDesigner::keyPress(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool fine = event->modifiers() & Qt::ControlModifier;
    int dirX = 0;
    int dirY = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dirX = -1;
        break;
    case Qt::Key_Right:
        dirX = 1;
        break;
    case Qt::Key_Up:
        dirY = -1;
        break;
    case Qt::Key_Down:
        dirY = 1;
        break;
    case Qt::Key_Delete:
        tavro::vcl::guarded([this] { deleteSelection(); });
        return true;
    case Qt::Key_Escape:
        clearSelection();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        selectNext(event->key() == Qt::Key_Tab && !shift);
        return true;
    default:
        return true;
    }
    const QList<QWidget*> sel = Selection();
    if (sel.isEmpty())
        return true;
    // Ctrl: one pixel; otherwise one grid step, to the next grid line.
    const int grid = (fine || !m_snap) ? 1 : m_grid;
    tavro::vcl::guarded([&] {
        const QRect lead = sel.front()->geometry();
        if (shift) {
            const int right = lead.left() + lead.width();
            const int bottom = lead.top() + lead.height();
            const int dw = dirX ? nextGridLine(right, dirX, grid) - right : 0;
            const int dh = dirY ? nextGridLine(bottom, dirY, grid) - bottom : 0;
            resizeSelection(dw, dh);
        } else {
            const int dx = dirX ? nextGridLine(lead.left(), dirX, grid) - lead.left() : 0;
            const int dy = dirY ? nextGridLine(lead.top(), dirY, grid) - lead.top() : 0;
            moveSelection(dx, dy);
        }
    });
    return true;
}

void TDreamDesigner::selectNext(bool forward)
{
    QWidget* surface = pageSurface();
    if (!surface)
        return;
    QList<QWidget*> controls;
    for (QObject* child : surface->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isHidden() && isSelectable(w))
            controls << w;
    }
    if (controls.isEmpty())
        return;
    const QList<QWidget*> sel = Selection();
    qsizetype i = sel.isEmpty() ? -1 : controls.indexOf(sel.front());
    if (i < 0)
        i = forward ? 0 : controls.size() - 1;
    else
        i = (i + (forward ? 1 : controls.size() - 1)) % controls.size();
    select(controls[i]);
}

// --- painting and tool windows ----------------------------------------------

void TDreamDesigner::updateOverlay()
{
    if (!m_overlay || !m_form)
        return;
    if (!m_active) {
        m_overlay->hide();
        return;
    }
    if (m_overlay->geometry() != m_form->rect())
        m_overlay->setGeometry(m_form->rect());
    m_overlay->raise();
    QList<QRect> rects;
    const QList<QWidget*> sel = Selection();
    for (QWidget* w : sel)
        rects << formRect(w);
    m_overlay->setSelection(rects, sel.size() == 1);
    QWidget* surface = pageSurface();
    if (surface && m_snap) {
        QRegion area(formRect(surface));
        for (QObject* child : surface->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isHidden() && w != m_overlay)
                area -= formRect(w);
        }
        m_overlay->setGrid(area, formRect(surface).topLeft(), m_grid);
    } else {
        m_overlay->setGrid({}, {}, 0);
    }
}

void TDreamDesigner::updateToolWindows()
{
    if (!m_form)
        return;
    const bool on = m_active && m_toolWindowsAllowed && m_form->isVisible();
    const bool inspector = on && m_showInspector;
    const bool palette = on && m_showAlignPalette;
    if ((inspector || palette) && !m_toolWindowsPlaced)
        placeToolWindows();
    if (inspector)
        Inspector()->show();
    else if (m_inspector)
        m_inspector->hide();
    if (palette)
        AlignPalette()->show();
    else if (m_alignPalette)
        m_alignPalette->hide();
}

void TDreamDesigner::placeToolWindows()
{
    m_toolWindowsPlaced = true;
    QWidget* top = m_form->window();
    const QRect frame = top->frameGeometry();
    QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    TObjectInspector* inspector = Inspector();
    TAlignPalette* palette = AlignPalette();
    // The tool windows get the window manager's frame that the designed window
    // has; until that window's frame is known, room is kept for a title bar.
    const QRect client = top->geometry();
    QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins.isNull() && !top->windowFlags().testFlag(Qt::FramelessWindowHint))
        margins = QMargins(4, 32, 4, 4);
    const int width = std::max(inspector->sizeHint().width(), inspector->minimumWidth());
    const ToolWindowPlaces places
        = toolWindowPlaces(frame, margins, width, palette->sizeHint(), avail);
    // move() places a window's frame, title bar included; setGeometry() would
    // place its client area and push the title bar above the screen.
    inspector->resize(places.inspector);
    inspector->move(places.inspectorFrame);
    palette->resize(places.palette);
    palette->move(places.paletteFrame);
}
