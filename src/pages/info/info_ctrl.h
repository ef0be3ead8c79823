// The Information page: the current machine's operating system and role, host name and
// address, logged-on users and drives, each section read on its own.
#pragma once
#include "framework/controls.h"
#include "seam/handle.h"
#include "netapi/machine.h"
#include "pages/page_context.h"

#include <string>

class CInfoCtrl : public fw::WithHandlers<CInfoCtrl, fw::TreeCtrl> {
public:
    explicit CInfoCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    // The images for another DPI.
    void SetDpi(int dpi);
    void LoadForMachine(const netapi::Machine& machine);

    bool InsertOperatingSystem(const netapi::Machine& machine, HTREEITEM root, bool& tryNtSections);
    bool InsertNetworkInfo(const netapi::Machine& machine, HTREEITEM root);
    bool InsertLoggedOnUsers(const netapi::Machine& machine, HTREEITEM root);
    bool InsertDrives(const netapi::Machine& machine, HTREEITEM root);

    static fw::HandlerTable<CInfoCtrl> Handlers();

private:
    LRESULT OnRClick(const NMHDR& nm);
    void OnContextKey();

    fw::UniqueImageList m_imlInfo;  // bitmap IDB_INFO
    PageContext m_ctxPage;
};

// The operating system's text and the role text of a server type and version.
std::string OperatingSystemText(DWORD type, DWORD major, DWORD minor);
std::string RoleText(DWORD type);
// The first address of a host: each of its bytes as "%d." with the last dot dropped.
std::string AddressText(const unsigned char* bytes, int length);
