// TTimer: a component that runs OnTimer every Interval milliseconds while it is
// Enabled, on Qt's event loop and inside the guard. Tests call the handler
// directly. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TTimer : public QObject
{
    Q_OBJECT

public:
    explicit TTimer(QObject* owner = nullptr, const QString& name = {});

    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    std::function<void()> OnTimer;

private:
    void restart();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
};
