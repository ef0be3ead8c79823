// Background work: the work runs on a worker, its result comes back on the window's thread;
// a result that a newer request or a stop superseded is dropped unseen, and the worker can
// tell; a worker blocked for good holds neither the window's thread nor the program's exit.
#include "framework/background.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

// Dispatches this thread's messages until `done()` holds or ten seconds have passed.
template <class Condition>
bool PumpUntil(Condition done) {
    const ULONGLONG until = ::GetTickCount64() + 10000;
    while (!done()) {
        if (::GetTickCount64() >= until) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    }
    return true;
}

// A gate a worker waits at until the test opens it.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> passed = open.get_future().share();
};

TEST(Background, WorkRunsOnAWorkerAndItsResultArrivesOnTheWindowThread) {
    fw::BackgroundWork work;
    fw::Requests requests;
    const DWORD windowThread = ::GetCurrentThreadId();
    DWORD deliveredOn = 0;
    DWORD workedOn = 0;
    work.Run(requests.Next(), [] { return ::GetCurrentThreadId(); },
             [&](DWORD worker) {
                 workedOn = worker;
                 deliveredOn = ::GetCurrentThreadId();
             });
    ASSERT_TRUE(PumpUntil([&] { return deliveredOn != 0; }));
    EXPECT_EQ(deliveredOn, windowThread);
    EXPECT_NE(workedOn, windowThread);
    EXPECT_NE(workedOn, 0u);
}

TEST(Background, TheResultIsPlainDataMovedToTheWindowThread) {
    fw::BackgroundWork work;
    fw::Requests requests;
    std::vector<std::wstring> rows;
    work.Run(requests.Next(), [] { return std::vector<std::wstring>{L"ADMIN$", L"Ｐublic"}; },
             [&](std::vector<std::wstring> got) { rows = std::move(got); });
    ASSERT_TRUE(PumpUntil([&] { return !rows.empty(); }));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"ADMIN$", L"Ｐublic"}));
}

// What ends a request before its result arrives: a newer request, a stop, the requester gone.
enum class Ending { kNewerRequest, kStop, kRequesterGone };

class SupersededResult : public ::testing::TestWithParam<Ending> {};

TEST_P(SupersededResult, IsDroppedAndTheWorkerCanTell) {
    fw::BackgroundWork work;
    auto requests = std::make_unique<fw::Requests>();
    Gate gate;
    std::vector<std::string> delivered;
    std::promise<bool> currentAfterGate;
    const fw::Ticket first = requests->Next();
    work.Run(first,
             [&, first, passed = gate.passed] {
                 passed.wait();
                 currentAfterGate.set_value(first.Current());
                 return std::string("first");
             },
             [&](std::string r) { delivered.push_back(r); });
    switch (GetParam()) {
    case Ending::kNewerRequest:
        work.Run(requests->Next(), [] { return std::string("second"); }, [&](std::string r) { delivered.push_back(r); });
        break;
    case Ending::kStop: requests->Stop(); break;
    case Ending::kRequesterGone: requests.reset(); break;
    }
    gate.open.set_value();
    ASSERT_TRUE(work.WaitForWorkers(10000));
    work.DeliverArrived();
    EXPECT_FALSE(currentAfterGate.get_future().get());
    const std::vector<std::string> expected =
        GetParam() == Ending::kNewerRequest ? std::vector<std::string>{"second"} : std::vector<std::string>{};
    EXPECT_EQ(delivered, expected);
}

INSTANTIATE_TEST_SUITE_P(Background, SupersededResult,
                         ::testing::Values(Ending::kNewerRequest, Ending::kStop, Ending::kRequesterGone));

TEST(Background, TheWindowThreadGoesOnWhileAWorkerIsBlocked) {
    fw::BackgroundWork work;
    fw::Requests requests;
    Gate gate;
    bool blockedDelivered = false;
    bool quickDelivered = false;
    fw::Requests others;
    work.Run(requests.Next(), [passed = gate.passed] { return (passed.wait(), 1); }, [&](int) { blockedDelivered = true; });
    work.Run(others.Next(), [] { return 2; }, [&](int) { quickDelivered = true; });
    EXPECT_TRUE(PumpUntil([&] { return quickDelivered; }));
    EXPECT_FALSE(blockedDelivered);
    EXPECT_EQ(work.Running(), 1);
    gate.open.set_value();
    EXPECT_TRUE(PumpUntil([&] { return blockedDelivered; }));
}

TEST(Background, AnExceptionOfTheWorkReachesTheWindowThreadInPlaceOfTheResult) {
    fw::BackgroundWork work;
    fw::Requests requests;
    bool delivered = false;
    work.Run(requests.Next(), []() -> int { throw std::bad_alloc(); }, [&](int) { delivered = true; });
    ASSERT_TRUE(work.WaitForWorkers(10000));
    EXPECT_THROW(work.DeliverArrived(), std::bad_alloc);
    EXPECT_FALSE(delivered);
}

// Run in a process of its own by the test below: a worker blocked for good, and the program ends.
TEST(BackgroundExit, DISABLED_WithAWorkerBlockedForGood) {
    static fw::BackgroundWork work;  // even one that static destruction ends
    static fw::Requests requests;
    HANDLE never = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    work.Run(requests.Next(), [never] { return ::WaitForSingleObject(never, INFINITE); }, [](DWORD) {});
    fw::BackgroundWork local;
    local.Run(requests.Next(), [never] { return ::WaitForSingleObject(never, INFINITE); }, [](DWORD) {});
    ASSERT_EQ(work.Running(), 1);
}

TEST(BackgroundExit, TheProgramEndsThoughAWorkerNeverReturns) {
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(::GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=BackgroundExit.DISABLED_WithAWorkerBlockedForGood";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    const DWORD waited = ::WaitForSingleObject(child.hProcess, 60000);
    DWORD exitCode = STILL_ACTIVE;
    ::GetExitCodeProcess(child.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0) ::TerminateProcess(child.hProcess, 1);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the program waited for its blocked worker";
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
