// TColor identifiers and their screen colours. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/tcolor.h"

namespace tavro::vcl {

namespace {

constexpr qint64 sys(int index)
{
    return qint32(clSystem | TColor(index));
}

// The system colours in the Windows classic scheme the pages were designed with.
constexpr QRgb kSystemRgb[]
    = {0xC8C8C8, 0x000000, 0x0054E3, 0x7A96DF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
       0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x316AC5, 0xFFFFFF, 0xF0F0F0,
       0xA0A0A0, 0x808080, 0x000000, 0xD8E4F8, 0xFFFFFF, 0x404040, 0xE3E3E3, 0x000000,
       0xFFFFE1, 0x000000, 0x000000, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

} // namespace

const QList<QPair<QString, qint64>>& colorIdentifiers()
{
    static const QList<QPair<QString, qint64>> table = {
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0},
        {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},
        {"clNone", clNoneValue},
        {"clDefault", clDefaultValue},
        {"clScrollBar", sys(0)},
        {"clBackground", sys(1)},
        {"clActiveCaption", sys(2)},
        {"clInactiveCaption", sys(3)},
        {"clMenu", sys(4)},
        {"clWindow", sys(5)},
        {"clWindowFrame", sys(6)},
        {"clMenuText", sys(7)},
        {"clWindowText", sys(8)},
        {"clCaptionText", sys(9)},
        {"clActiveBorder", sys(10)},
        {"clInactiveBorder", sys(11)},
        {"clAppWorkSpace", sys(12)},
        {"clHighlight", sys(13)},
        {"clHighlightText", sys(14)},
        {"clBtnFace", sys(15)},
        {"clBtnShadow", sys(16)},
        {"clGrayText", sys(17)},
        {"clBtnText", sys(18)},
        {"clInactiveCaptionText", sys(19)},
        {"clBtnHighlight", sys(20)},
        {"cl3DDkShadow", sys(21)},
        {"cl3DLight", sys(22)},
        {"clInfoText", sys(23)},
        {"clInfoBk", sys(24)},
        {"clHotLight", sys(26)},
        {"clGradientActiveCaption", sys(27)},
        {"clGradientInactiveCaption", sys(28)},
        {"clMenuHighlight", sys(29)},
        {"clMenuBar", sys(30)},
    };
    return table;
}

QColor toQColor(TColor color)
{
    const quint32 bits = quint32(color);
    if ((bits & 0xFF000000u) == quint32(clSystem)) {
        const quint32 index = bits & 0xFFu;
        if (index < std::size(kSystemRgb))
            return QColor(kSystemRgb[index]);
        return QColor(Qt::black);
    }
    if (color == clNoneValue)
        return QColor(Qt::transparent);
    if (color == clDefaultValue)
        return QColor(kSystemRgb[15]);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor fromQColor(const QColor& color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

} // namespace tavro::vcl
