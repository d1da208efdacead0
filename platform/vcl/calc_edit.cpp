// TCalcEdit. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/calc_edit.h"

#include <QRegularExpressionValidator>

#include <cmath>

TCalcEdit::TCalcEdit(QWidget* parent, const QString& name)
    : TEdit(parent, name)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9]*[.]?[0-9]*$")), this));
}

double TCalcEdit::Value() const
{
    bool ok = false;
    const double v = text().trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void TCalcEdit::setValue(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    setText(m_decimals >= 0 ? QString::number(value, 'f', m_decimals)
                            : QString::number(value, 'g', 15));
}
