// TProgressBar: a progress bar with Min, Max and Position. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QProgressBar>

class TProgressBar : public TControl<QProgressBar>
{
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* parent = nullptr, const QString& name = {})
        : TControl<QProgressBar>(parent)
    {
        setObjectName(name);
        setRange(0, 100);
        setValue(0);
        resize(150, 17);
    }

    int Min() const { return minimum(); }
    void setMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void setMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    void setPosition(int v) { setValue(qBound(minimum(), v, maximum())); }
};
