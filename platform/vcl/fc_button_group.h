// TfcButtonGroup: a panel of shaped buttons laid out in Columns, in radio style:
// pressing one selects it and releases the others; the selection can also be
// released in code. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/panel.h"

#include <QList>

#include <functional>

class TfcShapeBtn;

class TfcButtonGroup : public TPanel
{
    Q_OBJECT

public:
    explicit TfcButtonGroup(QWidget* parent = nullptr, const QString& name = {});

    int Columns() const { return m_columns; }
    void setColumns(int columns);

    // Adds a button at the end of the group; the group lays its buttons out.
    TfcShapeBtn* AddButton(const QString& name, const QString& caption);
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TfcShapeBtn* Buttons(int index) const { return m_buttons.value(index); }

    // The selected button; nullptr when none is.
    TfcShapeBtn* Selected() const { return m_selected; }
    // Selects `button` (nullptr: releases the selection) without OnClick;
    // OnChange runs when the selection changes.
    void setSelected(TfcShapeBtn* button);

    // A button of the group was pressed (after it was selected).
    std::function<void()> OnClick;
    // The selection changed.
    std::function<void()> OnChange;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    QList<TfcShapeBtn*> m_buttons;
    TfcShapeBtn* m_selected = nullptr;
    int m_columns = 1;
};
