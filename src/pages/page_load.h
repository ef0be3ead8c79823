// A page's loads in the background: the read runs its machine calls on a worker and returns
// plain data; the fill turns it into rows or nodes on the window's thread. A newer load, a
// stop or the page's end drops the result of the one under way when it arrives.
#pragma once
#include "framework/app.h"
#include "framework/background.h"

#include <functional>
#include <utility>

class CPageLoad {
public:
    // Told on the window's thread once a load's rows or nodes are on show.
    using Loaded = std::function<void()>;
    // Who shows the loads' progress (the page host): told on the window's thread when a load
    // begins and when its rows are on show; a load stopped or superseded ends untold.
    struct Watch {
        std::function<void()> begun;
        std::function<void()> ended;
    };

    void SetWatch(Watch watch) { m_watch = std::move(watch); }

    // Runs `read()` on a worker and `fill(result)` on the window's thread, then `loaded`;
    // whatever was under way is superseded.
    template <class Read, class Fill>
    void Start(Read read, Fill fill, Loaded loaded) {
        m_bBusy = true;
        if (m_watch.begun) m_watch.begun();
        fw::Application::Instance()->Work().Run(m_reqLoads.Next(), std::move(read),
                                                [this, fill = std::move(fill), loaded = std::move(loaded)](auto result) mutable {
                                                    m_bBusy = false;
                                                    fill(std::move(result));
                                                    if (loaded) loaded();
                                                    if (m_watch.ended) m_watch.ended();
                                                });
    }
    // Stops waiting for the load under way: its result is dropped.
    void Stop() {
        m_reqLoads.Stop();
        m_bBusy = false;
    }
    // A load is under way.
    bool Busy() const { return m_bBusy; }

private:
    fw::Requests m_reqLoads;
    Watch m_watch;
    bool m_bBusy = false;
};
