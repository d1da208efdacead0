// The event guard. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/guard.h"

#include "platform/vcl/application.h"

#include <exception>
#include <stdexcept>

namespace tavro::vcl {

bool guarded(const std::function<void()>& body)
{
    try {
        if (body)
            body();
        return true;
    } catch (const std::exception& e) {
        Application->HandleException(e);
    } catch (...) {
        Application->HandleException(std::runtime_error("Unknown exception"));
    }
    return false;
}

} // namespace tavro::vcl
