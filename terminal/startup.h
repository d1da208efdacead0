// Tillbrook's start-up: the application object, the sale screen, the data
// module and every dialog of the run, each created once in a fixed order, then
// the message loop. Terminal layer; main.cpp only calls runTillbrook.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace tavro::terminal {

// One creation of start-up. A row whose form does not exist yet has no factory
// and is skipped.
struct StartupForm
{
    QString className;
    QString failureText; // shown through ShowMessage when creating it throws
    std::function<void()> create;
    bool guarded = true;       // false: an exception ends start-up unreported
    bool stopsStartup = false; // the text is shown, then the exception goes on
};

// Start-up ends here: the store did not open, which its messages have told.
class EStoreNotOpened : public std::runtime_error
{
public:
    EStoreNotOpened()
        : std::runtime_error("the store database did not open")
    {}
};

// Every creation of start-up, in order, the sale screen first.
QList<StartupForm> startupForms();

// Initialises the application, names the help file and runs the creations.
// Throws what an unguarded or stopping creation threw.
void runStartup(const QList<StartupForm>& forms = startupForms());

// Destroys the data module and the forms (the end of a run).
void endRun();

// The program: start-up, the message loop until the sale screen closes, the
// end of the run. Returns the exit code.
int runTillbrook();

} // namespace tavro::terminal
