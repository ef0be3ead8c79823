// The simulated network checks the rights of every handle on every call, as Windows does: a
// handle opened without the right a call needs is refused with access denied.
#include "seam/sim/sim_network.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SimulatedRights, EachCallNeedsItsRightOnTheHandle) {
    sim::Network net;
    net.AddComputer(net.localName);
    net.AddComputer("REMOTE");
    struct Case {
        const char* what;
        DWORD rights;  // the handle's
        std::function<LONG(DWORD)> call;  // opens a handle with the rights, makes the call, closes it
        LONG expected;
    };
    auto counters = [&](DWORD rights) {
        HKEY remote = nullptr, key = nullptr;
        net.RegConnectRegistryW(L"\\\\REMOTE", HKEY_LOCAL_MACHINE, &remote);
        LONG opened = net.RegOpenKeyExA(remote, "software\\microsoft\\windows nt\\currentversion\\perflib\\009", 0,
                                        rights, &key);
        DWORD size = 0;
        LONG result = opened ? opened : net.RegQueryValueExA(key, "Counters", nullptr, nullptr, nullptr, &size);
        if (key) net.RegCloseKey(key);
        net.RegCloseKey(remote);
        return result;
    };
    auto adjust = [&](DWORD rights, bool previous) {
        HANDLE token = nullptr;
        net.OpenProcessToken(::GetCurrentProcess(), rights, &token);
        TOKEN_PRIVILEGES wanted{1, {{{sim::Network::kShutdownPrivilege, 0}, SE_PRIVILEGE_ENABLED}}};
        TOKEN_PRIVILEGES before{};
        DWORD returned = 0;
        BOOL ok = net.AdjustTokenPrivileges(token, FALSE, &wanted, previous ? sizeof before : 0,
                                            previous ? &before : nullptr, previous ? &returned : nullptr);
        LONG result = ok ? ERROR_SUCCESS : static_cast<LONG>(net.GetLastError());
        net.CloseHandle(token);
        return result;
    };
    const Case cases[] = {
        {"a key opened to read", KEY_READ, counters, ERROR_SUCCESS},
        {"a key opened without KEY_QUERY_VALUE", KEY_READ & ~KEY_QUERY_VALUE, counters, ERROR_ACCESS_DENIED},
        {"a token opened to adjust", TOKEN_ADJUST_PRIVILEGES, [&](DWORD r) { return adjust(r, false); }, ERROR_SUCCESS},
        {"a token opened only to query", TOKEN_QUERY, [&](DWORD r) { return adjust(r, false); }, ERROR_ACCESS_DENIED},
        {"the previous state without TOKEN_QUERY", TOKEN_ADJUST_PRIVILEGES, [&](DWORD r) { return adjust(r, true); },
         ERROR_ACCESS_DENIED},
        {"the previous state with TOKEN_QUERY", TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
         [&](DWORD r) { return adjust(r, true); }, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.call(c.rights)) << c.what;
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

// Remote Registry stopped (client Windows' default): another computer cannot connect to the
// registry, the local computer still reads its own.
TEST(SimulatedRights, AStoppedRemoteRegistryRefusesTheConnection) {
    sim::Network net;
    net.AddComputer(net.localName).remoteRegistry = false;
    net.AddComputer("NOREG").remoteRegistry = false;
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_BAD_NETPATH, net.RegConnectRegistryW(L"\\\\NOREG", HKEY_PERFORMANCE_DATA, &key));
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(ERROR_SUCCESS, net.RegConnectRegistryW(nullptr, HKEY_PERFORMANCE_DATA, &key));
    net.RegCloseKey(key);
    EXPECT_TRUE(net.OpenResources().empty());
}

}  // namespace
