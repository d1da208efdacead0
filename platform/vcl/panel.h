// TPanel: a container with a bevel, a centred Caption, a Color and an OnResize
// event; its aligned children fill it in the class library's order. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QFrame>

#include <functional>

class TPanel : public TControl<QFrame>
{
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr, const QString& name = {});

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut bevel);

    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_caption;
    TBevelCut m_bevelOuter = bvRaised;
};
