// The stream glue of the standard controls that pages hold, TPanel (outer panel and
// page surface) and TMemo: their class tables for the registry. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/class_registry.h"

// panelClassInfo() and memoClassInfo() are declared in class_registry.h, since the
// registry knows both classes without registration.
