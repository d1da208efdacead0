// Fonts of the touch-screen forms. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/fonts.h"

QFont vclFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont touchFont()
{
    return vclFont(QStringLiteral("Arial"), 19);
}

QFont fixedPitchFont(int pixelSize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}
