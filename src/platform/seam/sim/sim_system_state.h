// What the simulated network keeps of the sockets, address lists and global memory it hands
// out (sim_system.cpp).
#pragma once
#include "platform/seam/sim/sim_network.h"

namespace sim {

struct Network::AddressList {
    std::vector<addrinfo> entries;
    std::vector<sockaddr_storage> addresses;
    std::string canonicalName;
};

struct Network::Socket {
    int family;
    bool nonBlocking = false;
    bool pending = false;
    PortAnswer answer = PortAnswer::kSilent;  // of the connection under way
    int error = 0;                            // SO_ERROR
};

struct Network::Memory {
    std::vector<char> bytes;
    int locks = 0;
};

}  // namespace sim
