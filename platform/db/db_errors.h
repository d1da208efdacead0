// Errors of the table layer. The record-locked error is its own type because it
// is the only one the terminal's retry loops catch and retry.
#pragma once

#include "platform/rtl/exceptions.h"

class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// Another process holds the row: Edit failed at once, without waiting.
class ERecordLocked : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};
