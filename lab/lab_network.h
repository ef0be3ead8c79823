// The lab's network: a few providers, domains and computers with realistic data.
#pragma once
#include "seam/sim/sim_network.h"

void BuildLabNetwork(sim::Network& net);
