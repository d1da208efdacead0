// TDateEdit: a date entry with a drop-down calendar, Date and Text in the short
// date format. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QDateEdit>

class TDateEdit : public TControl<QDateEdit>
{
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent = nullptr, const QString& name = {});

    QDate Date() const { return date(); }
    void setDate(const QDate& d) { QDateEdit::setDate(d); }
    QString Text() const { return text(); }
    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool on) { QDateEdit::setReadOnly(on); }
};

using TcxDateEdit = TDateEdit;
