// A platform call held on its worker until the test lets it go, and the progress dialog that
// modal work shows meanwhile.
#pragma once
#include "framework/app.h"
#include "res/resource.h"
#include "seam/sim/sim_network.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

// Holds every call of one platform function made off the window's thread until the test lets
// it go (one made on the window's thread passes, as holding it would hang the test); on its
// end it lets go and waits for the workers to end.
class HeldCall {
public:
    HeldCall(sim::Network& net, std::string name) : m_net(net), m_strName(std::move(name)) {
        const DWORD window = ::GetCurrentThreadId();
        m_net.onCall = [this, window](const std::string& call) {
            if (call != m_strName || ::GetCurrentThreadId() == window) return;
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_nWaiting;
            m_cvOpen.wait(lock, [this] { return m_bOpen; });
        };
    }
    ~HeldCall() {
        EXPECT_TRUE(LetGo()) << "a worker did not end once its call was let go";
        m_net.onCall = nullptr;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
        m_cvOpen.notify_all();
    }
    // Lets go and waits for the workers to end; false when one has not ended after ten seconds.
    bool LetGo() {
        Release();
        return fw::Application::Instance()->Work().WaitForWorkers(10000);
    }
    int Waiting() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nWaiting;
    }

private:
    sim::Network& m_net;
    std::string m_strName;
    std::mutex m_mutex;
    std::condition_variable m_cvOpen;
    bool m_bOpen = false;
    int m_nWaiting = 0;
};

// A visible window of this thread made from the progress dialog's template; null when none.
inline HWND ProgressDialog() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            if (!::IsWindowVisible(hwnd) || !::GetDlgItem(hwnd, IDC_PROGRESS_TEXT)) return TRUE;
            *reinterpret_cast<HWND*>(out) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

