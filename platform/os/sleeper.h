// The waiting seam of the operating-system layer: Sleep blocks the calling thread
// through the process-wide current Sleeper, which tests replace so that polling
// loops (the scale file, lock retries) run without waiting.
#pragma once

namespace tavro::os {

class Sleeper
{
public:
    virtual ~Sleeper();
    virtual void sleep(int milliseconds) = 0;
};

// The current sleeper (one that really waits by default).
Sleeper& sleeper();

// Makes s current and returns the one it replaces; nullptr restores the waiting
// sleeper. The caller keeps ownership of s.
Sleeper* setSleeper(Sleeper* s);

// Waits milliseconds (nothing for 0 or less).
void Sleep(int milliseconds);

} // namespace tavro::os
