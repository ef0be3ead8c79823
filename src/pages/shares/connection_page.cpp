// The sheet's connections page: who is connected to the share, from where, with which files.
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "framework/error_text.h"
#include "framework/read_texts.h"
#include "netapi/machine.h"
#include "pages/selection_keeper.h"
#include "netapi/netapi.h"
#include "res/resource.h"
#include "pages/shares/share_sheet.h"

#include <cwctype>
#include <cstdio>
#include <utility>

namespace {

constexpr size_t kUserLength = 256;
constexpr size_t kComputerLength = 15;
// Positions in the sheet's m_imlConnections; the pictures there must keep this order.
enum Image { kReadImage = 0, kWriteImage = 1, kPersonImage = 2 };

// The name's first `length` units, its ASCII letters in one case: the display only, the
// records keep the machine's text.
std::wstring Cased(const wchar_t* name, size_t length, bool upper) {
    std::wstring text = netapi::Text(name).substr(0, length);
    for (wchar_t& c : text) {
        // Other letters stay as the machine sent them. "JSmith" becomes "jsmith" in lower case,
        // while an accented letter keeps its case.
        if (c < 0x80) c = static_cast<wchar_t>(upper ? std::towupper(c) : std::towlower(c));
    }
    return text;
}

// Node texts and confirmations put names of the machine's choosing into fixed patterns:
// a name is inserted as written, never read as a pattern itself.
std::wstring Fill(const wchar_t* pattern, const std::wstring& first, const std::wstring& second = std::wstring()) {
    std::wstring out;
    int used = 0;
    for (const wchar_t* p = pattern; *p; ++p) {
        // Both spellings of the placeholder mean the same here, and any other percent sign is
        // copied as it is. Looking at p[1] stays within the text, since a final percent sign is
        // followed by the terminator.
        if (p[0] == L'%' && (p[1] == L's' || p[1] == L'S')) {
            // The first placeholder takes `first`, and any later one takes `second`: "%S from %S"
            // with "jsmith" and "PC1" gives "jsmith from PC1".
            out += used++ == 0 ? first : second;
            // Steps over the letter; the loop's own step has only the percent sign to pass.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

// These two texts are for display and may be cut short. Calls to the machine must use the names in
// the records instead.
std::wstring ConnectionUser(const wchar_t* name) { return Cased(name, kUserLength, false); }
std::wstring ConnectionComputer(const wchar_t* name) { return Cased(name, kComputerLength, true); }

std::string AllowedText(DWORD maxUses) {
    // The unlimited value has all bits set and would print as -1 after the cast, so it is tested
    // first.
    return maxUses == SHI_USES_UNLIMITED ? "Maximum allowed" : std::to_string(static_cast<long>(maxUses));
}

std::string ActiveText(DWORD currentUses) {
    if (currentUses == 0) return "None";
    // 1 gives "1 user" and 2 gives "2 users"; 0 has already returned "None".
    return std::to_string(currentUses) + (currentUses > 1 ? " users" : " user");
}

CShareConnectionPage::CShareConnectionPage() : WithHandlers(IDD_SHARE_CONNECTIONS) {}

CShareConnectionPage::~CShareConnectionPage() = default;

// The cast is unchecked, so this page may only be added to a CSharePropSheet.
CSharePropSheet& CShareConnectionPage::Owner() const { return *static_cast<CSharePropSheet*>(Sheet()); }

void CShareConnectionPage::DoDataExchange(fw::DataExchange& dx) {
    dx.Control(IDC_CONNECTION_TREE, m_tree);
    dx.Text(IDC_ACTIVE_TEXT, m_strActive);
    dx.Text(IDC_ALLOWED_TEXT, m_strAllowed);
}

bool CShareConnectionPage::OnInitDialog() {
    // Comes first because the exchange ties m_tree to its control, and the lines below use the
    // tree.
    UpdateData(false);
    m_txtEmpty.Attach(m_tree);
    m_tree.SetImageList(Owner().m_imlConnections.get());
    // A read made before the page existed is shown once and then dropped; without one the page
    // reads for itself.
    if (m_firstRead) {
        CConnectionsRead read = std::move(*m_firstRead);
        m_firstRead.reset();
        ShowRead(read);
    } else {
        OnRefresh();
    }
    // ShowRead ends the sheet when the share itself cannot be read, so the window may be gone by
    // now.
    if (Handle()) {
        ::SetFocus(m_tree.Handle());
        UpdateData(false);
    }
    return true;
}

void CShareConnectionPage::OnRefresh() {
    CSharePropSheet& sheet = Owner();
    std::optional<CConnectionsRead> read = fw::RunModal(
        Handle(), L"Reading the connections to " + sheet.m_strShare + L" on " + sheet.m_machine.Shown() + L"\u2026",
        [machine = sheet.m_machine, share = sheet.m_strShare, details = sheet.m_details] {
            return ReadConnections(machine, share, details);
        });
    // A wait given up leaves the page as it was.
    if (read) ShowRead(*read);
}

// Rebuilds the whole page from one read: first the tree, then the share's counts. A share that
// could not be read closes the sheet before its details are replaced.
void CShareConnectionPage::ShowRead(const CConnectionsRead& read) {
    CSharePropSheet& sheet = Owner();
    // After a file was closed or a session ended, the node that took its place is selected.
    CPagePlace place(m_tree);
    m_tree.DeleteAll();  // the nodes' records go with them
    sheet.SetShareTitle();
    m_txtEmpty.Clear();
    if (read.m_nListStatus) {
        m_txtEmpty.Set(fw::RefusedReadText(L"the connections", sheet.m_strShare + L" on " + sheet.m_machine.Shown(),
                                           read.m_nListStatus));
    }
    for (const CConnectionRead& entry : read.m_vecConnections) {
        // The record keeps the names uncut and in the machine's case, because OnDisconnect sends
        // them back to end the session.
        auto record = std::make_unique<CConnectionItem>();
        record->m_strUser = entry.m_strUser;
        // NetSessionDel expects the client with leading backslashes: "PC1" is kept as "\\PC1".
        record->m_strClient = L"\\\\" + entry.m_strNetName;
        HTREEITEM node = m_tree.InsertRecord(Fill(L"%S from %S", ConnectionUser(entry.m_strUser.c_str()),
                                                  ConnectionComputer(entry.m_strNetName.c_str())),
                                             kPersonImage, TVI_ROOT, TVI_SORT, std::move(record));
        if (!node) continue;
        if (entry.m_nFilesStatus) {
            // The connection stays, its files' place says why they are not listed.
            m_tree.Insert(fw::NotAvailableText(entry.m_nFilesStatus), kReadImage, node);
            m_tree.Expand(node);
            continue;
        }
        for (const COpenFileRead& file : entry.m_vecFiles) {
            auto open = std::make_unique<COpenFileItem>();
            open->m_strPath = file.m_strPath;
            open->m_nFileId = file.m_nId;
            // Create access counts as writing too. Permissions of 1 (read) give the reading
            // picture, and 3 (read and write) the writing one.
            bool writes = (file.m_nPermissions & (PERM_FILE_WRITE | PERM_FILE_CREATE)) != 0;
            m_tree.InsertRecord(file.m_strPath, writes ? kWriteImage : kReadImage, node, TVI_SORT, std::move(open));
        }
        if (!entry.m_vecFiles.empty()) m_tree.Expand(node);
    }

    // Checked apart from the list's status: a refused list only leaves its text in the tree, while
    // a failure of the share closes the sheet.
    if (NET_API_STATUS status = read.m_nShareStatus) {
        ShowShareReadFailure(sheet.m_machine, sheet.m_strShare, status);
        sheet.EndDialog(1);
        return;
    }
    sheet.m_details = read.m_details;
    const CShareDetails& info = sheet.m_details;
    // Without details both texts stay empty, since a count of 0 would wrongly say "None".
    m_strAllowed = info.m_bDetails ? AllowedText(info.m_nMaxUses) : std::string();
    m_strActive = info.m_bDetails ? ActiveText(info.m_nCurrentUses) : std::string();
    SetItemText(IDC_CONNECTIONS_ADMIN_ONLY, sheet.AdminOnlyText(L"The counts and the connections"));
    // Moves the two strings into their controls; setting the members alone would not change the
    // page.
    UpdateData(false);
    place.Restore();
}

// Works by the node's level: a top node ends the user's session, and a file below it closes just
// that file. Both ask first, with No as the default, and both finish by reading the connections
// again.
void CShareConnectionPage::OnDisconnect() {
    HTREEITEM selected = m_tree.Selection();
    if (!selected) {
        sys().MessageBeep(MB_OK);
        return;
    }
    CSharePropSheet& sheet = Owner();
    const std::wstring computer = sheet.m_machine.Shown(), shown = computer + L"\u2026";
    HTREEITEM parent = m_tree.Parent(selected);
    // The line that says why a connection's files are not listed stands for its connection.
    if (parent && !m_tree.Record<const COpenFileItem>(selected)) {
        selected = parent;
        parent = nullptr;
    }
    if (!parent) {
        const auto* connection = m_tree.Record<const CConnectionItem>(selected);
        if (!connection) return;
        std::wstring question = Fill(
            L"Are you sure you want to disconnect %s from all connected resources\nThis may result in loss of data",
            ConnectionUser(connection->m_strUser.c_str()));
        if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
        const netapi::Machine machine = sheet.m_machine;
        // Copied out of the tree's record, so the worker and the message after the wait do not
        // depend on the node.
        const std::wstring client = connection->m_strClient, user = connection->m_strUser;
        std::optional<NET_API_STATUS> status = fw::RunModal(
            Handle(), L"Ending the session of " + ConnectionUser(user.c_str()) + L" on " + shown, [machine, client, user] {
                // Ends everything this user has open from that client on the machine, not just the
                // use of this share, as the question warns.
                return sys().NetSessionDel(netapi::Arg(machine), netapi::Arg(client), netapi::Arg(user));
            });
        // An empty status means the wait was given up; the outcome is unknown then, and no error
        // is shown.
        if (status && !netapi::Succeeded(*status)) {
            fw::ShowError(L"Unable to end the session of " + ConnectionUser(user.c_str()) + L" on " + computer, *status);
        }
    } else {
        const auto* file = m_tree.Record<const COpenFileItem>(selected);
        const auto* connection = m_tree.Record<const CConnectionItem>(parent);
        // Both records are needed: the file's gives the id and path, and its parent's gives the
        // user named in the question.
        if (!file || !connection) return;
        std::wstring question = Fill(L"Do you want to close %s being used by %s\nThis may result in loss of data",
                                     file->m_strPath, ConnectionUser(connection->m_strUser.c_str()));
        if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
        const netapi::Machine machine = sheet.m_machine;
        // The file is closed by the id the machine gave it; the path serves only the texts, as
        // several users can have the same path open.
        const DWORD id = file->m_nFileId;
        std::optional<NET_API_STATUS> status = fw::RunModal(
            Handle(), L"Closing " + file->m_strPath + L" on " + shown,
            [machine, id] { return sys().NetFileClose(netapi::Arg(machine), id); });
        if (status && !netapi::Succeeded(*status)) {
            fw::ShowError(L"Unable to close " + file->m_strPath + L" on " + computer, *status);
        }
    }
    // Read again whether the wait ended or was given up: the session or file may be gone.
    OnRefresh();
}

fw::HandlerTable<CShareConnectionPage> CShareConnectionPage::Handlers() {
    static constexpr fw::Handler<CShareConnectionPage> rows[] = {
        fw::OnControl<&CShareConnectionPage::OnRefresh>(IDC_REFRESH),
        fw::OnControl<&CShareConnectionPage::OnDisconnect>(IDC_DISCONNECT),
    };
    return rows;
}
