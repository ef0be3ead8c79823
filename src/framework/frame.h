// The frame window: menu, toolbar, one-pane status bar, client area, command routing and
// the update handlers that enable and check menu items and toolbar buttons.
#pragma once
#include "framework/bars.h"
#include "framework/command.h"
#include "framework/dpi.h"
#include "seam/handle.h"
#include "framework/handler_table.h"

#include <string>
#include <vector>

namespace fw {

class CommandWindow : public Window, public CommandTarget {};

// Frame style: the title is the base title, " - " and the name of what is on show.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class FrameWindow : public WithCommands<FrameWindow, WithHandlers<FrameWindow, CommandWindow>> {
public:
    // Creates the frame, of the program's window class `className` (registered here with the
    // frame's procedure), from resource `id` (menu, icon, title string) with `style`, at the
    // system's default position, `workAreaEighths` of the work area wide and high, kept inside it.
    bool CreateFrame(const char* className, UINT id, DWORD style, int workAreaEighths);

    // The targets that a command is offered to, in order.
    struct Route {
        CommandTarget* targets[4] = {};
        int count = 0;
        void Add(CommandTarget* t);
    };
    virtual Route CommandRoute();
    // Runs a command along the route; false when nobody handles it.
    bool Execute(UINT id);
    // Asks the route for a command's state; false when the command has no handler at all.
    bool QueryState(CommandUI& ui);

    // Keys the frame takes before the accelerators and the focused window: true when taken.
    // Here Shift+F10 and the context-menu key, which open the focused window's context menu.
    virtual bool PreTranslateKey(const MSG& msg);

    // The idle pass: toolbar buttons follow their update handlers.
    void OnIdle();
    void UpdateMenu(HMENU popup);

    ToolBar& Bar() { return m_wndToolBar; }
    StatusBar& Status() { return m_wndStatusBar; }
    HMENU CurrentMenu() const { return ::GetMenu(Handle()); }
    void SetFrameMenu(HMENU menu) const;
    // FWS_ADDTOTITLE: the base title, " - " and the text given, set whole as the window's
    // wide text (the frame's own procedure is narrow, so the wide text bypasses it).
    void SetTitleFor(const std::wstring& name) const;
    void RecalcLayout() const;
    void SetClient(HWND client) { m_hWndClient = client; }

    static CommandTable<FrameWindow> Commands();
    static HandlerTable<FrameWindow> Handlers();

protected:
    // Window creation in order: toolbar, client area, status bar. Returns 0 or -1.
    virtual int OnCreate();
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnDestroyFrame() { ::PostQuitMessage(0); }
    // The child that takes the keyboard focus when the frame has none to give back; none
    // leaves the focus on the frame.
    virtual HWND DefaultFocus() const { return nullptr; }
    // The frame moved to a monitor of another DPI: its children's pixel sizes follow it, and
    // the fonts of the windows that show text.
    virtual void ApplyDpi(int fromDpi, int toDpi);
    virtual std::vector<HWND> TextWindows() const { return {m_wndStatusBar.Handle()}; }

    ToolBar m_wndToolBar;
    StatusBar m_wndStatusBar;

private:
    void OnSize(UINT, int, int) { RecalcLayout(); }
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnDestroy();
    // Menus, accelerators and the toolbar's buttons run commands; other children's commands
    // are left to the default processing.
    bool OnFrameCommand(UINT id, UINT code, HWND from);
    void OnInitMenuPopup(HMENU popup, UINT index, bool windowMenu);
    void OnUnclaimedKeyboardMenu() {}
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    LRESULT OnToolTipText(NMTTDISPINFOA& info);
    bool OnHotItemChange(const NMTBHOTITEM& hot);
    void OnExit(UINT id);
    void ToggleBar(UINT id);
    void UpdateBar(CommandUI& ui);
    // The focus stays with the child that had it when the frame was deactivated.
    // Each is true when it placed the focus.
    bool OnActivate(UINT state, bool minimized);
    bool RestoreFocus();

    std::string m_strBaseTitle;
    bool m_bAddToTitle = false;
    UniqueMenu m_menuCreated;  // the menu the frame was created with; the frame owns it
    std::string m_strTooltip;  // the tooltip control reads the text after the notification returns
    HWND m_hWndClient = nullptr;
    HWND m_hWndSavedFocus = nullptr;  // the focused child when the frame was last deactivated
    int m_nDpi = 96;                  // the DPI the children are laid out for
    ScaledFonts m_fontsScaled;        // the text windows' fonts once the DPI changed
};

}  // namespace fw
