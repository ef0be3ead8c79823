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
enum Image { kReadImage = 0, kWriteImage = 1, kPersonImage = 2 };

// The name's first `length` units, its ASCII letters in one case: the display only, the
// records keep the machine's text.
std::wstring Cased(const wchar_t* name, size_t length, bool upper) {
    std::wstring text = netapi::Text(name).substr(0, length);
    for (wchar_t& c : text) {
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
        if (p[0] == L'%' && (p[1] == L's' || p[1] == L'S')) {
            out += used++ == 0 ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::wstring ConnectionUser(const wchar_t* name) { return Cased(name, kUserLength, false); }
std::wstring ConnectionComputer(const wchar_t* name) { return Cased(name, kComputerLength, true); }

std::string AllowedText(DWORD maxUses) {
    return maxUses == SHI_USES_UNLIMITED ? "Maximum allowed" : std::to_string(static_cast<long>(maxUses));
}

std::string ActiveText(DWORD currentUses) {
    if (currentUses == 0) return "None";
    return std::to_string(currentUses) + (currentUses > 1 ? " users" : " user");
}

CShareConnectionPage::CShareConnectionPage() : WithHandlers(IDD_SHARE_CONNECTIONS) {}

CShareConnectionPage::~CShareConnectionPage() = default;

CSharePropSheet& CShareConnectionPage::Owner() const { return *static_cast<CSharePropSheet*>(Sheet()); }

void CShareConnectionPage::DoDataExchange(fw::DataExchange& dx) {
    dx.Control(IDC_CONNECTION_TREE, m_tree);
    dx.Text(IDC_ACTIVE_TEXT, m_strActive);
    dx.Text(IDC_ALLOWED_TEXT, m_strAllowed);
}

bool CShareConnectionPage::OnInitDialog() {
    UpdateData(false);
    m_txtEmpty.Attach(m_tree.Handle());
    m_tree.SetImageList(Owner().m_imlConnections.get());
    OnRefresh();
    if (Handle()) {
        ::SetFocus(m_tree.Handle());
        UpdateData(false);
    }
    return true;
}

void CShareConnectionPage::OnRefresh() {
    CSharePropSheet& sheet = Owner();
    // After a file was closed or a session ended, the node that took its place is selected.
    CPagePlace place(m_tree);
    m_tree.DeleteAll();  // the nodes' records go with them
    sheet.SetShareTitle();

    fw::NetBuffer<CONNECTION_INFO_1> connections;
    DWORD read = 0, total = 0;
    m_txtEmpty.Clear();
    NET_API_STATUS listed = sys().NetConnectionEnum(netapi::Arg(sheet.m_machine), netapi::Arg(sheet.m_strShare), 1,
                                                    connections.put(), MAX_PREFERRED_LENGTH, &read, &total, nullptr);
    if (!netapi::Succeeded(listed)) {
        m_txtEmpty.Set(fw::RefusedReadText(L"the connections", sheet.m_strShare + L" on " +
                                                                   sheet.m_machine.Shown(), listed));
    } else {
        DWORD count = netapi::WithinCeiling(netapi::TrustedCount(connections, read));
        for (DWORD i = 0; i < count; ++i) {
            const CONNECTION_INFO_1& entry = connections.get()[i];
            auto record = std::make_unique<CConnectionItem>();
            record->m_strUser = netapi::Text(entry.coni1_username);
            record->m_strClient = L"\\\\" + netapi::Text(entry.coni1_netname);
            const std::wstring user = record->m_strUser;  // `record` is empty once the call takes it
            HTREEITEM node = m_tree.InsertRecord(
                Fill(L"%S from %S", ConnectionUser(entry.coni1_username), ConnectionComputer(entry.coni1_netname)),
                kPersonImage, TVI_ROOT, TVI_SORT, std::move(record));
            if (!node) continue;
            const SHARE_INFO_502* info = sheet.m_pShareInfo.get();
            if (user.empty() || !info || !info->shi502_path || !*info->shi502_path) continue;
            fw::NetBuffer<FILE_INFO_3> files;
            DWORD fileCount = 0, fileTotal = 0;
            NET_API_STATUS opened = sys().NetFileEnum(netapi::Arg(sheet.m_machine), info->shi502_path, netapi::Arg(user),
                                                      3, files.put(), MAX_PREFERRED_LENGTH, &fileCount, &fileTotal, nullptr);
            if (!netapi::Succeeded(opened)) {
                // The connection stays, its files' place says why they are not listed.
                m_tree.Insert(fw::NotAvailableText(opened), kReadImage, node);
                m_tree.Expand(node);
                continue;
            }
            DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(files, fileCount));
            for (DWORD f = 0; f < fits; ++f) {
                const FILE_INFO_3& file = files.get()[f];
                auto open = std::make_unique<COpenFileItem>();
                open->m_strPath = netapi::Text(file.fi3_pathname);
                open->m_nFileId = file.fi3_id;
                bool writes = (file.fi3_permissions & (PERM_FILE_WRITE | PERM_FILE_CREATE)) != 0;
                const std::wstring path = open->m_strPath;  // `open` is empty once the call takes the record
                m_tree.InsertRecord(path, writes ? kWriteImage : kReadImage, node, TVI_SORT, std::move(open));
            }
            if (fits > 0) m_tree.Expand(node);
        }
    }
    connections.reset();

    if (NET_API_STATUS status = sheet.ReadShareInfo()) {
        sheet.ShowReadFailure(status);
        sheet.EndDialog(1);
        return;
    }
    const SHARE_INFO_502* info = sheet.m_pShareInfo.get();
    m_strAllowed = info ? AllowedText(info->shi502_max_uses) : std::string();
    m_strActive = info ? ActiveText(info->shi502_current_uses) : std::string();
    SetItemText(IDC_CONNECTIONS_ADMIN_ONLY, sheet.AdminOnlyText(L"The counts and the connections"));
    UpdateData(false);
    place.Restore();
}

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
        const std::wstring client = connection->m_strClient, user = connection->m_strUser;
        std::optional<NET_API_STATUS> status = fw::RunModal(
            Handle(), L"Ending the session of " + ConnectionUser(user.c_str()) + L" on " + shown, [machine, client, user] {
                return sys().NetSessionDel(netapi::Arg(machine), netapi::Arg(client), netapi::Arg(user));
            });
        if (status && !netapi::Succeeded(*status)) {
            fw::ShowError(L"Unable to end the session of " + ConnectionUser(user.c_str()) + L" on " + computer, *status);
        }
    } else {
        const auto* file = m_tree.Record<const COpenFileItem>(selected);
        const auto* connection = m_tree.Record<const CConnectionItem>(parent);
        if (!file || !connection) return;
        std::wstring question = Fill(L"Do you want to close %s being used by %s\nThis may result in loss of data",
                                     file->m_strPath, ConnectionUser(connection->m_strUser.c_str()));
        if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
        const netapi::Machine machine = sheet.m_machine;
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
