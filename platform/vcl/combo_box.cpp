// TComboBox. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/combo_box.h"

#include "platform/vcl/guard.h"

#include <QLineEdit>

TComboBox::TComboBox(QWidget* parent, const QString& name)
    : TControl<QComboBox>(parent)
    , m_items(this)
{
    setObjectName(name);
    setEditable(true);
    resize(145, 27);
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (OnChange)
            tavro::vcl::guarded(OnChange);
    });
}

void TComboBox::setItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::setText(const QString& text)
{
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0)
        setCurrentIndex(index);
    else if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(-1);
}
