#include "framework/modal_work.h"

#include "framework/app.h"
#include "framework/dialog.h"
#include "framework/modal_scope.h"
#include "framework/standard_ids.h"

namespace fw {
namespace {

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
    // Enter presses Cancel, the default button; nothing else ends the dialog.
    void OnOK() override {}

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

// The window the work is modal to: the top-level window of `owner`, or, when a dialog is
// modal over that window now, the dialog (the active window, owned by it).
HWND ModalTarget(HWND owner) {
    HWND root = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    HWND active = ::GetActiveWindow();
    if (!root || ::IsWindowEnabled(root) || !active) return root;
    for (HWND w = ::GetWindow(active, GW_OWNER); w; w = ::GetWindow(w, GW_OWNER)) {
        if (w == root) return active;
    }
    return root;
}

// Dispatches this thread's messages until the work has ended or the user stops waiting (then
// answers false), input for the disabled `root` left out; after kProgressDelayMs the progress
// dialog comes up over it. WM_QUIT ends the wait and is posted again for the loop that ends
// the program.
bool DispatchUntilEnded(const bool& ended, HWND root, bool disabled, const std::wstring& operation) {
    ModalScope modal;
    bool cancelled = false;
    ProgressDialog progress(operation, cancelled);
    UINT_PTR timer = ::SetTimer(nullptr, 0, kProgressDelayMs, nullptr);
    HWND focus = ::GetFocus();
    MSG msg;
    while (!ended && !cancelled) {
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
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
    if (timer) ::KillTimer(nullptr, timer);
    // The owner is enabled before the dialog goes, so that the activation returns to it.
    if (disabled) ::EnableWindow(root, TRUE);
    if (progress.Handle()) {
        progress.DestroyWindow();
        if (focus && ::IsWindow(focus)) ::SetFocus(focus);
    }
    return ended;
}

}  // namespace

bool RunModalWork(HWND owner, const std::wstring& operation, std::function<void()> work) {
    Application* app = Application::Instance();
    if (!app) {
        // No program around to wait in (a test of a single dialog): the work runs here.
        work();
        return true;
    }
    // Given up, the request is stopped as `requests` goes, and its result dropped when it arrives.
    Requests requests;
    bool ended = false;
    // Whatever the work throws ends it as well: the result then stays empty.
    app->Work().Run(
        requests.Next(),
        [job = std::move(work)]() mutable {
            try {
                job();
            } catch (...) {
            }
            return true;
        },
        [&ended](bool) { ended = true; });
    HWND root = ModalTarget(owner);
    // EnableWindow answers whether the window was disabled before: only what this run
    // disabled is enabled again.
    bool disabled = root && !::EnableWindow(root, FALSE);
    return DispatchUntilEnded(ended, root, disabled, operation);
}

}  // namespace fw
