// A moment: the handling of one key press or scan, from the key to the screen.
// What the store said a moment ago may be taken as what it says now for the
// rest of the moment; a wait for the user (a modal dialog) ends it, since the
// store may change meanwhile. Part of the run-time library layer.
#pragma once

#include <QtGlobal>

#include <functional>

namespace tavro::rtl {

// Marks the scope of one moment; scopes nest, the outermost one counts.
class Moment
{
public:
    Moment();
    ~Moment();
    Moment(const Moment&) = delete;
    Moment& operator=(const Moment&) = delete;
};

// The current moment's number, distinct for every moment of the thread; 0 outside one.
quint64 currentMoment();
// Ends the current moment here and starts a new one: nothing known before it
// is taken as current after it.
void interruptMoment();

// Called with a moment's number when it ends or is interrupted, on the thread
// whose moment it was. Returns the id to remove the listener with.
int addMomentEndListener(std::function<void(quint64)> listener);
void removeMomentEndListener(int id);

} // namespace tavro::rtl
