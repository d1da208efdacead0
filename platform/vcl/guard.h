// The one guard every entry from the event loop runs in: it catches any exception
// and hands it to the application's exception report, so none crosses Qt's event
// loop. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <functional>

namespace tavro::vcl {

// Runs `body`; an exception is reported through Application->HandleException.
// Returns false when one was caught.
bool guarded(const std::function<void()>& body);

} // namespace tavro::vcl
