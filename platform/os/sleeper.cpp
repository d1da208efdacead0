// The current sleeper of the operating-system layer.
#include "platform/os/sleeper.h"

#include <QThread>

namespace tavro::os {

namespace {

class ThreadSleeper : public Sleeper
{
public:
    void sleep(int milliseconds) override
    {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
};

Sleeper* currentSleeper = nullptr;

Sleeper& threadSleeper()
{
    static ThreadSleeper instance;
    return instance;
}

} // namespace

Sleeper::~Sleeper() = default;

Sleeper& sleeper()
{
    return currentSleeper ? *currentSleeper : threadSleeper();
}

Sleeper* setSleeper(Sleeper* s)
{
    Sleeper* previous = currentSleeper ? currentSleeper : &threadSleeper();
    currentSleeper = s;
    return previous;
}

void Sleep(int milliseconds)
{
    if (milliseconds > 0) {
        sleeper().sleep(milliseconds);
    }
}

} // namespace tavro::os
