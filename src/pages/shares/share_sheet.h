// The share property sheet: its properties page and its connections page, about one share
// of the current machine. It reads the share's information once and owns it.
#pragma once
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/empty_text.h"
#include "seam/handle.h"
#include "framework/item_records.h"
#include "netapi/machine.h"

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

    void OnRefresh();
    void OnDisconnect();

    static fw::HandlerTable<CShareConnectionPage> Handlers();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    CSharePropSheet& Owner() const;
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
                    const std::wstring& caption, HWND parent, UINT firstPage);

    NET_API_STATUS m_nReadStatus;  // how the first read of the share's information ended

    CShareCtrl& m_wndShares;  // the Shares page, rebuilt after a removal

    std::wstring m_strShare;    // as the machine gave it
    netapi::Machine m_machine;
    fw::NetBuffer<SHARE_INFO_502> m_pShareInfo;
    // Where the details are refused (only administrators read them): what every account may
    // read, its name, type and remark; the sheet then shows only these.
    fw::NetBuffer<SHARE_INFO_1> m_pShareSummary;
    fw::UniqueImageList m_imlConnections;
    CShareConnectionPage m_pageConnections;
    CSharePropPage m_pageProperties;

    // Reads the share's information again; the new buffer replaces the old one. Details refused
    // to this account are read as the summary instead. Answers 0, or the machine's error
    // (ERROR_INVALID_DATA for an answer without a buffer).
    NET_API_STATUS ReadShareInfo();
    // Says why the share's information could not be read: "Unable to read the share PUBLIC on
    // SERVER1:", then the system's text for `status`.
    void ShowReadFailure(NET_API_STATUS status) const;
    // The line that says which fields need administrator rights (`fields`: "The location and
    // the user limit"); empty while the details are read.
    std::wstring AdminOnlyText(const wchar_t* fields) const;
    void SetShareTitle() const;
};

// Opens the sheet for the Shares page's selected row of the machine on page 0 (properties) or
// 1 (connections), owned by `parent`.
void ShowShareSheet(CShareCtrl& shares, const netapi::Machine& machine, HWND parent, UINT firstPage);

// The connection list's texts: user in lower case (at most 256 characters), computer in
// upper case (at most 15), a missing name empty; and the counts.
std::wstring ConnectionUser(const wchar_t* name);
std::wstring ConnectionComputer(const wchar_t* name);
std::string AllowedText(DWORD maxUses);
std::string ActiveText(DWORD currentUses);
