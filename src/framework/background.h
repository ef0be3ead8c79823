// Work in the background: a function that calls machines runs on a worker of the system's pool,
// and its result, plain data, comes back to the window's thread, where it is turned into rows
// and nodes. Each requester (a page, the tree) numbers its requests: a result that arrives
// after a newer request was made, or after the requester stopped waiting, is dropped unseen.
//
// Nothing waits for a worker: one that is blocked in a call that never returns keeps running
// until the process ends, and holds neither the window nor the exit. A worker touches no
// window, control or UI object; only the delivery, on the window's thread, does.
#pragma once
#include "seam/win32.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace fw {

// One request of a requester: current until the requester makes another or stops.
class Ticket {
public:
    Ticket() = default;
    // Whether this is still the requester's latest request; any thread may ask (a worker may
    // give up early between its calls).
    bool Current() const { return m_pGeneration && m_pGeneration->load() == m_nGeneration; }
    uint64_t Generation() const { return m_nGeneration; }

private:
    friend class Requests;
    Ticket(std::shared_ptr<std::atomic<uint64_t>> generation, uint64_t mine)
        : m_pGeneration(std::move(generation)), m_nGeneration(mine) {}
    std::shared_ptr<std::atomic<uint64_t>> m_pGeneration;
    uint64_t m_nGeneration = 0;
};

// A requester's run of requests (one per page): each new one supersedes those before it.
// Used on the window's thread.
class Requests {
public:
    Requests() : m_pGeneration(std::make_shared<std::atomic<uint64_t>>(0)) {}
    // Whatever is under way when the requester goes is dropped when it arrives.
    ~Requests() { Stop(); }
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // A new request; every earlier one is superseded.
    Ticket Next() { return Ticket(m_pGeneration, ++*m_pGeneration); }
    // Stops waiting: the request under way is superseded and nothing takes its place (its
    // call may still run; its result is dropped).
    void Stop() { ++*m_pGeneration; }

private:
    std::shared_ptr<std::atomic<uint64_t>> m_pGeneration;
};

// Runs work on worker threads and delivers its results on the thread that made this object
// (the window's thread), through a message to a message-only window of its own. The program
// keeps one (Application::Work()); tests may make their own.
class BackgroundWork {
public:
    BackgroundWork();
    // Results still to come are dropped; the workers are not waited for.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work()` on a worker; once it has returned, `done(result)` runs on the window's
    // thread, unless `ticket` was superseded meanwhile. `work` must touch no UI object and
    // return plain data; `done` may touch the windows. An exception that `work` throws
    // reaches the window's thread in place of `done`, as one from a handler would.
    template <class Work, class Done>
    void Run(const Ticket& ticket, Work work, Done done) {
        using Result = decltype(work());
        auto result = std::make_shared<std::optional<Result>>();
        Start(
            ticket, [work = std::move(work), result]() mutable { result->emplace(work()); },
            [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }

    // Delivers the results that have arrived, on the window's thread (the message does this
    // by itself; tests call it to deliver at a point of their choosing).
    void DeliverArrived();
    // How many workers have not returned from their work yet.
    int Running() const { return m_pShared->running.load(); }
    // Waits, without delivering anything, until no worker runs or `milliseconds` have passed;
    // true when none runs. For test fixtures that free what the workers call before they go.
    bool WaitForWorkers(DWORD milliseconds) const;

private:
    // What the workers share with the window's thread; it outlives this object while a
    // worker still runs.
    struct Shared {
        std::mutex mutex;
        struct Arrived {
            Ticket ticket;
            std::function<void()> deliver;
            std::exception_ptr error;
        };
        std::deque<Arrived> arrived;
        HWND window = nullptr;  // null once the window's side is gone
        std::atomic<int> running{0};
        std::condition_variable returned;  // a worker has returned
    };
    void Start(const Ticket& ticket, std::function<void()> work, std::function<void()> deliver);
    static void Finish(const std::shared_ptr<Shared>& shared, Shared::Arrived arrived);
    static void CALLBACK RunPooled(PTP_CALLBACK_INSTANCE instance, void* context);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    std::shared_ptr<Shared> m_pShared;
    HWND m_hWindow = nullptr;
};

}  // namespace fw
