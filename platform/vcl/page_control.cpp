// TPageControl and TTabSheet. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/page_control.h"

#include <QTabBar>

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption)
    : TControl<QWidget>(pageControl)
    , m_pageControl(pageControl)
    , m_caption(caption)
{
    setObjectName(name);
    if (pageControl)
        pageControl->addTab(this, caption);
}

void TTabSheet::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_pageControl)
        m_pageControl->setTabText(PageIndex(), caption);
}

int TTabSheet::PageIndex() const
{
    return m_pageControl ? m_pageControl->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

TPageControl::TPageControl(QWidget* parent, const QString& name)
    : TControl<QTabWidget>(parent)
{
    setObjectName(name);
    resize(289, 193);
}

TTabSheet* TPageControl::Pages(int index) const
{
    return index >= 0 && index < count() ? qobject_cast<TTabSheet*>(widget(index)) : nullptr;
}

void TPageControl::setActivePageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TPageControl::setActivePage(TTabSheet* page)
{
    const int index = page ? indexOf(page) : -1;
    if (index >= 0)
        setCurrentIndex(index);
}
