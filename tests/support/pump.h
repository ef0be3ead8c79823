// The tests' pump: what the program's message loop would do meanwhile, with the reads in the
// background waited for and their results shown.
#pragma once
#include "framework/app.h"

#include <functional>

// Processes the queued messages and runs the idle pass, and shows what the reads in the
// background bring. A read that does not return within ten seconds (a machine that never
// answers) is left to the test that waits for it, and so are all once `stuck` says that every
// worker still running waits for what only the test can bring (the simulated clock moved).
void PumpWithReads(fw::Application& app, const std::function<bool()>& stuck = nullptr);
