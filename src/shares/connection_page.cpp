// The sheet's connections page: who is connected to the share, from where, with which files.
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/users/account_error.h"
#include "platform/machine_name.h"
#include "pages/selection_keeper.h"
#include "platform/netapi.h"
#include "res/resource.h"
#include "shares/share_sheet.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace {

constexpr int kUserLength = 256;
constexpr int kComputerLength = 15;
// The values are positions in the sheet's m_imlConnections, which OnInitDialog gives to the tree,
// so the order here and in that list must stay the same.
enum Image { kReadImage = 0, kWriteImage = 1, kPersonImage = 2 };

// Narrows a name and puts its ASCII letters in one case, so that "ANNA" becomes "anna" with
// `upper` false.
std::string Cased(const wchar_t* name, int length, bool upper) {
    std::string text = netapi::Narrow(name, length + 1);
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to text outside ASCII and are kept as they are. The unsigned
        // value matters because toupper and tolower are undefined for a negative char.
        if (u < 0x80) c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

// Node texts and confirmations put names of the machine's choosing into fixed patterns:
// a name is inserted as written, never read as a pattern itself.
std::string Fill(const char* pattern, const std::string& first, const std::string& second = std::string()) {
    std::string out;
    int used = 0;
    for (const char* p = pattern; *p; ++p) {
        // The first placeholder takes `first` and each later one takes `second`: "%S from %S" with
        // "anna" and "PC1" gives "anna from PC1". A percent sign before any other letter is copied
        // as it stands.
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'S')) {
            out += used++ == 0 ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::string ConnectionUser(const wchar_t* name) { return Cased(name, kUserLength, false); }
std::string ConnectionComputer(const wchar_t* name) { return Cased(name, kComputerLength, true); }

std::string AllowedText(DWORD maxUses) {
    // SHI_USES_UNLIMITED has every bit set and would come out of the cast as -1, so it is tested
    // before the number is formatted.
    return maxUses == SHI_USES_UNLIMITED ? "Maximum allowed" : std::to_string(static_cast<long>(maxUses));
}

// Gives "None" for 0, "1 user" for 1 and "3 users" for 3.
std::string ActiveText(DWORD currentUses) {
    if (currentUses == 0) return "None";
    return std::to_string(currentUses) + (currentUses > 1 ? " users" : " user");
}

CShareConnectionPage::CShareConnectionPage() : WithHandlers(IDD_SHARE_CONNECTIONS) {}

CShareConnectionPage::~CShareConnectionPage() = default;

// The cast is unchecked, so this page may be added only to a CSharePropSheet.
CSharePropSheet& CShareConnectionPage::Owner() const { return *static_cast<CSharePropSheet*>(Sheet()); }

void CShareConnectionPage::DoDataExchange(fw::DataExchange& dx) {
    dx.Control(IDC_CONNECTION_TREE, m_tree);
    dx.Text(IDC_ACTIVE_TEXT, m_strActive);
    dx.Text(IDC_ALLOWED_TEXT, m_strAllowed);
}

bool CShareConnectionPage::OnInitDialog() {
    // Comes first because DoDataExchange ties m_tree to its control, which the lines below use.
    UpdateData(false);
    m_tree.SetImageList(Owner().m_imlConnections.get());
    OnRefresh();
    // OnRefresh ends the sheet when the share can't be read, so the window is checked before it
    // gets the focus.
    if (Handle()) {
        ::SetFocus(m_tree.Handle());
        UpdateData(false);
    }
    return true;
}

// Rebuilds the tree from the machine's connections, with each user's open files beneath, then
// reads the share again for the two counts. If the connections can't be listed, the tree stays
// empty and the counts are still read.
void CShareConnectionPage::OnRefresh() {
    CSharePropSheet& sheet = Owner();
    // After a file was closed or a session ended, the node that took its place is selected.
    CPagePlace place(m_tree);
    m_tree.DeleteAll();  // the nodes' records go with them
    sheet.SetShareTitle();

    fw::NetBuffer<CONNECTION_INFO_1> connections;
    DWORD read = 0, total = 0;
    if (netapi::Succeeded(sys().NetConnectionEnum(sheet.m_wszMachine, sheet.m_wszShare, 1, connections.put(),
                                                  MAX_PREFERRED_LENGTH, &read, &total, nullptr))) {
        DWORD count = netapi::WithinCeiling(netapi::TrustedCount(connections, read));
        for (DWORD i = 0; i < count; ++i) {
            const CONNECTION_INFO_1& entry = connections.get()[i];
            auto record = std::make_unique<CConnectionItem>();
            record->m_strUser = ConnectionUser(entry.coni1_username);
            // Kept with two leading backslashes, the form in which OnDisconnect hands the client
            // to NetSessionDel.
            record->m_strClient = std::wstring(L"\\\\") + (entry.coni1_netname ? entry.coni1_netname : L"");
            // Moving the unique_ptr leaves the record at the same address, so this pointer can
            // still be read after the tree has taken it.
            const CConnectionItem* user = record.get();
            HTREEITEM node = m_tree.InsertRecord(Fill("%S from %S", user->m_strUser, ConnectionComputer(entry.coni1_netname)),
                                                 kPersonImage, TVI_ROOT, TVI_SORT, std::move(record));
            // `user` is good only while the tree holds the record, so a failed insert ends this
            // entry here.
            if (!node) continue;
            const SHARE_INFO_502* info = sheet.m_pShareInfo.get();
            // Files are looked up by user and by the share's local path, as last read into
            // m_pShareInfo; without both, the connection keeps its node but lists no files.
            if (user->m_strUser.empty() || !info || !info->shi502_path || !*info->shi502_path) continue;
            netapi::WideName<260> userName(user->m_strUser);
            fw::NetBuffer<FILE_INFO_3> files;
            DWORD fileCount = 0, fileTotal = 0;
            if (!netapi::Succeeded(sys().NetFileEnum(sheet.m_wszMachine, info->shi502_path, userName.get(), 3, files.put(),
                                                     MAX_PREFERRED_LENGTH, &fileCount, &fileTotal, nullptr))) {
                continue;
            }
            DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(files, fileCount));
            for (DWORD f = 0; f < fits; ++f) {
                const FILE_INFO_3& file = files.get()[f];
                auto open = std::make_unique<COpenFileItem>();
                open->m_strPath = netapi::Narrow(file.fi3_pathname, 260);
                open->m_nFileId = file.fi3_id;
                // Either permission is enough for the write image: read and write together are 3,
                // and 3 & (2 | 4) is 2, so the file counts as written to.
                bool writes = (file.fi3_permissions & (PERM_FILE_WRITE | PERM_FILE_CREATE)) != 0;
                const std::string& path = open->m_strPath;  // `open` is empty once the call takes the record
                m_tree.InsertRecord(path, writes ? kWriteImage : kReadImage, node, TVI_SORT, std::move(open));
            }
            // Expanded only now, since a node without children has nothing to open.
            if (fits > 0) m_tree.Expand(node);
        }
    }
    connections.reset();

    // A nonzero status closes the sheet and returns, so the lines after this block can use
    // m_pShareInfo without a check.
    if (NET_API_STATUS status = sheet.ReadShareInfo()) {
        fw::AppMessageBox("Unable to read the share " + sheet.m_strShare + " on " +
                              netapi::ShownComputerName(sheet.m_strMachine) + ":\n" + AccountErrorText(status),
                          MB_OK | MB_ICONEXCLAMATION);
        sheet.EndDialog(1);
        return;
    }
    m_strAllowed = AllowedText(sheet.m_pShareInfo.get()->shi502_max_uses);
    m_strActive = ActiveText(sheet.m_pShareInfo.get()->shi502_current_uses);
    UpdateData(false);
    // Comes after the last insert, because the place can be found again only among the new nodes.
    place.Restore();
}

// The selected node's depth decides the action: a root node is a connection, whose session is
// ended, and a child is an open file, which is closed by its id.
void CShareConnectionPage::OnDisconnect() {
    HTREEITEM selected = m_tree.Selection();
    if (!selected) {
        sys().MessageBeep(MB_OK);
        return;
    }
    CSharePropSheet& sheet = Owner();
    HTREEITEM parent = m_tree.Parent(selected);
    if (!parent) {
        const auto* connection = m_tree.Record<const CConnectionItem>(selected);
        if (!connection) return;
        std::string question = Fill(
            "Are you sure you want to disconnect %s from all connected resources\nThis may result in loss of data",
            connection->m_strUser);
        // No is the default button, so a stray Enter disconnects nobody.
        if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
        std::wstring client = connection->m_strClient;  // the call takes a writable string
        netapi::WideName<260> user(connection->m_strUser);
        sys().NetSessionDel(sheet.m_wszMachine, client.data(), user.get());
    } else {
        const auto* file = m_tree.Record<const COpenFileItem>(selected);
        const auto* connection = m_tree.Record<const CConnectionItem>(parent);
        if (!file || !connection) return;
        std::string question = Fill("Do you want to close %s being used by %s\nThis may result in loss of data",
                                    file->m_strPath, connection->m_strUser);
        if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
        sys().NetFileClose(sheet.m_wszMachine, file->m_nFileId);
    }
    // Stays last: the rebuild deletes the records that `connection` and `file` pointed to.
    OnRefresh();
}

fw::HandlerTable<CShareConnectionPage> CShareConnectionPage::Handlers() {
    static constexpr fw::Handler<CShareConnectionPage> rows[] = {
        fw::OnControl<&CShareConnectionPage::OnRefresh>(IDC_REFRESH),
        fw::OnControl<&CShareConnectionPage::OnDisconnect>(IDC_DISCONNECT),
    };
    return rows;
}
