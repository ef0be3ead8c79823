#include "framework/frame.h"

#include "framework/standard_ids.h"
#include "framework/keyboard.h"
#include "framework/strings.h"

#include <algorithm>

namespace fw {
namespace {

RECT WorkArea() {
    RECT work{0, 0, 800, 600};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Moves the window by as little as needed to show it whole in `work`.
void KeepInside(HWND hwnd, const RECT& work) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    LONG x = std::max(work.left, std::min(rc.left, work.right - (rc.right - rc.left)));
    LONG y = std::max(work.top, std::min(rc.top, work.bottom - (rc.bottom - rc.top)));
    if (x != rc.left || y != rc.top) ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CommandTable<FrameWindow> FrameWindow::Commands() {
    static const Command<FrameWindow> rows[] = {
        {ID_APP_EXIT, ID_APP_EXIT, &FrameWindow::OnExit, nullptr},
        {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &FrameWindow::ToggleBar, &FrameWindow::UpdateBar},
    };
    return rows;
}

void FrameWindow::Route::Add(CommandTarget* t) {
    if (!t || count == 4) return;
    for (int i = 0; i < count; ++i) {
        if (targets[i] == t) return;
    }
    targets[count++] = t;
}

FrameWindow::Route FrameWindow::CommandRoute() {
    Route route;
    route.Add(this);
    return route;
}

bool FrameWindow::Execute(UINT id) {
    Route route = CommandRoute();
    for (int i = 0; i < route.count; ++i) {
        if (route.targets[i]->RunCommand(id)) return true;
    }
    return false;
}

bool FrameWindow::QueryState(CommandUI& ui) {
    Route route = CommandRoute();
    for (int i = 0; i < route.count; ++i) {
        if (route.targets[i]->UpdateCommand(ui)) return true;
    }
    for (int i = 0; i < route.count; ++i) {
        if (route.targets[i]->HasCommand(ui.id)) return true;
    }
    return false;
}

bool FrameWindow::CreateFrame(const char* className, UINT id, DWORD style, int workAreaEighths) {
    RegisterClass(className, CS_DBLCLKS, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                  ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
    m_strBaseTitle = PromptOf(id);
    m_bAddToTitle = (style & FWS_ADDTOTITLE) != 0;
    style &= ~FWS_ADDTOTITLE;
    // At the system's default position, over most of the work area, so that the list pages
    // show their columns without scrolling.
    const RECT work = WorkArea();
    int width = (work.right - work.left) * workAreaEighths / 8, height = (work.bottom - work.top) * workAreaEighths / 8;
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    HWND hwnd = ::CreateWindowExA(0, className, m_strBaseTitle.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                                  nullptr, menu, ::GetModuleHandleA(nullptr), this);
    m_menuCreated.reset(menu);
    if (!hwnd) return false;
    KeepInside(hwnd, work);
    m_nDpi = DpiOf(hwnd);  // the children took it at their creation
    return true;
}

void FrameWindow::SetFrameMenu(HMENU menu) const {
    ::SetMenu(Handle(), menu);
    // SetMenu lays the frame out again; only a menu bar on show needs drawing.
    if (::IsWindowVisible(Handle())) ::DrawMenuBar(Handle());
}

void FrameWindow::SetTitleFor(const std::wstring& name) const {
    std::wstring title = Widen(m_strBaseTitle) + (m_bAddToTitle ? L" - " + name : std::wstring());
    // SetWindowTextW would pass the text through the narrow procedure, in the code page.
    ::DefWindowProcW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void FrameWindow::RecalcLayout() const {
    if (!Handle()) return;
    RECT rc = ClientRect();
    int top = 0, bottom = rc.bottom;
    if (m_wndToolBar.Handle() && ::IsWindowVisible(m_wndToolBar.Handle())) {
        m_wndToolBar.Send(TB_AUTOSIZE);
        top = m_wndToolBar.Height();
    }
    if (m_wndStatusBar.Handle() && ::IsWindowVisible(m_wndStatusBar.Handle())) {
        m_wndStatusBar.Send(WM_SIZE);
        // The frame does not clip its children: its own painting of the area the window
        // gained covers the bar where it moved to, so the bar paints itself after it.
        ::InvalidateRect(m_wndStatusBar.Handle(), nullptr, TRUE);
        RECT sb{};
        ::GetWindowRect(m_wndStatusBar.Handle(), &sb);
        bottom -= sb.bottom - sb.top;
    }
    if (m_hWndClient) ::MoveWindow(m_hWndClient, 0, top, rc.right, bottom > top ? bottom - top : 0, TRUE);
}

// The children take their sizes for the DPI before the frame takes the size the system
// suggests for it, so that they are laid out once, at the new sizes.
void FrameWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi != m_nDpi) {
        ApplyDpi(m_nDpi, dpi);
        m_nDpi = dpi;
    }
    ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

void FrameWindow::ApplyDpi(int fromDpi, int toDpi) {
    m_wndToolBar.SetDpi(toDpi);
    m_fontsScaled.Rescale(TextWindows(), fromDpi, toDpi);
}

// Exit turns into the frame's close request, which may ask first.
void FrameWindow::OnExit(UINT) { ::SendMessageA(Handle(), WM_CLOSE, 0, 0); }

void FrameWindow::ToggleBar(UINT id) {
    Window& bar = id == ID_VIEW_TOOLBAR ? static_cast<Window&>(m_wndToolBar) : m_wndStatusBar;
    bar.Show(::IsWindowVisible(bar.Handle()) ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void FrameWindow::UpdateBar(CommandUI& ui) {
    const Window& bar = ui.id == ID_VIEW_TOOLBAR ? static_cast<const Window&>(m_wndToolBar) : m_wndStatusBar;
    ui.SetCheck(::IsWindowVisible(bar.Handle()) != FALSE);
}

void FrameWindow::OnIdle() {
    if (!m_wndToolBar.Handle()) return;
    for (int i = 0, n = m_wndToolBar.ButtonCount(); i < n; ++i) {
        UINT id = m_wndToolBar.CommandAt(i);
        if (id == 0) continue;
        CommandUI ui;
        ui.id = id;
        bool handled = QueryState(ui);
        m_wndToolBar.SetButtonState(i, handled && ui.enabled, handled && ui.checked == 1);
    }
}

void FrameWindow::UpdateMenu(HMENU popup) {
    for (int i = 0, n = ::GetMenuItemCount(popup); i < n; ++i) {
        UINT id = ::GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or submenu
        CommandUI ui;
        ui.id = id;
        // Items without a handler are left as they are: only the update rules grey items.
        if (!QueryState(ui)) continue;
        ::EnableMenuItem(popup, i, MF_BYPOSITION | (ui.enabled ? MF_ENABLED : MF_GRAYED));
        if (ui.checked >= 0) ::CheckMenuItem(popup, i, MF_BYPOSITION | (ui.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void FrameWindow::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    if (!m_wndStatusBar.Handle()) return;
    if (flags == 0xFFFF && menu == nullptr) {
        m_wndStatusBar.SetText(LoadString(IDS_READY));
    } else if (flags & (MF_POPUP | MF_SEPARATOR)) {
        m_wndStatusBar.SetText("");
    } else {
        m_wndStatusBar.SetText(PromptOf(item));
    }
}

LRESULT FrameWindow::OnToolTipText(NMTTDISPINFOA& info) {
    m_strTooltip = TooltipOf(static_cast<UINT>(info.hdr.idFrom));
    info.lpszText = const_cast<char*>(m_strTooltip.c_str());
    return 0;
}

bool FrameWindow::OnHotItemChange(const NMTBHOTITEM& hot) {
    if (hot.hdr.hwndFrom != m_wndToolBar.Handle()) return false;
    if (m_wndStatusBar.Handle()) {
        m_wndStatusBar.SetText((hot.dwFlags & HICF_LEAVING) ? LoadString(IDS_READY) : PromptOf(static_cast<UINT>(hot.idNew)));
    }
    return true;
}

bool FrameWindow::OnActivate(UINT state, bool minimized) {
    if (state == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        m_hWndSavedFocus = focus && ::IsChild(Handle(), focus) ? focus : nullptr;
        return false;
    }
    return !minimized && RestoreFocus();
}

bool FrameWindow::RestoreFocus() {
    HWND target = m_hWndSavedFocus;
    if (!target || !::IsChild(Handle(), target) || !::IsWindowVisible(target) || !::IsWindowEnabled(target)) {
        target = DefaultFocus();
    }
    if (!target) return false;
    if (::GetFocus() != target) ::SetFocus(target);
    return true;
}

int FrameWindow::OnCreate() { return 0; }

void FrameWindow::OnDestroy() {
    // Menus belong to their owners, not to the window: keep the system from destroying them.
    ::SetMenu(Handle(), nullptr);
    OnDestroyFrame();
}

bool FrameWindow::OnFrameCommand(UINT id, UINT, HWND from) {
    if (from && from != m_wndToolBar.Handle()) return false;
    Execute(id);
    return true;
}

void FrameWindow::OnInitMenuPopup(HMENU popup, UINT, bool windowMenu) {
    if (!windowMenu) UpdateMenu(popup);
}

bool FrameWindow::PreTranslateKey(const MSG& msg) { return TranslateContextMenuKey(msg); }

HandlerTable<FrameWindow> FrameWindow::Handlers() {
    static constexpr Handler<FrameWindow> rows[] = {
        fw::OnSize<&FrameWindow::OnSize>(),
        fw::OnDpiChanged<&FrameWindow::OnDpiChanged>(),
        fw::OnMessage<&FrameWindow::OnClose>(WM_CLOSE),
        fw::OnMessage<&FrameWindow::OnCreate>(WM_CREATE),
        fw::OnMessage<&FrameWindow::OnDestroy>(WM_DESTROY),
        fw::OnCommand<&FrameWindow::OnFrameCommand>(),
        fw::OnChildNotify<TTN_GETDISPINFOA, &FrameWindow::OnToolTipText>(),
        fw::OnChildNotify<TBN_HOTITEMCHANGE, &FrameWindow::OnHotItemChange>(),
        // The default would put the focus on the frame itself.
        fw::OnActivate<&FrameWindow::OnActivate>(),
        fw::OnMessage<&FrameWindow::RestoreFocus>(WM_SETFOCUS),
        fw::OnInitMenuPopup<&FrameWindow::OnInitMenuPopup>(),
        fw::OnMenuSelect<&FrameWindow::OnMenuSelect>(),
        // A keyboard menu that no window under the focus had: nothing, rather than the system menu.
        fw::OnKeyboardContextMenu<&FrameWindow::OnUnclaimedKeyboardMenu>(),
    };
    return rows;
}

}  // namespace fw
