#include "framework/modal_work.h"

#include "framework/dialog.h"
#include "framework/standard_ids.h"

#include <atomic>
#include <thread>

namespace fw {
namespace {

std::atomic<int> g_nWorkers{0};
thread_local int t_nModalDepth = 0;

// The event a worker sets when its work has ended. The waiting thread and the worker share it:
// whichever lets go last closes it.
struct Completion {
    Completion() : hEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Completion() {
        if (hEvent) ::CloseHandle(hEvent);
    }
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    HANDLE hEvent;
};

// The progress dialog: the operation's name and Cancel, which stops the waiting.
class ProgressDialog : public Dialog {
public:
    ProgressDialog(const std::wstring& operation, bool& cancelled)
        : Dialog(IDD_PROGRESS), m_strOperation(operation), m_rbCancelled(cancelled) {}

protected:
    bool OnInitDialog() override {
        SetItemText(IDC_PROGRESS_TEXT, m_strOperation);
        return true;
    }
    void OnCancel() override { m_rbCancelled = true; }

private:
    const std::wstring& m_strOperation;
    bool& m_rbCancelled;
};

// Keyboard and mouse input for a window that is disabled, or for one inside it.
bool IsInputFor(HWND disabled, const MSG& msg) {
    bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                 (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
    return input && msg.hwnd && (msg.hwnd == disabled || ::IsChild(disabled, msg.hwnd));
}

// Starts the work on a thread of its own; false when no thread could be started.
bool StartWorker(const std::shared_ptr<Completion>& completion, std::function<void()>& work) {
    ++g_nWorkers;
    try {
        std::thread([completion, job = std::move(work)]() mutable {
            try {
                job();
            } catch (...) {
                // Nothing may end the process from a worker: the result stays empty.
            }
            job = nullptr;
            ::SetEvent(completion->hEvent);
            --g_nWorkers;
        }).detach();
        return true;
    } catch (...) {
        --g_nWorkers;
        return false;
    }
}

}  // namespace

bool RunModalWork(HWND owner, const std::wstring& operation, std::function<void()> work) {
    auto completion = std::make_shared<Completion>();
    if (!completion->hEvent || !StartWorker(completion, work)) {
        // Without a thread the work still runs, on this one, rather than not at all.
        if (work) work();
        return true;
    }
    HWND root = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    HWND focus = ::GetFocus();
    // EnableWindow answers whether the window was disabled before: only what this run
    // disabled is enabled again.
    bool disabled = root && !::EnableWindow(root, FALSE);
    ++t_nModalDepth;
    UINT_PTR timer = ::SetTimer(nullptr, 0, kProgressDelayMs, nullptr);
    bool cancelled = false;
    ProgressDialog progress(operation, cancelled);
    bool ended = false;
    while (!ended && !cancelled) {
        DWORD woke = ::MsgWaitForMultipleObjects(1, &completion->hEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        MSG msg;
        while (!cancelled && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                cancelled = true;
                break;
            }
            if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
                ::KillTimer(nullptr, timer);
                timer = 0;
                progress.CreateModeless(root);
                continue;
            }
            if (progress.Handle() && ::IsDialogMessageW(progress.Handle(), &msg)) continue;
            if (disabled && IsInputFor(root, msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (timer) ::KillTimer(nullptr, timer);
    --t_nModalDepth;
    // Work that ended as the user stopped waiting has its result.
    if (!ended) ended = ::WaitForSingleObject(completion->hEvent, 0) == WAIT_OBJECT_0;
    // The owner is enabled before the dialog goes, so that the activation returns to it.
    if (disabled) ::EnableWindow(root, TRUE);
    if (progress.Handle()) {
        progress.DestroyWindow();
        if (focus && ::IsWindow(focus)) ::SetFocus(focus);
    }
    return ended;
}

bool ModalWorkRunning() { return t_nModalDepth > 0; }

int WorkersRunning() { return g_nWorkers.load(); }

}  // namespace fw
