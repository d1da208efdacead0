// The crypto module's one exception type: a key, tweak or text that the cipher
// cannot take, or a failure of the cipher library. Part of the platform layer
// (platform/crypto).
#pragma once

#include "platform/rtl/exceptions.h"

namespace tavro::crypto {

class ECryptoError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace tavro::crypto
