// TfcLabel: the page label, a TLabel with Transparent, ParentColor and the class
// table of the pack's label. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/class_registry.h"
#include "platform/vcl/label.h"

class TfcLabel : public TLabel
{
    Q_OBJECT

public:
    explicit TfcLabel(QWidget* parent = nullptr, const QString& name = {},
                      const QString& caption = {});

    static const TClassInfo& classInfo();

    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);

private:
    bool m_transparent = false;
};
