// TComboBox: a drop-down list with Items, ItemIndex and Text; csDropDown lets
// the operator type, csDropDownList only choose. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/strings_list.h"

#include <QComboBox>

#include <functional>

class TComboBox;

// The Items of a combo box as a TStrings.
class TComboItems : public TStrings
{
public:
    explicit TComboItems(QComboBox* box)
        : m_box(box)
    {}
    int Count() const override { return m_box->count(); }
    void Clear() override { m_box->clear(); }

protected:
    QString get(int index) const override { return m_box->itemText(index); }
    void put(int index, const QString& s) override { m_box->setItemText(index, s); }
    void insertAt(int index, const QString& s) override { m_box->insertItem(index, s); }
    void deleteAt(int index) override { m_box->removeItem(index); }

private:
    QComboBox* m_box;
};

class TComboBox : public TControl<QComboBox>
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr, const QString& name = {});

    TStrings* Items() { return &m_items; }
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
    QString Text() const { return currentText(); }
    // Selects the item of that text; an editable box takes any text.
    void setText(const QString& text);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void setStyle(TComboBoxStyle style) { setEditable(style == csDropDown); }

    std::function<void()> OnChange;

private:
    TComboItems m_items;
};

using TcxComboBox = TComboBox;
