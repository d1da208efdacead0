// Aligned children (alTop, alBottom, alLeft, alRight, alClient): a container lays
// out its aligned children whenever it, or one of them, changes size or is shown
// or hidden. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/vcl_types.h"

#include <QSize>

class QWidget;

namespace tavro::vcl {

TAlign alignOf(const QWidget* widget);
// Sets the widget's alignment and lays out its parent again.
void setAlignOf(QWidget* widget, TAlign align);
// Lays out the aligned children of `container` now.
void realign(QWidget* container);
// Qt sends no resize event to a hidden widget until it shows; this sends one at
// once when the size changed, so OnResize handlers and nested alignments follow.
void notifyResized(QWidget* widget, const QSize& oldSize);

} // namespace tavro::vcl
