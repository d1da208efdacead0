// The error of the operating-system layer's program starter: a program or document
// that cannot be found, opened or started.
#pragma once

#include "platform/rtl/exceptions.h"

namespace tavro::os {

class EProgramError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace tavro::os
