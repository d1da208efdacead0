// TListBox. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/list_box.h"

TListBox::TListBox(QWidget* parent, const QString& name)
    : TControl<QListWidget>(parent)
    , m_items(this)
{
    setObjectName(name);
}
