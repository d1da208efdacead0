// The Screen object. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen g_screen;

QScreen* primary()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}
} // namespace

TScreen* Screen = &g_screen;

int TScreen::Width() const
{
    QScreen* s = primary();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const
{
    QScreen* s = primary();
    return s ? s->geometry().height() : 768;
}
