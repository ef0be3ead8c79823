#include "support/pump.h"

namespace {

// Waits, in slices with the window's messages processed between them as the program's loop
// would (the window answers throughout), until no worker runs; false after ten seconds, or
// once the workers left are stuck.
bool WaitAnswering(fw::Application& app, const std::function<bool()>& stuck) {
    const ULONGLONG giveUp = ::GetTickCount64() + 10000;
    while (!app.Work().WaitForWorkers(10)) {
        app.PumpPending();
        if (::GetTickCount64() >= giveUp || (stuck && stuck())) return false;
    }
    return true;
}

}  // namespace

void PumpWithReads(fw::Application& app, const std::function<bool()>& stuck) {
    app.PumpPending();
    fw::BackgroundWork& work = app.Work();
    for (int round = 0; round < 1000; ++round) {
        // A worker's result is in the queue before it counts as returned.
        const bool returned = work.Running() == 0;
        const bool waited = returned || WaitAnswering(app, stuck);
        // What arrived meanwhile is shown even when the rest is left to the test.
        work.DeliverArrived();
        app.PumpPending();
        if (!waited) break;
        // What was delivered may have started more work (a check, then the page it lets read).
        if (returned && work.Running() == 0) break;
    }
}
