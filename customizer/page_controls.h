// The page controls as Panelwright makes them: the classes registered on the
// "TavroWindows" palette page, new controls made through the class registry,
// and their published properties set by name. Part of the page customizer
// (customizer/).
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// TfcImageBtn, TfcLabel, TfcShapeBtn, TTavroButton, TTavroImage, one call each,
// in this order.
void registerPageClasses();

// A new control of a registered or standard class under `parent`; throws
// Exception when the class is unknown.
QWidget* createPageControl(const QString& className, QWidget* parent);

// Sets a published property as the stream and the inspector do.
void setPageProperty(QWidget& control, const QString& name, const QVariant& value);

// Shows a new control at left 1, top 1 of its page surface.
void placeNewControl(QWidget& control);
