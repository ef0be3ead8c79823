// The share property sheet: its properties page and its connections page, about one share
// of the current machine. It opens with the share's information read (share_reads.h) and
// holds it; the connections page reads again on a worker, modal to the sheet.
#pragma once
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/empty_text.h"
#include "seam/handle.h"
#include "framework/item_records.h"
#include "netapi/machine.h"
#include "pages/shares/share_reads.h"

#include <optional>
#include <string>

class CSharePropSheet;
class CShareCtrl;

// One connection node's record, owned by the node.
struct CConnectionItem : fw::CountedRecord<CConnectionItem> {
    // "\\" and the client computer's name in full, as the machine reported it: the session is
    // ended by it, and a DNS name or an IPv6 address is longer than the node shows.
    std::wstring m_strClient;
    // The user's name as the machine reported it (the node shows it in lower case): its files
    // are listed and its session ended by it.
    std::wstring m_strUser;
};

// One open-file node's record, owned by the node.
struct COpenFileItem : fw::CountedRecord<COpenFileItem> {
    std::wstring m_strPath;
    DWORD m_nFileId = 0;
};

class CShareConnectionPage : public fw::WithHandlers<CShareConnectionPage, fw::PropertyPage> {
public:
    CShareConnectionPage();
    ~CShareConnectionPage() override;

    fw::RecordTree m_tree;
    fw::EmptyText m_txtEmpty;  // over the tree: why it holds no connections
    std::string m_strActive;
    std::string m_strAllowed;

    // Reads the connections and the share again, modal to the sheet, and shows them.
    void OnRefresh();
    void OnDisconnect();
    // Shows what was read; a share that could not be read again closes the sheet.
    void ShowRead(const CConnectionsRead& read);

    static fw::HandlerTable<CShareConnectionPage> Handlers();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    CSharePropSheet& Owner() const;

public:
    // What the sheet read for this page before it opened on it; shown on its first fill.
    std::optional<CConnectionsRead> m_firstRead;
};

class CSharePropPage : public fw::WithHandlers<CSharePropPage, fw::PropertyPage> {
public:
    CSharePropPage();

    fw::Window m_spinUsers;
    std::wstring m_strTitle;
    std::wstring m_strRemarks;
    std::wstring m_strLocation;

    void OnRemoveShare();

    static fw::HandlerTable<CSharePropPage> Handlers();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    CSharePropSheet& Owner() const;
};

class CSharePropSheet : public fw::PropertySheet {
public:
    CSharePropSheet(CShareCtrl& shares, const netapi::Machine& machine, const std::wstring& share,
                    const CShareDetails& details, const std::wstring& caption, HWND parent, UINT firstPage);

    CShareCtrl& m_wndShares;  // the Shares page, rebuilt after a removal

    std::wstring m_strShare;    // as the machine gave it
    netapi::Machine m_machine;
    // Where the details are refused (only administrators read them): what every account may
    // read, its name, type and remark; the sheet then shows only these.
    CShareDetails m_details;
    fw::UniqueImageList m_imlConnections;
    CShareConnectionPage m_pageConnections;
    CSharePropPage m_pageProperties;

    // The line that says which fields need administrator rights (`fields`: "The location and
    // the user limit"); empty while the details are read.
    std::wstring AdminOnlyText(const wchar_t* fields) const;
    void SetShareTitle() const;
};

// Opens the sheet for the Shares page's selected row of the machine on page 0 (properties) or
// 1 (connections), owned by `parent`, once what it shows first is read on a worker, modal to
// the frame; a wait given up opens nothing.
void ShowShareSheet(CShareCtrl& shares, const netapi::Machine& machine, HWND parent, UINT firstPage);

// Why the share's information could not be read: "Unable to read the share PUBLIC on
// SERVER1:", then the system's text for `status`.
void ShowShareReadFailure(const netapi::Machine& machine, const std::wstring& share, NET_API_STATUS status);

// The connection list's texts: user in lower case (at most 256 characters), computer in
// upper case (at most 15), a missing name empty; and the counts.
std::wstring ConnectionUser(const wchar_t* name);
std::wstring ConnectionComputer(const wchar_t* name);
std::string AllowedText(DWORD maxUses);
std::string ActiveText(DWORD currentUses);
