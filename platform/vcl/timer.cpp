// TTimer. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/timer.h"

#include "platform/vcl/guard.h"

TTimer::TTimer(QObject* owner, const QString& name)
    : QObject(owner)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            tavro::vcl::guarded(OnTimer);
    });
    restart();
}

void TTimer::setInterval(int ms)
{
    m_interval = ms < 0 ? 0 : ms;
    restart();
}

void TTimer::setEnabled(bool on)
{
    m_enabled = on;
    restart();
}

void TTimer::restart()
{
    // Changing either property starts the count again, as the class library does.
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}
