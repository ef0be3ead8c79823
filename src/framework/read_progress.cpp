/*
 * Keeps the list of reads under way and shows the latest in the status bar, with its count and
 * seconds, under a busy pointer. Begin appends a read, Progress and the timer refresh the text,
 * and End or StopAll takes reads out; when the list runs empty the timer stops. Attach comes
 * first: until then reads are tracked but not shown.
 */
#include "framework/read_progress.h"

#include "framework/bars.h"
#include "framework/strings.h"
#include "framework/standard_ids.h"
#include "seam/platform.h"

#include <algorithm>
#include <utility>

namespace fw {
namespace {

constexpr UINT kTickMilliseconds = 500;  // the seconds move on whole, at most half a second late
constexpr wchar_t kEllipsis[] = L"\u2026";

std::wstring Seconds(ULONGLONG milliseconds) { return std::to_wstring(milliseconds / 1000) + L" s"; }

// The pointer is asked again for the window under it (the reads began or all ended).
void RefreshPointer(HWND frame) {
    POINT at{};
    if (!frame || !::GetCursorPos(&at)) return;
    HWND under = ::WindowFromPoint(at);
    if (!under || (under != frame && !::IsChild(frame, under))) return;
    // WM_SETCURSOR normally comes with mouse movement, so a resting pointer would keep its old
    // shape; the hit test supplies the value that message carries.
    const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace

// "Reading" with 40 counted after 2500 ms gives "Reading… 40 read, 2 s"; below 1000 ms the seconds
// are left out.
std::wstring ReadingText(const std::wstring& what, ULONGLONG milliseconds, size_t read, bool counted) {
    std::wstring text = what + kEllipsis;
    if (counted) text += L" " + std::to_wstring(read) + L" read";
    if (milliseconds >= 1000) text += (counted ? L", " : L" ") + Seconds(milliseconds);
    return text;
}

std::wstring StoppedText(const std::wstring& what, ULONGLONG milliseconds) {
    return what + kEllipsis + L" stopped after " + Seconds(milliseconds) + L".";
}

void ReadProgress::Attach(HWND frame, StatusBar& status) {
    m_hWndFrame = frame;
    m_pStatus = &status;
}

ReadProgress::Id ReadProgress::Begin(const std::wstring& what, std::function<void()> stop) {
    const bool first = m_vecReads.empty();
    m_vecReads.push_back({m_nNextId, what, sys().GetTickCount64(), 0, false, std::move(stop)});
    // One timer serves all reads, so only the first starts it.
    if (first && m_hWndFrame) ::SetTimer(m_hWndFrame, kTimerId, kTickMilliseconds, nullptr);
    ShowLatest();
    if (first) RefreshPointer(m_hWndFrame);
    return m_nNextId++;
}

void ReadProgress::Progress(Id id, size_t read) {
    for (Read& r : m_vecReads) {
        if (r.id != id) continue;
        r.read = read;
        r.counted = true;
        // An older read's count is just stored, and shows once the newer ones have ended.
        if (&r == &m_vecReads.back()) ShowLatest();
    }
}

void ReadProgress::EndHeld(Id& held, const std::wstring& status) {
    const Id id = held;
    // Cleared before End runs, so the same id is not ended twice; 0 means none is held.
    held = 0;
    if (id != 0) End(id, status);
}

void ReadProgress::End(Id id, const std::wstring& status) {
    auto it = std::find_if(m_vecReads.begin(), m_vecReads.end(), [&](const Read& r) { return r.id == id; });
    // An id already ended or stopped is ignored, so a late End leaves the "stopped after" text
    // alone.
    if (it == m_vecReads.end()) return;
    m_vecReads.erase(it);
    if (!m_vecReads.empty()) {
        ShowLatest();
        return;
    }
    if (m_pStatus && m_pStatus->Handle()) m_pStatus->SetText(status.empty() ? Widen(LoadString(IDS_READY)) : status);
    AfterChange();
}

bool ReadProgress::StopAll() {
    if (m_vecReads.empty()) return false;
    std::vector<Read> stopped;
    // The list is emptied before the callbacks run, so one that calls End finds nothing and cannot
    // disturb the loop below.
    stopped.swap(m_vecReads);
    const Read& latest = stopped.back();
    if (m_pStatus && m_pStatus->Handle()) {
        m_pStatus->SetText(StoppedText(latest.what, sys().GetTickCount64() - latest.since));
    }
    AfterChange();
    for (Read& r : stopped) {
        if (r.stop) r.stop();
    }
    return true;
}

void ReadProgress::OnTimer() { ShowLatest(); }

bool ReadProgress::OnSetCursor(UINT hitTest) const {
    // Outside the client area the answer is false, so borders keep their sizing pointers.
    if (m_vecReads.empty() || hitTest != HTCLIENT) return false;
    sys().SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_APPSTARTING)));
    return true;
}

void ReadProgress::ShowLatest() const {
    if (m_vecReads.empty() || !m_pStatus || !m_pStatus->Handle()) return;
    const Read& r = m_vecReads.back();
    m_pStatus->SetText(ReadingText(r.what, sys().GetTickCount64() - r.since, r.read, r.counted));
}

// None runs any more: the timer stops and the pointer is the window's own again.
void ReadProgress::AfterChange() const {
    if (m_hWndFrame) ::KillTimer(m_hWndFrame, kTimerId);
    RefreshPointer(m_hWndFrame);
}

}  // namespace fw
