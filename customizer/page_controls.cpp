// The page controls as Panelwright makes them. Part of the page customizer
// (customizer/).
#include "customizer/page_controls.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/class_registry.h"
#include "terminal/buttons/page_button_action.h"

#include <QWidget>

void registerPageClasses()
{
    registerTavroWindows();
}

QWidget* createPageControl(const QString& className, QWidget* parent)
{
    const TClassInfo* info = TClassRegistry::instance().findClass(className);
    if (!info || !info->create)
        throw Exception(QStringLiteral("Class %1 not found").arg(className));
    return info->create(parent);
}

void setPageProperty(QWidget& control, const QString& name, const QVariant& value)
{
    setPublishedProperty(control, name, value);
}

void placeNewControl(QWidget& control)
{
    control.show();
    setPublishedProperty(control, QStringLiteral("Left"), qint64(1));
    setPublishedProperty(control, QStringLiteral("Top"), qint64(1));
}
