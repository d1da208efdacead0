// TfcLabel and its class table. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/fc_label.h"

#include "platform/vcl/page_properties.h"

using namespace tavro::vcl;

TfcLabel::TfcLabel(QWidget* parent, const QString& name, const QString& caption)
    : TLabel(parent, name, caption)
{}

void TfcLabel::setTransparent(bool on)
{
    m_transparent = on;
    TLabel::setTransparent(on);
}

const TClassInfo& TfcLabel::classInfo()
{
    static const TClassInfo info = [] {
        namespace p = tavro::vcl::props;
        TClassInfo c;
        c.className = "TfcLabel";
        c.metaObject = &TfcLabel::staticMetaObject;
        c.create = [](QWidget* parent) -> QWidget* { return new TfcLabel(parent); };
        c.ownProperties = p::rows(
            p::tag<TfcLabel>(), p::left(), p::top(), p::width(), p::height(), p::kept("Cursor"),
            p::hint(), p::kept("Anchors"), p::constraints(), p::align(),
            p::boolean<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::setAutoSize, true),
            p::string<TLabel>("Caption", &TLabel::Caption, &TLabel::setCaption),
            p::color(clBtnFaceValue, true), p::kept("DragCursor"), p::kept("DragMode"),
            p::enabled(), p::kept("FocusControl"), p::font(), p::parentColor(true), p::parentFont(),
            p::kept("ParentShowHint"), p::kept("PopupMenu"), p::kept("ShowHint"),
            p::kept("TextOptions.*"),
            p::boolean<TfcLabel>("Transparent", &TfcLabel::Transparent, &TfcLabel::setTransparent,
                                 false),
            p::visible());
        return c;
    }();
    return info;
}
