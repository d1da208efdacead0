// TTimeEdit: a time entry with Time and Text. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QTimeEdit>

class TTimeEdit : public TControl<QTimeEdit>
{
    Q_OBJECT

public:
    explicit TTimeEdit(QWidget* parent = nullptr, const QString& name = {})
        : TControl<QTimeEdit>(parent)
    {
        setObjectName(name);
        setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
        resize(121, 27);
    }

    QTime Time() const { return time(); }
    void setTime(const QTime& t) { QTimeEdit::setTime(t); }
    QString Text() const { return text(); }
};

using TcxTimeEdit = TTimeEdit;
