// TColor, the class library's colour value as component streams store it: 0x00BBGGRR
// for an RGB colour, 0xFF0000nn for system colour nn, with the identifiers "clRed",
// "clBtnFace" ... Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

using TColor = qint64;

namespace tavro::vcl {

constexpr TColor clBlackValue = 0x000000;
constexpr TColor clWhiteValue = 0xFFFFFF;
constexpr TColor clSystem = 0xFF000000;
constexpr TColor clBtnFaceValue = qint32(clSystem | 15);
constexpr TColor clWindowValue = qint32(clSystem | 5);
constexpr TColor clWindowTextValue = qint32(clSystem | 8);
constexpr TColor clBtnTextValue = qint32(clSystem | 18);
constexpr TColor clNoneValue = 0x1FFFFFFF;
constexpr TColor clDefaultValue = 0x20000000;

// Every colour identifier with its value (system colours as the negative 32-bit
// numbers the stream stores).
const QList<QPair<QString, qint64>>& colorIdentifiers();

// The colour on screen; system colours in the fixed scheme of the touch forms.
QColor toQColor(TColor color);
// An RGB TColor; a colour equal to a named standard colour keeps nothing extra.
TColor fromQColor(const QColor& color);

} // namespace tavro::vcl
