// TCheckBox: a check box with Caption, Checked and an OnClick event that fires
// when the operator or code changes the state. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QCheckBox>

#include <functional>

class TCheckBox : public TControl<QCheckBox>
{
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& name = {},
                       const QString& caption = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void setChecked(bool on) { QCheckBox::setChecked(on); }

    std::function<void()> OnClick;
};

using TcxCheckBox = TCheckBox;
