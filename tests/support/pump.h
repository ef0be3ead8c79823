// The tests' pump: what the program's message loop would do meanwhile, with the reads in the
// background waited for and their results shown.
#pragma once
#include "framework/app.h"

// Processes the queued messages and runs the idle pass, and shows what the reads in the
// background bring. A read that does not return within ten seconds (a machine that never
// answers) is left to the test that waits for it.
void PumpWithReads(fw::Application& app);
