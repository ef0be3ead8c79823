#include "support/pump.h"

void PumpWithReads(fw::Application& app) {
    app.PumpPending();
    fw::BackgroundWork& work = app.Work();
    for (int round = 0; round < 1000; ++round) {
        // A worker's result is in the queue before it counts as returned.
        const bool returned = work.Running() == 0;
        if (!returned && !work.WaitForWorkers(10000)) break;
        work.DeliverArrived();
        app.PumpPending();
        if (returned) break;
    }
}
