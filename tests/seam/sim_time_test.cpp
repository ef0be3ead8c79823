// The simulated network's time and threads: calls from several threads at once keep the log
// and the account of what is open; a slow machine's call waits for the network's clock and
// lets go of the network meanwhile; a machine stops answering after a number of calls, with
// its timeout or at once with a given error, also through handles opened before; the last
// error is each thread's own; a call that waits ends when the network goes; and machine calls
// on the window's thread are recorded when the tests ask.
#include "seam/sim/sim_network.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

// How long a test waits (by the real clock) for a thread to get where it is going.
constexpr DWORD kPatience = 10000;

NET_API_STATUS ServerInfo(sim::Network& net, const wchar_t* server) {
    LPBYTE buf = nullptr;
    NET_API_STATUS status = net.NetServerGetInfo(const_cast<LPWSTR>(server), 101, &buf);
    if (buf) net.NetApiBufferFree(buf);
    return status;
}

// Runs `call` on a thread of its own; its result comes in the future.
template <class Call>
auto OnWorker(Call call) {
    return std::async(std::launch::async, std::move(call));
}

template <class T>
bool Arrived(std::future<T>& result) {
    return result.wait_for(std::chrono::milliseconds(kPatience)) == std::future_status::ready;
}

TEST(SimTime, CallsFromSeveralThreadsKeepTheLogAndTheAccountOfWhatIsOpen) {
    sim::Network net;
    sim::Computer& server = net.AddComputer("SERVER1");
    server.shares = {{L"public"}, {L"Ｐublic"}, {L"data"}};
    constexpr int kThreads = 8, kRounds = 200;
    std::vector<std::future<int>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.push_back(OnWorker([&] {
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) {
                LPBYTE buf = nullptr;
                DWORD read = 0, total = 0;
                if (net.NetShareEnum(const_cast<LPWSTR>(L"\\\\SERVER1"), 1, &buf, MAX_PREFERRED_LENGTH, &read, &total,
                                     nullptr) != NERR_Success || read != 3)
                    ++failures;
                if (buf) net.NetApiBufferFree(buf);
                SC_HANDLE manager = net.OpenSCManagerW(L"\\\\SERVER1", nullptr, SC_MANAGER_ENUMERATE_SERVICE);
                if (!manager || !net.CloseServiceHandle(manager)) ++failures;
            }
            return failures;
        }));
    }
    for (auto& w : workers) EXPECT_EQ(w.get(), 0);
    EXPECT_EQ(net.CallCount("NetShareEnum"), kThreads * kRounds);
    EXPECT_EQ(net.CallCount("NetApiBufferFree"), kThreads * kRounds);
    EXPECT_EQ(net.CallCount("CloseServiceHandle"), kThreads * kRounds);
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST(SimTime, ASlowMachineTakesItsTimeOnTheClockAndLetsOtherCallsThroughMeanwhile) {
    sim::Network net;
    net.AddComputer("SLOWSRV").callMilliseconds = 2000;
    net.AddComputer("FAST");
    const ULONGLONG start = net.GetTickCount64();
    auto slow = OnWorker([&] { return ServerInfo(net, L"\\\\SLOWSRV"); });
    ASSERT_TRUE(net.WaitForWaitingCalls(1, kPatience));
    // While the worker waits, this thread's calls go through, and the clock stands.
    EXPECT_EQ(ServerInfo(net, L"\\\\FAST"), static_cast<DWORD>(NERR_Success));
    net.PassTime(1999);
    EXPECT_EQ(net.WaitingCalls(), 1u);  // a waiting call has not returned
    net.PassTime(1);
    ASSERT_TRUE(Arrived(slow));
    EXPECT_EQ(slow.get(), static_cast<DWORD>(NERR_Success));
    EXPECT_EQ(net.WaitingCalls(), 0u);
    EXPECT_EQ(net.GetTickCount64() - start, 2000u);
    // On the tests' own thread nobody else would move the clock: the call moves it itself.
    EXPECT_EQ(ServerInfo(net, L"\\\\SLOWSRV"), static_cast<DWORD>(NERR_Success));
    EXPECT_EQ(net.GetTickCount64() - start, 4000u);
}

// A machine that answers two calls and then stops: each kind of call fails as Windows' does
// for a machine that cannot be reached, after the timeout; or at once with the error it was given.
struct DroppedCall {
    const char* name;
    DWORD failsWith;  // the machine's own error; 0: none, it falls silent
    DWORD expected;
    ULONGLONG waited;
};

DWORD CallDropped(sim::Network& net, const std::string& name) {
    if (name == "NetServerGetInfo") return ServerInfo(net, L"\\\\DROPSRV");
    if (name == "OpenSCManagerW") {
        SC_HANDLE h = net.OpenSCManagerW(L"\\\\DROPSRV", nullptr, SC_MANAGER_CONNECT);
        if (h) return net.CloseServiceHandle(h), 0;
        return net.GetLastError();
    }
    HKEY key = nullptr;
    LONG status = net.RegConnectRegistryW(L"\\\\DROPSRV", HKEY_LOCAL_MACHINE, &key);
    if (key) net.RegCloseKey(key);
    return static_cast<DWORD>(status);
}

class SimDrop : public ::testing::TestWithParam<DroppedCall> {};

TEST_P(SimDrop, AfterItsLastAnswerACallFailsAsForAMachineOutOfReach) {
    const DroppedCall& p = GetParam();
    sim::Network net;
    sim::Computer& dropping = net.AddComputer("DROPSRV");
    dropping.answersLeft = 2;
    dropping.failsWith = p.failsWith;
    EXPECT_EQ(CallDropped(net, p.name), 0u);
    EXPECT_EQ(CallDropped(net, p.name), 0u);
    const ULONGLONG before = net.GetTickCount64();
    EXPECT_EQ(CallDropped(net, p.name), p.expected);
    EXPECT_EQ(net.GetTickCount64() - before, p.waited);
    EXPECT_EQ(CallDropped(net, p.name), p.expected);  // and it stays so
    EXPECT_TRUE(net.OpenResources().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SimTime, SimDrop,
    ::testing::Values(DroppedCall{"NetServerGetInfo", 0, ERROR_BAD_NETPATH, 21000},
                      DroppedCall{"OpenSCManagerW", 0, RPC_S_SERVER_UNAVAILABLE, 21000},
                      DroppedCall{"RegConnectRegistryW", 0, ERROR_BAD_NETPATH, 21000},
                      DroppedCall{"NetServerGetInfo", ERROR_NETNAME_DELETED, ERROR_NETNAME_DELETED, 0},
                      DroppedCall{"OpenSCManagerW", ERROR_SEM_TIMEOUT, ERROR_SEM_TIMEOUT, 0}));

TEST(SimTime, AHandleOpenedBeforeTheMachineFellSilentFailsOnItsNextCall) {
    sim::Network net;
    sim::Computer& dropping = net.AddComputer("DROPSRV");
    dropping.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
    dropping.answersLeft = 1;
    SC_HANDLE manager = net.OpenSCManagerW(L"\\\\DROPSRV", nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    ASSERT_NE(manager, nullptr);
    std::vector<BYTE> buf(4096);
    DWORD needed = 0, returned = 0, resume = 0;
    EXPECT_FALSE(net.EnumServicesStatusW(manager, SERVICE_WIN32, SERVICE_STATE_ALL,
                                         reinterpret_cast<LPENUM_SERVICE_STATUSW>(buf.data()),
                                         static_cast<DWORD>(buf.size()), &needed, &returned, &resume));
    EXPECT_EQ(net.GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
    EXPECT_TRUE(net.CloseServiceHandle(manager));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST(SimTime, AMachineThatNeverAnswersHoldsAWorkerUntilTheTimeoutOrUntilTheNetworkGoes) {
    auto net = std::make_unique<sim::Network>();
    net->AddComputer("DEADSRV").answersLeft = 0;
    auto timedOut = OnWorker([&] { return ServerInfo(*net, L"\\\\DEADSRV"); });
    ASSERT_TRUE(net->WaitForWaitingCalls(1, kPatience));
    net->PassTime(net->callTimeoutMilliseconds - 1);
    EXPECT_EQ(net->WaitingCalls(), 1u);
    net->PassTime(1);
    ASSERT_TRUE(Arrived(timedOut));
    EXPECT_EQ(timedOut.get(), static_cast<DWORD>(ERROR_BAD_NETPATH));

    auto blocked = OnWorker([&] { return ServerInfo(*net, L"\\\\DEADSRV"); });
    ASSERT_TRUE(net->WaitForWaitingCalls(1, kPatience));
    sim::Network* going = net.get();
    auto destroyed = OnWorker([&] { return delete going, true; });
    ASSERT_TRUE(Arrived(blocked));
    EXPECT_EQ(blocked.get(), static_cast<DWORD>(ERROR_BAD_NETPATH));
    ASSERT_TRUE(Arrived(destroyed));
    net.release();
}

TEST(SimTime, TheLastErrorIsEachThreadsOwn) {
    sim::Network net;
    net.AddComputer("LOCKED").managerAccess = 0;
    EXPECT_EQ(net.OpenSCManagerW(L"\\\\NOSUCH", nullptr, SC_MANAGER_CONNECT), nullptr);
    auto other = OnWorker([&] {
        SC_HANDLE h = net.OpenSCManagerW(L"\\\\LOCKED", nullptr, SC_MANAGER_CONNECT);
        return h ? 0 : net.GetLastError();
    });
    ASSERT_TRUE(Arrived(other));
    EXPECT_EQ(other.get(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(net.GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
}

TEST(SimTime, MachineCallsOnTheWindowThreadAreRecordedWhenAsked) {
    sim::Network net;
    net.AddComputer("SERVER1");
    ServerInfo(net, L"\\\\SERVER1");
    EXPECT_TRUE(net.windowThreadCalls.empty());  // nobody asked
    net.windowThread = ::GetCurrentThreadId();
    ServerInfo(net, L"\\\\SERVER1");
    net.GetTickCount64();
    net.MessageBoxW(nullptr, L"text", L"caption", MB_OK);
    auto worker = OnWorker([&] { return ServerInfo(net, L"\\\\SERVER1"); });
    ASSERT_TRUE(Arrived(worker));
    EXPECT_EQ(net.windowThreadCalls, (std::vector<std::string>{"NetServerGetInfo \\\\SERVER1 101"}));
}

TEST(SimTime, InRealTimeASlowCallWaitsByTheRealClock) {
    sim::Network net;
    net.realTime = true;
    net.AddComputer("SLOWSRV").callMilliseconds = 200;
    const ULONGLONG start = ::GetTickCount64();
    const ULONGLONG clock = net.GetTickCount64();
    EXPECT_EQ(ServerInfo(net, L"\\\\SLOWSRV"), static_cast<DWORD>(NERR_Success));
    EXPECT_GE(::GetTickCount64() - start, 190u);  // the real clock's own granularity
    EXPECT_GE(net.GetTickCount64() - clock, 190u);
}

}  // namespace
