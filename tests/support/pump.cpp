#include "support/pump.h"

namespace {

// Waits, in slices with the window's messages processed between them as the program's loop
// would (the window answers throughout), until no worker runs; false after ten seconds.
bool WaitAnswering(fw::Application& app) {
    const ULONGLONG giveUp = ::GetTickCount64() + 10000;
    while (!app.Work().WaitForWorkers(10)) {
        app.PumpPending();
        if (::GetTickCount64() >= giveUp) return false;
    }
    return true;
}

}  // namespace

void PumpWithReads(fw::Application& app) {
    app.PumpPending();
    fw::BackgroundWork& work = app.Work();
    for (int round = 0; round < 1000; ++round) {
        // A worker's result is in the queue before it counts as returned.
        const bool returned = work.Running() == 0;
        if (!returned && !WaitAnswering(app)) break;
        work.DeliverArrived();
        app.PumpPending();
        if (returned) break;
    }
}
