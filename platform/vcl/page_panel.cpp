// Class tables of TPanel and TMemo: the published properties a page file may hold
// for them, in the class library's order. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/page_panel.h"

#include "platform/vcl/memo.h"
#include "platform/vcl/page_properties.h"
#include "platform/vcl/panel.h"

using namespace tavro::vcl;
using namespace tavro::vcl::props;

namespace {

constexpr char kScrollBars[] = "tavroScrollBars";

TPropertyInfo panelCaption()
{
    return string<TPanel>("Caption", &TPanel::Caption, &TPanel::setCaption);
}

TPropertyInfo memoLines()
{
    TPropertyInfo p;
    p.name = "Lines.Strings";
    p.kind = TPropertyKind::StringList;
    p.get = [](const QWidget& w) {
        return QVariant(static_cast<const TMemo&>(w).Lines()->toStringList());
    };
    p.set = [](QWidget& w, const QVariant& v) {
        static_cast<TMemo&>(w).Lines()->Assign(v.toStringList());
    };
    return p;
}

TPropertyInfo memoScrollBars()
{
    TPropertyInfo p;
    p.name = "ScrollBars";
    p.kind = TPropertyKind::Enumeration;
    p.identifiers = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
    p.defaultValue = QVariant(qint64(ssNone));
    p.get = [](const QWidget& w) {
        const QVariant held = w.property(kScrollBars);
        return QVariant(held.isValid() ? held.toLongLong() : qint64(ssNone));
    };
    p.set = [](QWidget& w, const QVariant& v) {
        w.setProperty(kScrollBars, v.toLongLong());
        static_cast<TMemo&>(w).setScrollBars(TScrollStyle(v.toLongLong()));
    };
    return p;
}

TClassInfo makePanel()
{
    TClassInfo c;
    c.className = "TPanel";
    c.metaObject = &TPanel::staticMetaObject;
    c.acceptsControls = true;
    c.create = [](QWidget* parent) -> QWidget* { return new TPanel(parent); };
    TPropertyInfo bevelOuter = enumeration<TPanel, TBevelCut>(
        "BevelOuter", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, &TPanel::BevelOuter,
        &TPanel::setBevelOuter, bvRaised);
    c.ownProperties = rows(
        tag<TPanel>(), left(), top(), width(), height(), kept("Cursor"), hint(), align(),
        kept("Alignment"), kept("Anchors"), kept("AutoSize"), kept("BevelInner"), bevelOuter,
        kept("BevelWidth"), kept("BorderWidth"), kept("BorderStyle"), panelCaption(),
        color(clBtnFaceValue, true), constraints(), kept("Ctl3D"), kept("DragCursor"),
        kept("DragKind"), kept("DragMode"), enabled(), kept("FullRepaint"), font(), kept("Locked"),
        parentColor(false), kept("ParentCtl3D"), parentFont(), kept("ParentShowHint"),
        kept("PopupMenu"), kept("ShowHint"), tabOrder(), kept("TabStop"), visible());
    return c;
}

TClassInfo makeMemo()
{
    TClassInfo c;
    c.className = "TMemo";
    c.metaObject = &TMemo::staticMetaObject;
    c.create = [](QWidget* parent) -> QWidget* { return new TMemo(parent); };
    c.ownProperties = rows(
        tag<TMemo>(), left(), top(), width(), height(), kept("Cursor"), hint(), align(),
        kept("Alignment"), kept("Anchors"), kept("BorderStyle"), color(clWindowValue, true),
        constraints(), kept("Ctl3D"), kept("DragCursor"), kept("DragKind"), kept("DragMode"),
        enabled(), font(), kept("HideSelection"), kept("ImeMode"), kept("ImeName"), memoLines(),
        integer<TMemo>("MaxLength", &TMemo::MaxLength, &TMemo::setMaxLength, 0), kept("OEMConvert"),
        parentColor(false), kept("ParentCtl3D"), parentFont(), kept("ParentShowHint"),
        kept("PopupMenu"), boolean<TMemo>("ReadOnly", &TMemo::ReadOnly, &TMemo::setReadOnly, false),
        memoScrollBars(), kept("ShowHint"), tabOrder(), tabStop(true), visible(),
        kept("WantReturns"), kept("WantTabs"),
        boolean<TMemo>("WordWrap", &TMemo::WordWrap, &TMemo::setWordWrap, true));
    return c;
}

} // namespace

const TClassInfo& panelClassInfo()
{
    static const TClassInfo info = makePanel();
    return info;
}

const TClassInfo& memoClassInfo()
{
    static const TClassInfo info = makeMemo();
    return info;
}
