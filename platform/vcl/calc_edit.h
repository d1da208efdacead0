// TCalcEdit: a number entry (the calculator and currency edits of the dialogs):
// Value reads the text as a number, 0 when it is none; DecimalPlaces fixes how a
// value set in code is shown. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/edit.h"

class TCalcEdit : public TEdit
{
    Q_OBJECT

public:
    explicit TCalcEdit(QWidget* parent = nullptr, const QString& name = {});

    double Value() const;
    void setValue(double value);
    // -1: the shortest form of the number.
    int DecimalPlaces() const { return m_decimals; }
    void setDecimalPlaces(int decimals) { m_decimals = decimals; }

private:
    int m_decimals = -1;
};

using TcxCalcEdit = TCalcEdit;
