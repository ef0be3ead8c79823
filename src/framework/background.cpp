#include "framework/background.h"

#include <chrono>
#include <system_error>

namespace fw {
namespace {

constexpr char kClassName[] = "ZorbelBackgroundWork";
constexpr UINT kArrivedMessage = WM_APP + 0x2A;

}  // namespace

BackgroundWork::BackgroundWork() : m_pShared(std::make_shared<Shared>()) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (!::GetClassInfoA(instance, kClassName, &wc)) {
        wc.lpfnWndProc = &WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        ::RegisterClassA(&wc);
    }
    // A message-only window: it is never shown and takes no broadcasts, and its messages
    // are dispatched by every message loop of this thread, modal ones included.
    m_hWindow = ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!m_hWindow) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "message window");
    ::SetWindowLongPtrA(m_hWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pShared->window = m_hWindow;
}

BackgroundWork::~BackgroundWork() {
    std::deque<Shared::Arrived> dropped;
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->window = nullptr;
        dropped.swap(m_pShared->arrived);
    }
    ::DestroyWindow(m_hWindow);
    // `dropped` goes here, on the window's thread, with whatever its deliveries hold.
}

void BackgroundWork::Start(const Ticket& ticket, std::function<void()> work, std::function<void()> deliver) {
    m_pShared->running.fetch_add(1);
    auto shared = m_pShared;
    auto run = [shared, ticket, work = std::move(work), deliver = std::move(deliver)]() mutable {
        Shared::Arrived arrived{ticket, std::move(deliver), nullptr};
        try {
            work();
        } catch (...) {
            arrived.error = std::current_exception();
        }
        // The work and what it captured go here, on the worker, before the result travels.
        work = nullptr;
        Finish(shared, std::move(arrived));
    };
    // The system's thread pool: a worker is taken from those that wait, or made when all are
    // busy (a call that never returns keeps one), rather than a thread made for every request.
    auto task = std::make_unique<std::function<void()>>(std::move(run));
    if (::TrySubmitThreadpoolCallback(&RunPooled, task.get(), nullptr)) {
        task.release();
        return;
    }
    // No worker to be had (the process is out of them): the work runs here rather than not at
    // all, and its result arrives as any other.
    (*task)();
}

void CALLBACK BackgroundWork::RunPooled(PTP_CALLBACK_INSTANCE, void* context) {
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(context));
    (*task)();
}

void BackgroundWork::Finish(const std::shared_ptr<Shared>& shared, Shared::Arrived arrived) {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        window = shared->window;
        if (window) shared->arrived.push_back(std::move(arrived));
        shared->running.fetch_sub(1);
    }
    shared->returned.notify_all();
    // Each arrival posts; a delivery takes everything that has arrived, so a post that the
    // full queue refuses is made up for by the next one.
    if (window) ::PostMessageA(window, kArrivedMessage, 0, 0);
}

void BackgroundWork::DeliverArrived() {
    for (;;) {
        Shared::Arrived arrived;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(m_pShared->mutex);
            if (m_pShared->arrived.empty()) return;
            arrived = std::move(m_pShared->arrived.front());
            m_pShared->arrived.pop_front();
            more = !m_pShared->arrived.empty();
        }
        if (!arrived.ticket.Current()) continue;  // superseded: dropped unseen
        if (arrived.error) {
            // The rest is delivered by a message of its own, after this one has unwound.
            if (more) ::PostMessageA(m_hWindow, kArrivedMessage, 0, 0);
            std::rethrow_exception(arrived.error);
        }
        arrived.deliver();
    }
}

bool BackgroundWork::WaitForWorkers(DWORD milliseconds) const {
    std::unique_lock<std::mutex> lock(m_pShared->mutex);
    return m_pShared->returned.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                        [&] { return m_pShared->running.load() == 0; });
}

LRESULT CALLBACK BackgroundWork::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kArrivedMessage) {
        auto* self = reinterpret_cast<BackgroundWork*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        try {
            if (self) self->DeliverArrived();
        } catch (...) {
            // Nothing may unwind into the system; a delivery that throws ends as a handler would.
        }
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace fw
