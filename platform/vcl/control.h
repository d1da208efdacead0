// TControl: the properties every control of the class library has (position and
// size, Enabled, Visible, Font, Color, TabStop, Align, Tag, Hint, focus), mixed
// into a Qt widget class. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/align.h"
#include "platform/vcl/vcl_types.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

template<class W> class TControl : public W
{
public:
    using W::W;

    QString Name() const { return this->objectName(); }
    void setName(const QString& name) { this->setObjectName(name); }

    int Left() const { return this->x(); }
    void setLeft(int v) { this->move(v, this->y()); }
    int Top() const { return this->y(); }
    void setTop(int v) { this->move(this->x(), v); }
    int Width() const { return this->width(); }
    void setWidth(int v)
    {
        const QSize old = this->size();
        this->resize(v, this->height());
        relayout(old);
    }
    int Height() const { return this->height(); }
    void setHeight(int v)
    {
        const QSize old = this->size();
        this->resize(this->width(), v);
        relayout(old);
    }
    void setBounds(int left, int top, int width, int height)
    {
        const QSize old = this->size();
        this->setGeometry(left, top, width, height);
        relayout(old);
    }
    // Lays out the aligned children, and the parent when this control is aligned.
    // Qt sends no resize events to hidden widgets, so the setters do it at once.
    void relayout(const QSize& oldSize)
    {
        tavro::vcl::notifyResized(this, oldSize);
        tavro::vcl::realign(this);
        if (Align() != alNone)
            tavro::vcl::realign(this->parentWidget());
    }
    int ClientWidth() const { return this->contentsRect().width(); }
    int ClientHeight() const { return this->contentsRect().height(); }

    bool Enabled() const { return this->isEnabled(); }
    // The property, not whether an ancestor hides the control.
    bool Visible() const { return !this->isHidden(); }
    void Show() { this->show(); }
    void Hide() { this->hide(); }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const
    {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == this || this->isAncestorOf(f));
    }
    bool CanFocus() const { return this->isEnabled() && !this->isHidden(); }

    QFont Font() const { return this->font(); }
    QColor FontColor() const { return this->palette().color(this->foregroundRole()); }
    void setFontColor(const QColor& c)
    {
        QPalette p = this->palette();
        p.setColor(this->foregroundRole(), c);
        this->setPalette(p);
    }
    QColor Color() const { return this->palette().color(this->backgroundRole()); }
    void setColor(const QColor& c)
    {
        QPalette p = this->palette();
        p.setColor(this->backgroundRole(), c);
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }

    bool TabStop() const { return this->focusPolicy() & Qt::TabFocus; }
    void setTabStop(bool on)
    {
        if (on)
            this->setFocusPolicy(Qt::StrongFocus);
        else
            this->setFocusPolicy(Qt::ClickFocus);
    }

    TAlign Align() const { return tavro::vcl::alignOf(this); }
    void setAlign(TAlign a) { tavro::vcl::setAlignOf(this, a); }

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString Hint() const { return this->toolTip(); }
    void setHint(const QString& hint) { this->setToolTip(hint); }

private:
    int m_tag = 0;
};
