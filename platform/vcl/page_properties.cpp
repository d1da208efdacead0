// The shared published-property rows of page controls. Part of the forms-on-Qt
// layer (platform/vcl).
#include "platform/vcl/page_properties.h"

#include "platform/vcl/align.h"

#include <QFont>
#include <QPalette>

#include <cmath>

namespace tavro::vcl::props {

namespace {

// Values the widget cannot show exactly (a TColor's identity, a positive font
// height, the charset) are held beside it as dynamic properties.
constexpr char kColor[] = "tavroColor";
constexpr char kFontColor[] = "tavroFontColor";
constexpr char kParentColor[] = "tavroParentColor";
constexpr char kParentFont[] = "tavroParentFont";
constexpr char kFontHeight[] = "tavroFontHeight";
constexpr char kCharset[] = "tavroFontCharset";
constexpr char kTabOrder[] = "tavroTabOrder";

constexpr int kScreenDpi = 96;
constexpr int kDefaultCharset = 1;

TPropertyInfo row(const QString& name, TPropertyKind kind, std::optional<QVariant> defaultValue,
                  std::function<QVariant(const QWidget&)> get,
                  std::function<void(QWidget&, const QVariant&)> set)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = kind;
    p.defaultValue = std::move(defaultValue);
    p.get = std::move(get);
    p.set = std::move(set);
    return p;
}

void setGeometryKeepingAlign(QWidget& w, const QRect& rect)
{
    const QSize old = w.size();
    w.setGeometry(rect);
    notifyResized(&w, old);
    realign(&w);
    if (alignOf(&w) != alNone)
        realign(w.parentWidget());
}

void markFontSet(QWidget& w)
{
    w.setProperty(kParentFont, false);
}

int heightToPixels(qint64 height)
{
    return int(qBound<qint64>(qint64(1), height < 0 ? -height : height, qint64(4096)));
}

qint64 fontHeight(const QWidget& w)
{
    const QFont f = w.font();
    const int pixels
        = f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * kScreenDpi / 72.0));
    const QVariant held = w.property(kFontHeight);
    if (held.isValid() && heightToPixels(held.toLongLong()) == pixels)
        return held.toLongLong();
    return -pixels;
}

void setFontHeight(QWidget& w, qint64 height)
{
    QFont f = w.font();
    f.setPixelSize(heightToPixels(height));
    w.setFont(f);
    w.setProperty(kFontHeight, height);
    markFontSet(w);
}

enum FontStyleBit { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

} // namespace

// A role whose brush nobody set shows the style's colour: the class's default.
bool roleIsSet(const QWidget& widget, QPalette::ColorRole role)
{
    return widget.testAttribute(Qt::WA_SetPalette)
           && widget.palette().isBrushSet(QPalette::Active, role);
}

TColor widgetColor(const QWidget& widget, TColor unset)
{
    if (!roleIsSet(widget, widget.backgroundRole()))
        return unset;
    const QColor shown = widget.palette().color(widget.backgroundRole());
    const QVariant held = widget.property(kColor);
    if (held.isValid() && toQColor(held.toLongLong()) == shown)
        return held.toLongLong();
    return fromQColor(shown);
}

void setWidgetColor(QWidget& widget, TColor color)
{
    QPalette p = widget.palette();
    p.setColor(widget.backgroundRole(), toQColor(color));
    widget.setPalette(p);
    widget.setProperty(kColor, color);
    widget.setProperty(kParentColor, false);
}

TColor widgetFontColor(const QWidget& widget)
{
    if (!roleIsSet(widget, widget.foregroundRole()))
        return clWindowTextValue;
    const QColor shown = widget.palette().color(widget.foregroundRole());
    const QVariant held = widget.property(kFontColor);
    if (held.isValid() && toQColor(held.toLongLong()) == shown)
        return held.toLongLong();
    return fromQColor(shown);
}

void setWidgetFontColor(QWidget& widget, TColor color)
{
    QPalette p = widget.palette();
    p.setColor(widget.foregroundRole(), toQColor(color));
    widget.setPalette(p);
    widget.setProperty(kFontColor, color);
}

bool widgetParentFont(const QWidget& widget)
{
    const QVariant held = widget.property(kParentFont);
    return !held.isValid() || held.toBool();
}

TPropertyInfo left()
{
    return row(
        "Left", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) { return QVariant(qint64(w.x())); },
        [](QWidget& w, const QVariant& v) { w.move(int(v.toLongLong()), w.y()); });
}

TPropertyInfo top()
{
    return row(
        "Top", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) { return QVariant(qint64(w.y())); },
        [](QWidget& w, const QVariant& v) { w.move(w.x(), int(v.toLongLong())); });
}

TPropertyInfo width()
{
    return row(
        "Width", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) { return QVariant(qint64(w.width())); },
        [](QWidget& w, const QVariant& v) {
            setGeometryKeepingAlign(w, QRect(w.pos(), QSize(int(v.toLongLong()), w.height())));
        });
}

TPropertyInfo height()
{
    return row(
        "Height", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) { return QVariant(qint64(w.height())); },
        [](QWidget& w, const QVariant& v) {
            setGeometryKeepingAlign(w, QRect(w.pos(), QSize(w.width(), int(v.toLongLong()))));
        });
}

TPropertyInfo hint()
{
    return row(
        "Hint", TPropertyKind::String, std::nullopt,
        [](const QWidget& w) { return QVariant(w.toolTip()); },
        [](QWidget& w, const QVariant& v) { w.setToolTip(v.toString()); });
}

TPropertyInfo enabled()
{
    // The property itself, not whether a disabled parent greys the control.
    return row(
        "Enabled", TPropertyKind::Boolean, QVariant(true),
        [](const QWidget& w) { return QVariant(!w.testAttribute(Qt::WA_ForceDisabled)); },
        [](QWidget& w, const QVariant& v) { w.setEnabled(v.toBool()); });
}

TPropertyInfo visible()
{
    // Hidden only when hidden on purpose; a control not yet on screen is Visible.
    return row(
        "Visible", TPropertyKind::Boolean, QVariant(true),
        [](const QWidget& w) {
            return QVariant(!(w.testAttribute(Qt::WA_WState_ExplicitShowHide) && w.isHidden()));
        },
        [](QWidget& w, const QVariant& v) { w.setVisible(v.toBool()); });
}

TPropertyInfo align()
{
    TPropertyInfo p = row(
        "Align", TPropertyKind::Enumeration, QVariant(qint64(alNone)),
        [](const QWidget& w) { return QVariant(qint64(alignOf(&w))); },
        [](QWidget& w, const QVariant& v) { setAlignOf(&w, TAlign(v.toLongLong())); });
    p.identifiers = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    return p;
}

QList<TPropertyInfo> constraints()
{
    auto limit = [](const QString& name, int (QWidget::*get)() const, void (QWidget::*set)(int),
                    bool isMax) {
        return row(
            "Constraints." + name, TPropertyKind::Integer, QVariant(qint64(0)),
            [get, isMax](const QWidget& w) {
                const int v = (w.*get)();
                return QVariant(qint64(isMax && v >= QWIDGETSIZE_MAX ? 0 : v));
            },
            [set, isMax](QWidget& w, const QVariant& v) {
                const int n
                    = int(qBound<qint64>(qint64(0), v.toLongLong(), qint64(QWIDGETSIZE_MAX)));
                (w.*set)(isMax && n == 0 ? QWIDGETSIZE_MAX : n);
            });
    };
    return {limit("MaxHeight", &QWidget::maximumHeight, &QWidget::setMaximumHeight, true),
            limit("MaxWidth", &QWidget::maximumWidth, &QWidget::setMaximumWidth, true),
            limit("MinHeight", &QWidget::minimumHeight, &QWidget::setMinimumHeight, false),
            limit("MinWidth", &QWidget::minimumWidth, &QWidget::setMinimumWidth, false)};
}

TPropertyInfo color(TColor defaultColor, bool hasParentColor)
{
    TPropertyInfo p = row(
        "Color", TPropertyKind::Color, QVariant(defaultColor),
        [defaultColor](const QWidget& w) { return QVariant(widgetColor(w, defaultColor)); },
        [](QWidget& w, const QVariant& v) {
            setWidgetColor(w, v.toLongLong());
            w.setAutoFillBackground(true);
        });
    if (hasParentColor)
        p.stored = [](const QWidget& w) {
            return !w.property(kParentColor).isValid() || !w.property(kParentColor).toBool();
        };
    return p;
}

TPropertyInfo parentColor(bool defaultValue)
{
    return row(
        "ParentColor", TPropertyKind::Boolean, QVariant(defaultValue),
        [defaultValue](const QWidget& w) {
            const QVariant held = w.property(kParentColor);
            return QVariant(held.isValid() ? held.toBool() : defaultValue);
        },
        [](QWidget& w, const QVariant& v) {
            w.setProperty(kParentColor, v.toBool());
            if (v.toBool()) {
                w.setProperty(kColor, QVariant());
                w.setAutoFillBackground(false);
            }
        });
}

QList<TPropertyInfo> font()
{
    auto whileOwnFont = [](const QWidget& w) { return !widgetParentFont(w); };
    TPropertyInfo charset = row(
        "Font.Charset", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) {
            const QVariant held = w.property(kCharset);
            return QVariant(held.isValid() ? held.toLongLong() : qint64(kDefaultCharset));
        },
        [](QWidget& w, const QVariant& v) {
            w.setProperty(kCharset, v.toLongLong());
            markFontSet(w);
        });
    charset.namedValues
        = {{"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
           {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
           {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
           {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
           {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
           {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
           {"OEM_CHARSET", 255}};
    TPropertyInfo fontColor = row(
        "Font.Color", TPropertyKind::Color, std::nullopt,
        [](const QWidget& w) { return QVariant(widgetFontColor(w)); },
        [](QWidget& w, const QVariant& v) {
            setWidgetFontColor(w, v.toLongLong());
            markFontSet(w);
        });
    TPropertyInfo height = row(
        "Font.Height", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) { return QVariant(fontHeight(w)); },
        [](QWidget& w, const QVariant& v) { setFontHeight(w, v.toLongLong()); });
    TPropertyInfo name = row(
        "Font.Name", TPropertyKind::String, std::nullopt,
        [](const QWidget& w) { return QVariant(w.font().family()); },
        [](QWidget& w, const QVariant& v) {
            QFont f = w.font();
            f.setFamily(v.toString());
            w.setFont(f);
            markFontSet(w);
        });
    TPropertyInfo pitch = kept("Font.Pitch");
    TPropertyInfo size = row(
        "Font.Size", TPropertyKind::Integer, std::nullopt,
        [](const QWidget& w) {
            return QVariant(qint64(std::lround(-fontHeight(w) * 72.0 / kScreenDpi)));
        },
        [](QWidget& w, const QVariant& v) {
            setFontHeight(w, -std::lround(v.toLongLong() * double(kScreenDpi) / 72.0));
        });
    size.readOnlyInStream = true;
    TPropertyInfo style = row(
        "Font.Style", TPropertyKind::Set, std::nullopt,
        [](const QWidget& w) {
            const QFont f = w.font();
            return QVariant(qint64((f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0)
                                   | (f.underline() ? fsUnderline : 0)
                                   | (f.strikeOut() ? fsStrikeOut : 0)));
        },
        [](QWidget& w, const QVariant& v) {
            const qint64 bits = v.toLongLong();
            QFont f = w.font();
            f.setBold(bits & fsBold);
            f.setItalic(bits & fsItalic);
            f.setUnderline(bits & fsUnderline);
            f.setStrikeOut(bits & fsStrikeOut);
            w.setFont(f);
            markFontSet(w);
        });
    style.identifiers = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    QList<TPropertyInfo> all{charset, fontColor, height, name, pitch, size, style};
    for (TPropertyInfo& p : all) {
        if (p.kind != TPropertyKind::Kept)
            p.stored = whileOwnFont;
    }
    return all;
}

TPropertyInfo parentFont()
{
    return row(
        "ParentFont", TPropertyKind::Boolean, QVariant(true),
        [](const QWidget& w) { return QVariant(widgetParentFont(w)); },
        [](QWidget& w, const QVariant& v) {
            w.setProperty(kParentFont, v.toBool());
            if (v.toBool()) {
                w.setFont(QFont());
                w.setProperty(kFontHeight, QVariant());
            }
        });
}

TPropertyInfo tabOrder()
{
    return row(
        "TabOrder", TPropertyKind::Integer, QVariant(qint64(-1)),
        [](const QWidget& w) {
            const QVariant held = w.property(kTabOrder);
            return QVariant(held.isValid() ? held.toLongLong() : qint64(-1));
        },
        [](QWidget& w, const QVariant& v) { w.setProperty(kTabOrder, v.toLongLong()); });
}

TPropertyInfo tabStop(bool defaultValue)
{
    return row(
        "TabStop", TPropertyKind::Boolean, QVariant(defaultValue),
        [](const QWidget& w) { return QVariant(bool(w.focusPolicy() & Qt::TabFocus)); },
        [](QWidget& w, const QVariant& v) {
            w.setFocusPolicy(v.toBool() ? Qt::StrongFocus : Qt::ClickFocus);
        });
}

} // namespace tavro::vcl::props
