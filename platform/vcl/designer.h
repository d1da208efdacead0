// TDreamDesigner: the run-time form designer of a form's page panel. In design
// mode it selects controls (click, Shift-click, rubber band), moves and resizes
// them with the mouse (eight handles) and the keys, snaps to a grid, deletes and
// restacks them, and shows its object inspector and align palette; it reads and
// writes page files. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/designer_geometry.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QKeyEvent;
class TAlignPalette;
class TObjectInspector;

namespace tavro::vcl::design {
class DesignerOverlay;
}

class TDreamDesigner : public QObject
{
    Q_OBJECT

public:
    // `form` holds the designer: keys and clicks inside it are the designer's in
    // design mode, and it is the root and owner of what a page read brings.
    explicit TDreamDesigner(QWidget* form, const QString& name = {});
    ~TDreamDesigner() override;

    QWidget* Form() const { return m_form; }

    // The control whose children are designed; design is limited to it. The
    // control itself and the panels that fill their parents (alClient) stay put.
    QWidget* DesignedComponent() const { return m_root; }
    void setDesignedComponent(QWidget* control);

    // Design mode.
    bool Active() const { return m_active; }
    void setActive(bool on);
    void toggleActive() { setActive(!m_active); }

    QKeySequence HotKey() const { return m_hotKey; }
    void setHotKey(const QKeySequence& key);

    bool SnapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    int GridStep() const { return m_grid; }
    void setGridStep(int step);

    bool ShowInspector() const { return m_showInspector; }
    void setShowInspector(bool on);
    bool ShowAlignPalette() const { return m_showAlignPalette; }
    void setShowAlignPalette(bool on);
    // Properties the inspector never shows, by name ("TavroPOSPassword").
    QStringList HiddenProperties() const { return m_hiddenProperties; }
    void setHiddenProperties(const QStringList& names);
    // Panels kept in place besides the fills, by name (the page's outer panels
    // "Panel2" and "TavroPOS_Panel" unless changed).
    QStringList FixedControlNames() const { return m_fixedNames; }
    void setFixedControlNames(const QStringList& names);
    // A frame with several designers shows only the active document's tool windows.
    bool ToolWindowsAllowed() const { return m_toolWindowsAllowed; }
    void setToolWindowsAllowed(bool on);

    TObjectInspector* Inspector();
    TAlignPalette* AlignPalette();

    // Selection: controls inside the designed component that may be moved.
    QList<QWidget*> Selection() const;
    bool isSelected(QWidget* control) const;
    bool isSelectable(const QWidget* control) const;
    void select(QWidget* control);
    void setSelection(const QList<QWidget*>& controls);
    void toggleSelected(QWidget* control);
    void clearSelection() { setSelection({}); }
    // The designable control a receiver of a click belongs to; nullptr when it is
    // a fixed panel (or outside the design).
    QWidget* controlFor(QWidget* receiver) const;
    // The fixed panel a receiver of a click stands on.
    QWidget* surfaceFor(QWidget* receiver) const;
    // The innermost fixed panel: where the program adds controls, and what the
    // inspector shows when nothing is selected.
    QWidget* pageSurface() const;

    // Editing commands; each one that changes the page reports a change.
    void moveSelection(int dx, int dy);
    void resizeSelection(int dw, int dh);
    void deleteSelection();
    void bringToFront();
    void sendToBack();
    void alignSelection(tavro::vcl::design::AlignOp op);
    // A control added by the program: selects it and reports the change.
    void componentInserted(QWidget* control);
    // A change made through the inspector or elsewhere in the designer.
    void notifyModified();

    // Page files. Reading into `control` first removes its children; reading as a
    // new component creates the stored panel under `parent`. Both leave the
    // page as read when the file turns out bad, and throw the file error.
    void LoadFromFile(const QString& fileName, QWidget* control);
    QWidget* LoadNewComponent(const QString& fileName, QWidget* parent);
    void SaveToFile(const QString& fileName, QWidget* control);
    // What the last read skipped (classes or properties this build does not know).
    QStringList LastWarnings() const { return m_warnings; }

    // The change event.
    std::function<void()> OnChange;

signals:
    void selectionChanged();
    // The page changed (after OnChange ran).
    void changed();
    void activeChanged(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Band };

    bool isFixed(const QWidget* widget) const;
    bool inForm(const QObject* object) const;
    bool inDesign(const QWidget* widget) const;
    bool mouseEvent(QWidget* receiver, QEvent* event);
    bool keyPress(QKeyEvent* event);
    void pressAt(QWidget* receiver, const QPoint& formPos, Qt::KeyboardModifiers mods);
    void dragTo(const QPoint& formPos);
    void release();
    void hoverAt(QWidget* receiver, const QPoint& formPos);
    void contextMenuAt(QWidget* receiver, const QPoint& globalPos);
    void selectNext(bool forward);
    QRect formRect(const QWidget* control) const;
    void setControlGeometry(QWidget* control, const QRect& r);
    void pruneSelection();
    void updateOverlay();
    void updateToolWindows();
    void placeToolWindows();
    void reportChange();
    void pageReplaced();

    QPointer<QWidget> m_form;
    QPointer<QWidget> m_root;
    bool m_active = false;
    QKeySequence m_hotKey;
    bool m_snap = true;
    int m_grid = tavro::vcl::design::kDefaultGrid;
    bool m_showInspector = true;
    bool m_showAlignPalette = false;
    bool m_toolWindowsAllowed = true;
    bool m_toolWindowsPlaced = false;
    QStringList m_hiddenProperties;
    QStringList m_fixedNames;
    QStringList m_warnings;
    QList<QPointer<QWidget>> m_selection;
    QPointer<tavro::vcl::design::DesignerOverlay> m_overlay;
    QPointer<TObjectInspector> m_inspector;
    QPointer<TAlignPalette> m_alignPalette;

    Drag m_drag = Drag::None;
    tavro::vcl::design::Handle m_handle = tavro::vcl::design::Handle::None;
    QPoint m_pressPos; // in the form's coordinates
    QList<QRect> m_startRects;
    QPointer<QWidget> m_bandSurface;
    QList<QWidget*> m_bandBase; // Shift-band adds to these
    bool m_dragChanged = false;
};
