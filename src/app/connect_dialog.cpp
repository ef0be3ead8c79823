/*
 * Takes a typed computer name, strips it to its bare form and accepts it once it passes a test of
 * its characters and then the caller's check that the computer answers. A refusal at either step
 * keeps the dialog open with the focus back on the name. The accepted name and the check box state
 * are copied to public members before the dialog ends, so that the caller can read them
 * afterwards.
 */
#include "app/connect_dialog.h"

#include "framework/controls.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "res/resource.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr size_t kMaxNameLength = 253;  // the longest DNS name
constexpr int kTypedLimit = 300;        // room for spaces and backslashes around it

// Characters that neither a NetBIOS nor a DNS name has.
constexpr wchar_t kNeverInNames[] = L"\\/*?\"<>|,;=+[]";

// Colons and zone marks belong to IPv6 addresses only.
bool IsIpv6Text(const std::wstring& name) {
    auto inAddress = [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') || c == L':' ||
               c == L'.' || c == L'%';
    };
    return name.find(L':') != std::wstring::npos && std::all_of(name.begin(), name.end(), inAddress);
}

}  // namespace

void ComputerNames::Add(const std::wstring& name) {
    auto same = [&](const std::wstring& known) { return fw::EqualsNoCase(known, name); };
    // An entry that differs only in case goes first, so a repeated name stands once, at the front,
    // in its latest spelling.
    m_vecNames.erase(std::remove_if(m_vecNames.begin(), m_vecNames.end(), same), m_vecNames.end());
    m_vecNames.insert(m_vecNames.begin(), name);
}

std::wstring NormalizeComputerName(const std::wstring& typed) {
    size_t first = typed.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return std::wstring();
    size_t last = typed.find_last_not_of(L" \t");
    std::wstring name = typed.substr(first, last - first + 1);
    // For a name of backslashes alone the search gives npos; min turns it into the size, so substr
    // returns an empty string instead of throwing.
    return name.substr(std::min(name.find_first_not_of(L'\\'), name.size()));
}

std::wstring ComputerNameProblem(const std::wstring& name) {
    if (name.empty()) return fw::Widen(fw::LoadString(IDS_NAME_EMPTY));
    if (name.size() > kMaxNameLength) return fw::Widen(fw::LoadString(IDS_NAME_TOO_LONG));
    for (wchar_t c : name) {
        std::wstring what;
        // This test must precede wcschr, which would also find a null character, at the end of its
        // list.
        if (c < 0x20 || c == 0x7F) {
            what = fw::Widen(fw::LoadString(IDS_NAME_CONTROL_CHARACTERS));
        } else if (c == L' ') {
            what = fw::Widen(fw::LoadString(IDS_NAME_SPACES));
        } else if (std::wcschr(kNeverInNames, c) || ((c == L':' || c == L'%') && !IsIpv6Text(name))) {
            what = std::wstring(L"\"") + c + L"\"";
        }
        if (!what.empty()) return fw::FormatString2(IDS_NAME_BAD_CHARACTER, what, std::wstring());
    }
    return std::wstring();
}

// The offered names are held by reference, so the caller's vector must outlive the dialog.
CConnectDlg::CConnectDlg(const std::vector<std::wstring>& offered, Check check)
    : fw::Dialog(IDD_CONNECT), m_rOffered(offered), m_fnCheck(std::move(check)) {}

bool CConnectDlg::OnInitDialog() {
    fw::ComboBox combo(Item(IDC_CONNECT_NAME));
    combo.LimitText(kTypedLimit);
    for (const std::wstring& name : m_rOffered) combo.AddString(name);
    return true;  // the focus goes to the name, the first control that takes it
}

void CConnectDlg::OnOK() {
    std::wstring name = NormalizeComputerName(ItemText(IDC_CONNECT_NAME));
    std::wstring problem = ComputerNameProblem(name);
    if (!problem.empty()) {
        fw::AppMessageBox(problem);
        fw::FocusField(Item(IDC_CONNECT_NAME));
        return;
    }
    if (!m_fnCheck(name)) {
        fw::FocusField(Item(IDC_CONNECT_NAME));
        return;
    }
    m_strName = name;
    m_bOtherUser = ::IsDlgButtonChecked(Handle(), IDC_CONNECT_OTHER) == BST_CHECKED;
    EndDialog(IDOK);
}
