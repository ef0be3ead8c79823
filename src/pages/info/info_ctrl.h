// The Information page: the current machine's operating system and role, host name and
// address, logged-on users and drives, each section read on its own.
#pragma once
#include "framework/controls.h"
#include "seam/handle.h"
#include "netapi/machine.h"
#include "pages/info/info_read.h"
#include "pages/page_context.h"
#include "pages/page_load.h"

#include <string>

class CInfoCtrl : public fw::WithHandlers<CInfoCtrl, fw::TreeCtrl> {
public:
    explicit CInfoCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    // The images for another DPI.
    void SetDpi(int dpi);
    // Starts a read in the background; what it read replaces what is on show when it arrives.
    void StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded);
    CPageLoad& Load() { return m_load; }
    // Reads the sections and shows them.
    void LoadForMachine(const netapi::Machine& machine);
    // Shows the sections of a read of `machine` in place of those on show.
    void Fill(const netapi::Machine& machine, const InfoRead& read);
    // How the last read shown ended.
    const ReadOutcome& Outcome() const { return m_outcome; }

    static fw::HandlerTable<CInfoCtrl> Handlers();

private:
    LRESULT OnRClick(const NMHDR& nm);
    void OnContextKey();
    void InsertUnavailable(const std::wstring& section, int image, HTREEITEM root, DWORD error);

    fw::UniqueImageList m_imlInfo;  // bitmap IDB_INFO
    PageContext m_ctxPage;
    ReadOutcome m_outcome;
    CPageLoad m_load;  // last: whatever is under way is dropped before the page goes
};

// The operating system's text and the role text of a server type and version.
std::string OperatingSystemText(DWORD type, DWORD major, DWORD minor);
std::string RoleText(DWORD type);
