// TDateEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/date_edit.h"

TDateEdit::TDateEdit(QWidget* parent, const QString& name)
    : TControl<QDateEdit>(parent)
{
    setObjectName(name);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    resize(121, 27);
}
