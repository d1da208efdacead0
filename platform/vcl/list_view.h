// TListView in report style: columns with captions and widths, items with a
// Caption, SubItems and Data, whole-row selection. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/strings_list.h"

#include <QTreeWidget>
#include <QVariant>

#include <memory>

class TListItem;

// The sub-items of an entry (its columns after the first) as a TStrings.
class TSubItems : public TStrings
{
public:
    explicit TSubItems(TListItem* item)
        : m_item(item)
    {}
    int Count() const override { return m_count; }
    void Clear() override;

protected:
    QString get(int index) const override;
    void put(int index, const QString& s) override;
    void insertAt(int index, const QString& s) override;
    void deleteAt(int index) override;

private:
    TListItem* m_item;
    int m_count = 0;
};

class TListItem : public QTreeWidgetItem
{
public:
    TListItem();

    QString Caption() const { return text(0); }
    void setCaption(const QString& caption) { setText(0, caption); }
    TStrings* SubItems() { return &m_subItems; }
    QVariant Data() const { return m_data; }
    void setData(const QVariant& data) { m_data = data; }
    using QTreeWidgetItem::setData;
    int Index() const;

private:
    TSubItems m_subItems;
    QVariant m_data;
};

class TListView;

// The entries of a list view.
class TListItems
{
public:
    explicit TListItems(TListView* view)
        : m_view(view)
    {}
    TListItem* Add();
    void Clear();
    int Count() const;
    // The entry at `index`; raises EStringListError when out of range.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    void Delete(int index);

private:
    TListView* m_view;
};

class TListView : public TControl<QTreeWidget>
{
    Q_OBJECT

public:
    explicit TListView(QWidget* parent = nullptr, const QString& name = {});

    // Appends a column; returns its index.
    int addColumn(const QString& caption, int width);
    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int index) const;

    TListItems* Items() { return &m_items; }
    // The selected entry; nullptr when none is.
    TListItem* Selected() const;
    void setSelected(TListItem* item);
    int ItemIndex() const;
    void setItemIndex(int index);
    bool RowSelect() const { return selectionBehavior() == SelectRows; }
    // The whole row shows the focus too, so the line that a key would pick is plain.
    void setRowSelect(bool on)
    {
        setSelectionBehavior(on ? SelectRows : SelectItems);
        setAllColumnsShowFocus(on);
    }

private:
    TListItems m_items;
};
