// A worker copy of the test program that runs the real terminal on the store
// the test made, as one of several terminals at once (see worker_process.h).
#pragma once

#include "tests/support/gui/scripted_modal_host.h"

#include <functional>

namespace tavro::test {

// Starts the terminal from the program file named by the environment variable
// `programVariable`, with every OK message answered and print jobs recorded,
// signs on the operator whose password is "11" and runs `work`, then ends the
// run. The worker's status: what `work` returns when it is not 0; 2 when the
// sign-on is refused; 5 when something throws; 6 when the modal host met a form
// it was not told of; otherwise 0.
int runTerminalWorker(const char* programVariable,
                      const std::function<int(ScriptedModalHost&)>& work);

// A refusal inside `work`: the forms shown so far on standard error; 2.
int refused(const ScriptedModalHost& host);

} // namespace tavro::test
