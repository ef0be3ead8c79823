// What the frame shows while reads of machines run in the background: the pointer over the
// window is the "working in background" one (IDC_APPSTARTING), and the status bar says what is
// read from where and for how long ("Reading the services of SERVER1… 4 s"; with the count so
// far for a read in batches), once a second. Esc and View > Stop stop waiting for every read:
// each is told to stop (its page shows what it had) and the status bar says it was stopped.
// Used on the window's thread; the loads call Begin, Progress and End.
#pragma once
#include "seam/win32.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class StatusBar;

class ReadProgress {
public:
    using Id = int;
    // The timer (of `frame`) that updates the status bar.
    static constexpr UINT_PTR kTimerId = 0x5250;

    void Attach(HWND frame, StatusBar& status);
    // A read begins: `what` names it ("Reading the services of SERVER1"); `stop` stops waiting
    // for it. The latest read that runs is the one the status bar tells of.
    Id Begin(const std::wstring& what, std::function<void()> stop);
    // A read in batches: how many it has read so far.
    void Progress(Id id, size_t read);
    // The read has ended; the status bar says `status` then (empty: "Ready", unless another
    // read still runs). An id that has ended or was stopped is ignored.
    void End(Id id, const std::wstring& status = std::wstring());
    // Ends the read that `held` names, if any (0: none), and clears it.
    void EndHeld(Id& held, const std::wstring& status = std::wstring());
    // Esc, View > Stop: every read is told to stop waiting, and the status bar says the latest
    // was stopped. False when none ran.
    bool StopAll();
    bool Running() const { return !m_vecReads.empty(); }

    // The frame's messages: its timer, and the pointer over it while reads run (true when set).
    void OnTimer();
    bool OnSetCursor(UINT hitTest) const;

private:
    struct Read {
        Id id;
        std::wstring what;
        ULONGLONG since;
        size_t read;
        bool counted;
        std::function<void()> stop;
    };
    void ShowLatest() const;
    void AfterChange() const;

    HWND m_hWndFrame = nullptr;
    StatusBar* m_pStatus = nullptr;
    std::vector<Read> m_vecReads;  // in the order they began
    Id m_nNextId = 1;
};

// "Reading the services of SERVER1… 4 s", "Reading the users of SERVER1… 1200 read, 4 s":
// the seconds from the first whole one, the count when the read counts.
std::wstring ReadingText(const std::wstring& what, ULONGLONG milliseconds, size_t read, bool counted);
// "Reading the services of SERVER1… stopped after 4 s."
std::wstring StoppedText(const std::wstring& what, ULONGLONG milliseconds);

}  // namespace fw
