// Fonts and screen placement of the touch-screen forms: Arial in pixel sizes (a
// metric-compatible Arial is installed on Linux) and centring on the primary
// screen. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// `family` at `pixelSize` pixels.
QFont vclFont(const QString& family, int pixelSize, bool bold = false);
// The forms' touch text: Arial, 19 pixels.
QFont touchFont();
// The receipt's fixed-pitch font.
QFont fixedPitchFont(int pixelSize = 15);
