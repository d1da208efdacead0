// TButton. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/button.h"

#include "platform/vcl/form.h"
#include "platform/vcl/guard.h"

QChar acceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        return caption[i + 1];
    }
    return {};
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : TControl<QPushButton>(parent)
{
    setObjectName(name);
    setText(caption);
    setAutoDefault(false);
    resize(96, 43);
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

QChar TButton::Accelerator() const
{
    return acceleratorOf(text());
}

TForm* TButton::ownerForm() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(w))
            return form;
    }
    return nullptr;
}

void TButton::Click()
{
    tavro::vcl::guarded([this] {
        if (m_modalResult != mrNone) {
            if (TForm* form = ownerForm())
                form->setModalResult(m_modalResult);
        }
        if (OnClick)
            OnClick();
    });
}
