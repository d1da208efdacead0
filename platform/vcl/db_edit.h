// TDBEdit: a text edit bound to one field of its data source's current row
// (the customer form's edits): it shows the field, puts the table into edit mode
// when the operator types, and writes the text to the field as it is typed
// (strings) or when the entry is left or confirmed (numbers, dates). Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/edit.h"

class TDataLink;
class TDataSource;

class TDBEdit : public TEdit
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const;
    void setDataSource(TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);
    // Read-only edits show the field and never change it.
    bool ReadOnly() const;
    void setReadOnly(bool on);
    // A Format text for numbers while the edit is not being typed in ("%m",
    // "%.2f"); empty: the field's own display form.
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    TDataLink* dataLink() const { return m_link; }
    // Writes a pending entry to the field now (as leaving the edit does); a text
    // the field cannot take raises the conversion error and stays pending.
    void UpdateRecord();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void textTyped();
    void writeField();
    bool writesAsTyped() const;

    TDataLink* m_link;
    QString m_displayFormat;
};

using TcxDBTextEdit = TDBEdit;
