// Fault injection at the engine seam: makes a chosen write statement (INSERT,
// UPDATE, DELETE) fail, so tests can show that nothing is half-written. Part of
// the table layer; process-wide, off unless a test turns it on.
#pragma once

namespace tavro::db {

class FaultInjector
{
public:
    // The first n writes from now succeed, the next one throws EDatabaseError
    // without executing; then injection is off again. n < 0 turns it off.
    static void setFailAfter(int n);
    static void reset() { setFailAfter(-1); }
    // Whether the armed fault fired since the last setFailAfter.
    static bool fired();
    // Writes counted since the last setFailAfter.
    static int writesSeen();

    // Called by the engine before each write statement; throws when it must fail.
    static void beforeWrite(const char* what);
};

} // namespace tavro::db
