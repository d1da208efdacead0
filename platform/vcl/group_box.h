// TGroupBox: a framed group of controls with a Caption. Part of the forms-on-Qt
// layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QGroupBox>

class TGroupBox : public TControl<QGroupBox>
{
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr, const QString& name = {},
                       const QString& caption = {})
        : TControl<QGroupBox>(caption, parent)
    {
        setObjectName(name);
        resize(185, 105);
    }

    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};
