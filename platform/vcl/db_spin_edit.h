// TDBSpinEdit: a whole-number spin box bound to one field (the customer form's
// "Pricing Level:"). Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QSpinBox>

class TDataLink;
class TDataSource;

class TDBSpinEdit : public TControl<QSpinBox>
{
    Q_OBJECT

public:
    explicit TDBSpinEdit(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const;
    void setDataSource(TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);
    TDataLink* dataLink() const { return m_link; }

    // As the operator setting the value.
    void enterValue(int value);

private:
    void showField();

    TDataLink* m_link;
    bool m_showing = false;
};

using TcxDBSpinEdit = TDBSpinEdit;
