// Tests of the run-time designer: its geometry, selection by mouse, moving and
// sizing with the mouse and the keys, the fixed outer panels, the hot key, the
// align operations and the inspector over the class registry.
#include "platform/vcl/align_palette.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/form.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/object_inspector.h"
#include "platform/vcl/panel.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavro::vcl::design;

TEST(DesignerGeometry, SnapsToTheNearestGridLine)
{
    const struct
    {
        int v, grid, want;
    } cases[] = {{0, 8, 0}, {3, 8, 0}, {4, 8, 8}, {12, 8, 16}, {-3, 8, 0}, {-5, 8, -8}, {7, 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " on " << c.grid);
        EXPECT_EQ(snapped(c.v, c.grid), c.want);
    }
}

TEST(DesignerGeometry, EachHandleMovesItsOwnEdges)
{
    const QRect start(16, 16, 40, 24);
    const QPoint d(8, 8);
    const struct
    {
        const char* name;
        Handle h;
        QRect want;
    } cases[] = {
        {"top left", Handle::TopLeft, QRect(24, 24, 32, 16)},
        {"top", Handle::Top, QRect(16, 24, 40, 16)},
        {"top right", Handle::TopRight, QRect(16, 24, 48, 16)},
        {"right", Handle::Right, QRect(16, 16, 48, 24)},
        {"bottom right", Handle::BottomRight, QRect(16, 16, 48, 32)},
        {"bottom", Handle::Bottom, QRect(16, 16, 40, 32)},
        {"bottom left", Handle::BottomLeft, QRect(24, 16, 32, 32)},
        {"left", Handle::Left, QRect(24, 16, 32, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resizedRect(start, c.h, d, 8), c.want);
        EXPECT_EQ(handleAt(start, handleRect(start, c.h).center()), c.h);
    }
    // Dragging an edge past the other one stops at the smallest extent.
    EXPECT_EQ(resizedRect(start, Handle::Right, QPoint(-100, 0), 1).width(), kMinExtent);
    EXPECT_EQ(handleAt(start, start.center()), Handle::None);
}

TEST(DesignerGeometry, AlignOperationsFollowTheFirstRectangle)
{
    const QList<QRect> rects{{10, 10, 40, 20}, {30, 50, 20, 10}, {100, 30, 60, 30}};
    const QSize window(300, 200);
    const struct
    {
        const char* name;
        AlignOp op;
        QList<QRect> want;
    } cases[] = {
        {"lefts", AlignOp::Lefts, {{10, 10, 40, 20}, {10, 50, 20, 10}, {10, 30, 60, 30}}},
        {"rights", AlignOp::Rights, {{10, 10, 40, 20}, {30, 50, 20, 10}, {-10, 30, 60, 30}}},
        {"tops", AlignOp::Tops, {{10, 10, 40, 20}, {30, 10, 20, 10}, {100, 10, 60, 30}}},
        {"bottoms", AlignOp::Bottoms, {{10, 10, 40, 20}, {30, 20, 20, 10}, {100, 0, 60, 30}}},
        {"horizontal centres", AlignOp::HorizontalCentres,
         {{10, 10, 40, 20}, {20, 50, 20, 10}, {0, 30, 60, 30}}},
        {"vertical centres", AlignOp::VerticalCentres,
         {{10, 10, 40, 20}, {30, 15, 20, 10}, {100, 5, 60, 30}}},
        {"centre horizontally", AlignOp::CentreHorizontallyInWindow,
         {{130, 10, 40, 20}, {140, 50, 20, 10}, {120, 30, 60, 30}}},
        {"centre vertically", AlignOp::CentreVerticallyInWindow,
         {{10, 90, 40, 20}, {30, 95, 20, 10}, {100, 85, 60, 30}}},
        {"same width", AlignOp::SameWidth, {{10, 10, 40, 20}, {30, 50, 40, 10}, {100, 30, 40, 30}}},
        {"same height", AlignOp::SameHeight,
         {{10, 10, 40, 20}, {30, 50, 20, 20}, {100, 30, 60, 20}}},
        // Span 10..160 holds 120 of width: two gaps of 15.
        {"space horizontally", AlignOp::SpaceEquallyHorizontally,
         {{10, 10, 40, 20}, {65, 50, 20, 10}, {100, 30, 60, 30}}},
        // By top: 10 (h 20), 30 (h 30), 50 (h 10): 60 of height in a span of 50 overlap
        // by 5 at each gap.
        {"space vertically", AlignOp::SpaceEquallyVertically,
         {{10, 10, 40, 20}, {30, 50, 20, 10}, {100, 25, 60, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alignedRects(rects, c.op, window), c.want);
    }
}

namespace {

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers mods)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(w, &e);
}

void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// A form with a page's two outer panels, two shaped buttons, a label and a memo,
// shown offscreen with its designer on.
struct DesignedPage : ::testing::Test
{
    tavro::test::ScriptedModalHost host;
    TForm form;
    TPanel* Panel2 = new TPanel(&form, QStringLiteral("Panel2"));
    TPanel* surface = new TPanel(Panel2, QStringLiteral("TavroPOS_Panel"));
    TfcShapeBtn* Button1 = new TfcShapeBtn(surface, QStringLiteral("Button1"));
    TfcShapeBtn* Button2 = new TfcShapeBtn(surface, QStringLiteral("Button2"));
    TfcLabel* Label1 = new TfcLabel(surface, QStringLiteral("Label1"));
    TMemo* Memo1 = new TMemo(surface, QStringLiteral("Memo1"));
    TDreamDesigner* designer = new TDreamDesigner(&form, QStringLiteral("DreamDesigner1"));
    int changes = 0;
    int presses = 0;

    DesignedPage()
    {
        RegisterComponents(QStringLiteral("TavroWindows"),
                           {&TfcShapeBtn::classInfo(), &TfcLabel::classInfo()});
        form.resize(424, 311);
        Panel2->setAlign(alClient);
        surface->setAlign(alClient);
        Button1->setBounds(16, 16, 80, 40);
        Button2->setBounds(120, 16, 80, 40);
        Label1->setBounds(16, 100, 60, 20);
        Memo1->setBounds(120, 100, 100, 60);
        Button1->OnClick = [this] { ++presses; };
        designer->setDesignedComponent(Panel2);
        designer->setHotKey(QKeySequence(Qt::CTRL | Qt::Key_F12));
        designer->setShowInspector(false);
        designer->OnChange = [this] { ++changes; };
        form.show();
        designer->setActive(true);
    }

    // A press, a move in steps and a release, as the mouse makes them.
    void drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        // The screen positions are fixed at the press, as a real mouse's are, while
        // the widget under it moves.
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, at, origin + at, b, held, mods);
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void click(QWidget* w, QPoint at = {5, 5}, Qt::KeyboardModifiers mods = {})
    {
        mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
        mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
    }
};

} // namespace

TEST_F(DesignedPage, ClicksSelectAndShiftClicksAddOrRemove)
{
    click(Button1);
    EXPECT_EQ(designer->Selection(), QList<QWidget*>{Button1});
    click(Label1, {2, 2}, Qt::ShiftModifier);
    EXPECT_EQ(designer->Selection(), (QList<QWidget*>{Button1, Label1}));
    click(Button1, {5, 5}, Qt::ShiftModifier);
    EXPECT_EQ(designer->Selection(), QList<QWidget*>{Label1});
    // A click inside the memo's text area selects the memo itself.
    click(Memo1->viewport());
    EXPECT_EQ(designer->Selection(), QList<QWidget*>{Memo1});
    click(surface, {300, 250});
    EXPECT_TRUE(designer->Selection().isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST_F(DesignedPage, ButtonsAreNotPressedInDesignMode)
{
    click(Button1, {40, 20});
    EXPECT_EQ(presses, 0);
    designer->setActive(false);
    click(Button1, {40, 20});
    EXPECT_EQ(presses, 1);
}

TEST_F(DesignedPage, RubberBandSelectsTheControlsItTouches)
{
    drag(surface, {10, 10}, {130, 30});
    EXPECT_EQ(designer->Selection(), (QList<QWidget*>{Button1, Button2}));
    drag(surface, {10, 90}, {30, 110}, Qt::ShiftModifier);
    EXPECT_EQ(designer->Selection(), (QList<QWidget*>{Button1, Button2, Label1}));
}

TEST_F(DesignedPage, OuterPanelsCannotBeSelectedMovedOrDeleted)
{
    EXPECT_FALSE(designer->isSelectable(Panel2));
    EXPECT_FALSE(designer->isSelectable(surface));
    designer->setSelection({Panel2, surface});
    EXPECT_TRUE(designer->Selection().isEmpty());
    const QRect before = surface->geometry();
    drag(surface, {300, 250}, {340, 280});
    keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(surface->geometry(), before);
    EXPECT_EQ(surface->parentWidget(), Panel2);
    EXPECT_EQ(changes, 0);
}

TEST_F(DesignedPage, DragMovesTheSelectionOnTheGridAndReportsOnce)
{
    click(Button2, {5, 5}, Qt::ShiftModifier);
    designer->setSelection({Button1, Button2});
    drag(Button1, {10, 10}, {35, 21});
    // 16 + 25 = 41 snaps to 40, 16 + 11 = 27 to 24; Button2 keeps its distance.
    EXPECT_EQ(Button1->geometry(), QRect(40, 24, 80, 40));
    EXPECT_EQ(Button2->geometry(), QRect(144, 24, 80, 40));
    EXPECT_EQ(changes, 1);
    // A click without moving changes nothing.
    click(Button1, {10, 10});
    EXPECT_EQ(changes, 1);
}

TEST_F(DesignedPage, BottomRightHandleResizes)
{
    designer->select(Button1);
    const QPoint handle = Button1->mapTo(&form, QPoint(80, 40));
    // The press lands on whatever lies under the handle: here the surface.
    drag(surface, surface->mapFrom(&form, handle), surface->mapFrom(&form, handle + QPoint(30, 14)));
    EXPECT_EQ(Button1->geometry(), QRect(16, 16, 112, 56));
    EXPECT_EQ(designer->Selection(), QList<QWidget*>{Button1});
    EXPECT_EQ(changes, 1);
}

TEST_F(DesignedPage, ArrowKeysMoveAndSizeByGridOrPixel)
{
    designer->select(Label1);
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QRect want;
    } steps[] = {
        {"right", Qt::Key_Right, {}, QRect(24, 100, 60, 20)},
        {"down", Qt::Key_Down, {}, QRect(24, 104, 60, 20)},
        {"ctrl left", Qt::Key_Left, Qt::ControlModifier, QRect(23, 104, 60, 20)},
        {"left to the grid line", Qt::Key_Left, {}, QRect(16, 104, 60, 20)},
        {"shift right", Qt::Key_Right, Qt::ShiftModifier, QRect(16, 104, 64, 20)},
        {"shift up to the grid line", Qt::Key_Up, Qt::ShiftModifier, QRect(16, 104, 64, 16)},
        {"ctrl shift down", Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier,
         QRect(16, 104, 64, 17)},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        keyClick(&form, s.key, s.mods);
        EXPECT_EQ(Label1->geometry(), s.want);
        EXPECT_EQ(changes, ++n);
    }
}

TEST_F(DesignedPage, DeleteRemovesTheSelectionAtOnce)
{
    designer->setSelection({Button1, Label1});
    keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Button1")), nullptr);
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Label1")), nullptr);
    EXPECT_NE(form.findChild<QWidget*>(QStringLiteral("Button2")), nullptr);
    EXPECT_TRUE(designer->Selection().isEmpty());
    EXPECT_EQ(changes, 1);
}

TEST_F(DesignedPage, StackingOrderChangesWithFrontAndBack)
{
    designer->select(Button1);
    designer->bringToFront();
    EXPECT_EQ(surface->children().last(), Button1);
    designer->sendToBack();
    EXPECT_EQ(surface->children().first(), Button1);
    EXPECT_EQ(changes, 2);
}

TEST_F(DesignedPage, HotKeyTogglesDesignMode)
{
    keyClick(&form, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(designer->Active());
    keyClick(Button1, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(designer->Active());
}

TEST_F(DesignedPage, AlignPaletteAppliesToTheSelection)
{
    designer->setSelection({Button1, Label1});
    TAlignPalette* palette = designer->AlignPalette();
    EXPECT_FALSE(palette->button(AlignOp::SpaceEquallyHorizontally)->isEnabled());
    palette->button(AlignOp::Rights)->click();
    EXPECT_EQ(Label1->x(), 36);
    palette->button(AlignOp::SameWidth)->click();
    EXPECT_EQ(Label1->width(), 80);
    EXPECT_EQ(changes, 2);
}

TEST_F(DesignedPage, InspectorEditsThroughTheRegistryAndHidesNamedProperties)
{
    designer->setHiddenProperties({QStringLiteral("Hint")});
    designer->select(Button1);
    TObjectInspector* inspector = designer->Inspector();
    const QStringList shown = inspector->shownProperties();
    EXPECT_EQ(shown.front(), QStringLiteral("Name"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Caption")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Font.Name")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Hint")));
    for (const QString& name : shown)
        EXPECT_FALSE(name.startsWith(QStringLiteral("On"))) << name.toStdString();

    EXPECT_TRUE(inspector->setValue(QStringLiteral("Caption"), QStringLiteral("Coffee")));
    EXPECT_EQ(Button1->Caption(), QStringLiteral("Coffee"));
    EXPECT_TRUE(inspector->setValue(QStringLiteral("Left"), qint64(48)));
    EXPECT_EQ(Button1->x(), 48);
    EXPECT_EQ(changes, 2);
    // A move shows in the inspector's editor.
    designer->moveSelection(8, 0);
    auto* left = qobject_cast<QAbstractSpinBox*>(inspector->editorFor(QStringLiteral("Left")));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), QStringLiteral("56"));
}

TEST_F(DesignedPage, InspectorRefusesATakenOrInvalidName)
{
    designer->select(Button1);
    TObjectInspector* inspector = designer->Inspector();
    host.expectMessage(QStringLiteral("A component named Button2 already exists."));
    EXPECT_FALSE(inspector->rename(QStringLiteral("Button2")));
    host.expectMessage(QStringLiteral("'9lives' is not a valid component name."));
    EXPECT_FALSE(inspector->rename(QStringLiteral("9lives")));
    EXPECT_EQ(Button1->objectName(), QStringLiteral("Button1"));
    EXPECT_TRUE(inspector->rename(QStringLiteral("Coffee")));
    EXPECT_EQ(Button1->objectName(), QStringLiteral("Coffee"));
    host.verify();
}
