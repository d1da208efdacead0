// TListBox: a list of text lines with Items (a TStrings over the list), Count and
// ItemIndex. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/strings_list.h"

#include <QListWidget>

// The lines of a list box.
class TListBoxItems : public TStrings
{
public:
    explicit TListBoxItems(QListWidget* list)
        : m_list(list)
    {}
    int Count() const override { return m_list->count(); }
    void Clear() override { m_list->clear(); }

protected:
    QString get(int index) const override { return m_list->item(index)->text(); }
    void put(int index, const QString& s) override { m_list->item(index)->setText(s); }
    void insertAt(int index, const QString& s) override { m_list->insertItem(index, s); }
    void deleteAt(int index) override { delete m_list->takeItem(index); }

private:
    QListWidget* m_list;
};

class TListBox : public TControl<QListWidget>
{
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr, const QString& name = {});

    TStrings* Items() { return &m_items; }
    const TStrings* Items() const { return &m_items; }
    int Count() const { return count(); }
    // -1 when no line is selected.
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index) { setCurrentRow(index); }

private:
    TListBoxItems m_items;
};
