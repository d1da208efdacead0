// TDataLink: what every data-bound edit shares: the data source and field it
// shows, the table put into edit mode when the operator changes the value, and
// the pending value written to the field before the table posts or moves (the
// record buttons call UpdateRecords first). Part of the forms-on-Qt layer.
#pragma once

#include "platform/db/tdatasource.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TField;
class TtbTable;

class TDataLink : public QObject
{
    Q_OBJECT

public:
    explicit TDataLink(QObject* owner);
    ~TDataLink() override;

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);
    QString DataField() const { return m_field; }
    void setDataField(const QString& field);

    // The open table and its field; nullptr while closed or without that field.
    TtbTable* table() const;
    TField* field() const;
    // The table is in edit or insert mode.
    bool Editing() const;
    // The field can take a value from the operator (an open, writable table, a
    // stored field, a control that is not read-only).
    bool CanModify() const;
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    // Puts the table into edit mode for a change the operator makes (a browsing
    // table is edited, which locks its row; an empty one starts a new row).
    void Edit();
    // The control holds a value not yet written to the field.
    bool Modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    // Writes the pending value now (OnUpdateData), if there is one.
    void UpdateRecord();

    // Reads the field into the control: the row moved, was posted or cancelled.
    std::function<void()> OnDataChange;
    // Writes the control's pending value into the field.
    std::function<void()> OnUpdateData;

    // Every link on `source` writes its pending value: called before the table
    // is posted or moved by the form's record buttons.
    static void UpdateRecords(TDataSource* source);
    // Every link on `source` shows its field again: for fields a form's code
    // wrote (the table reports moves and posts, not each field written).
    static void RefreshControls(TDataSource* source);

private:
    void dataChanged();

    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_stateConnection;
    QString m_field;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_updating = false;
};
