// TfcButtonGroup. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/fc_button_group.h"

#include "platform/vcl/fc_shape_btn.h"

namespace {

constexpr int gap = 6;

} // namespace

TfcButtonGroup::TfcButtonGroup(QWidget* parent, const QString& name)
    : TPanel(parent, name)
{
    setBevelOuter(bvNone);
}

void TfcButtonGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    layoutButtons();
}

TfcShapeBtn* TfcButtonGroup::AddButton(const QString& name, const QString& caption)
{
    auto* button = new TfcShapeBtn(this, name);
    button->setCaption(caption);
    button->setShape(bsRoundRect);
    button->setCheckable(true);
    // The group decides what is checked: a press never releases the selection.
    button->OnClick = [this, button] {
        setSelected(button);
        if (OnClick)
            OnClick();
    };
    m_buttons.append(button);
    layoutButtons();
    return button;
}

void TfcButtonGroup::setSelected(TfcShapeBtn* button)
{
    const bool changed = button != m_selected;
    m_selected = button;
    for (TfcShapeBtn* b : m_buttons)
        b->setChecked(b == button);
    if (changed && OnChange)
        OnChange();
}

void TfcButtonGroup::resizeEvent(QResizeEvent* event)
{
    TPanel::resizeEvent(event);
    layoutButtons();
}

void TfcButtonGroup::layoutButtons()
{
    if (m_buttons.isEmpty())
        return;
    const int rows = (static_cast<int>(m_buttons.size()) + m_columns - 1) / m_columns;
    const int w = (width() - gap * (m_columns + 1)) / m_columns;
    const int h = (height() - gap * (rows + 1)) / rows;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_buttons[i]->setBounds(gap + column * (w + gap), gap + row * (h + gap), qMax(w, 1),
                                qMax(h, 1));
    }
}
