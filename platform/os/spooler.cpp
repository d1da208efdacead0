// The process-wide current spooler of the operating-system layer.
#include "platform/os/spooler.h"

#include "platform/os/cups_spooler.h"

namespace tavro::os {

namespace {

Spooler* currentSpooler = nullptr;

Spooler& cupsSpooler()
{
    static CupsSpooler instance;
    return instance;
}

} // namespace

Spooler::~Spooler() = default;

Spooler& spooler()
{
    return currentSpooler ? *currentSpooler : cupsSpooler();
}

Spooler* setSpooler(Spooler* s)
{
    Spooler* previous = currentSpooler ? currentSpooler : &cupsSpooler();
    currentSpooler = s;
    return previous;
}

} // namespace tavro::os
