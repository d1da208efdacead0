// TDBComboBox: a list of fixed values bound to one field (the customer form's
// "Taxable:", "Flag:" and "Statement:" lists): it shows the field's value and
// writes the value chosen, putting the table into edit mode first. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/combo_box.h"

class TDataLink;
class TDataSource;

class TDBComboBox : public TComboBox
{
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const;
    void setDataSource(TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);
    // The values offered; a stored value that is not among them shows as none chosen.
    void setValues(const QStringList& values);
    TDataLink* dataLink() const { return m_link; }

    // As the operator choosing `value` from the list.
    void chooseValue(const QString& value);

private:
    void showField();

    TDataLink* m_link;
    bool m_showing = false;
};

using TcxDBComboBox = TDBComboBox;
