// TDBLookupComboBox: a pick list bound to one field (the customer form's
// salesperson, class, type and terms): its drop-down shows the rows of a list
// table in columns, choosing one writes its key field into the bound field, and
// a key may also be typed. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/control.h"
#include "platform/vcl/data_source_model.h"

#include <QComboBox>
#include <QPointer>

#include <memory>

class QStandardItemModel;
class TDataLink;
class TtbTable;

class TDBLookupComboBox : public TControl<QComboBox>
{
    Q_OBJECT

public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr, const QString& name = {});
    ~TDBLookupComboBox() override;

    TDataSource* DataSource() const;
    void setDataSource(TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);

    // The list: its table's source, the field whose value is written (the key)
    // and the columns shown in the drop-down (the key's column first, usually).
    TDataSource* ListSource() const { return m_listSource; }
    void setListSource(TDataSource* source);
    QString LookupField() const { return m_lookupField; }
    void setLookupField(const QString& field);
    void addListColumn(const QString& fieldName, const QString& caption = {});

    // Reads the list's rows again (done before each drop-down; the list is
    // read only when it is wanted).
    void refreshList();
    // The keys offered, in the list table's order.
    QStringList listKeys();
    QString Text() const { return currentText(); }

    // As the operator picking the list row of that key, or typing a key.
    void chooseKey(const QString& key);
    void typeKey(const QString& key);

    TDataLink* dataLink() const { return m_link; }

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writeKey(const QString& key);

    TDataLink* m_link;
    QPointer<TDataSource> m_listSource;
    QString m_lookupField;
    QList<TGridColumn> m_listColumns;
    QStandardItemModel* m_items;
    std::unique_ptr<TtbTable> m_reader;
    bool m_showing = false;
    bool m_listRead = false;
};

using TwwDBLookupCombo = TDBLookupComboBox;
