// TCheckBox. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/check_box.h"

#include "platform/vcl/guard.h"

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : TControl<QCheckBox>(caption, parent)
{
    setObjectName(name);
    resize(97, 27);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick)
            tavro::vcl::guarded(OnClick);
    });
}
