// TPageControl with its TTabSheet pages: one page shown at a time, chosen by
// ActivePageIndex; the tab headers can be hidden, as the keypads do. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QTabBar>
#include <QTabWidget>

class TPageControl;

class TTabSheet : public TControl<QWidget>
{
    Q_OBJECT

public:
    // Adds itself as the last page of `pageControl`.
    TTabSheet(TPageControl* pageControl, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int PageIndex() const;
    TPageControl* PageControl() const { return m_pageControl; }

private:
    TPageControl* m_pageControl;
    QString m_caption;
};

class TPageControl : public TControl<QTabWidget>
{
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent = nullptr, const QString& name = {});

    int PageCount() const { return count(); }
    // The page at `index`; nullptr when out of range.
    TTabSheet* Pages(int index) const;
    int ActivePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index);
    TTabSheet* ActivePage() const { return Pages(currentIndex()); }
    void setActivePage(TTabSheet* page);
    // Hides or shows every tab header.
    void setTabsVisible(bool on) { tabBar()->setVisible(on); }
    bool TabsVisible() const { return !tabBar()->isHidden(); }
};
