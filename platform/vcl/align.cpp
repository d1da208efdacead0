// Layout of aligned children, in the class library's order: top, bottom, left,
// right, then the client child takes what is left. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/align.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace tavro::vcl {

namespace {

constexpr const char* kAlignProperty = "tavroAlign";
constexpr const char* kWatchedProperty = "tavroAlignWatched";
constexpr const char* kBusyProperty = "tavroAligning";

class AlignWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            realign(w);
            if (alignOf(w) != alNone && w->parentWidget())
                realign(w->parentWidget());
            break;
        default:
            break;
        }
        return false;
    }
};

AlignWatcher* watcher()
{
    static QPointer<AlignWatcher> instance;
    if (!instance)
        instance = new AlignWatcher();
    return instance;
}

void watch(QWidget* w)
{
    if (!w || w->property(kWatchedProperty).toBool())
        return;
    w->setProperty(kWatchedProperty, true);
    w->installEventFilter(watcher());
}

} // namespace

TAlign alignOf(const QWidget* widget)
{
    const QVariant v = widget->property(kAlignProperty);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

void setAlignOf(QWidget* widget, TAlign align)
{
    widget->setProperty(kAlignProperty, static_cast<int>(align));
    watch(widget);
    if (QWidget* parent = widget->parentWidget()) {
        watch(parent);
        realign(parent);
    }
}

void realign(QWidget* container)
{
    if (!container || container->property(kBusyProperty).toBool())
        return;
    QList<QWidget*> aligned;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden() && alignOf(w) != alNone)
            aligned.append(w);
    }
    if (aligned.isEmpty())
        return;
    container->setProperty(kBusyProperty, true);
    QRect r = container->contentsRect();
    auto place = [&](TAlign which, auto before) {
        QList<QWidget*> group;
        for (QWidget* w : aligned) {
            if (alignOf(w) == which)
                group.append(w);
        }
        std::stable_sort(group.begin(), group.end(), before);
        for (QWidget* w : group) {
            const QSize old = w->size();
            switch (which) {
            case alTop:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case alBottom:
                w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case alLeft:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case alRight:
                w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case alClient:
                w->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            case alNone:
                break;
            }
            notifyResized(w, old);
        }
    };
    place(alTop, [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    place(alBottom,
          [](QWidget* a, QWidget* b) { return a->geometry().bottom() > b->geometry().bottom(); });
    place(alLeft, [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    place(alRight,
          [](QWidget* a, QWidget* b) { return a->geometry().right() > b->geometry().right(); });
    place(alClient, [](QWidget*, QWidget*) { return false; });
    container->setProperty(kBusyProperty, false);
}

void notifyResized(QWidget* widget, const QSize& oldSize)
{
    if (!widget || widget->isVisible() || widget->size() == oldSize)
        return;
    QResizeEvent event(widget->size(), oldSize);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace tavro::vcl
