#include "app/connect_dialog.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "res/resource.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kMaxNameLength = 253;  // the longest DNS name
constexpr int kTypedLimit = 300;        // room for spaces and backslashes around it

// Characters that neither a NetBIOS nor a DNS name has.
constexpr char kNeverInNames[] = "\\/*?\"<>|,;=+[]";

// Colons and zone marks belong to IPv6 addresses only.
bool IsIpv6Text(const std::string& name) {
    auto inAddress = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '%'; };
    return name.find(':') != std::string::npos && std::all_of(name.begin(), name.end(), inAddress);
}

}  // namespace

void ComputerNames::Add(const std::string& name) {
    auto same = [&](const std::string& known) { return fw::EqualsNoCase(known, name); };
    m_vecNames.erase(std::remove_if(m_vecNames.begin(), m_vecNames.end(), same), m_vecNames.end());
    m_vecNames.insert(m_vecNames.begin(), name);
}

std::string NormalizeComputerName(const std::string& typed) {
    size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = typed.find_last_not_of(" \t");
    std::string name = typed.substr(first, last - first + 1);
    return name.substr(std::min(name.find_first_not_of('\\'), name.size()));
}

std::string ComputerNameProblem(const std::string& name) {
    if (name.empty()) return fw::LoadString(IDS_NAME_EMPTY);
    if (name.size() > kMaxNameLength) return fw::LoadString(IDS_NAME_TOO_LONG);
    for (unsigned char c : name) {
        std::string what;
        if (c < 0x20 || c == 0x7F) {
            what = fw::LoadString(IDS_NAME_CONTROL_CHARACTERS);
        } else if (c == ' ') {
            what = fw::LoadString(IDS_NAME_SPACES);
        } else if (std::strchr(kNeverInNames, c) || ((c == ':' || c == '%') && !IsIpv6Text(name))) {
            what = std::string("\"") + static_cast<char>(c) + "\"";
        }
        if (!what.empty()) return fw::FormatString2(IDS_NAME_BAD_CHARACTER, what, std::string());
    }
    return std::string();
}

CConnectDlg::CConnectDlg(const std::vector<std::string>& offered, Check check)
    : fw::Dialog(IDD_CONNECT), m_rOffered(offered), m_fnCheck(std::move(check)) {}

bool CConnectDlg::OnInitDialog() {
    HWND combo = Item(IDC_CONNECT_NAME);
    ::SendMessageA(combo, CB_LIMITTEXT, kTypedLimit, 0);
    for (const std::string& name : m_rOffered) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    return true;  // the focus goes to the name, the first control that takes it
}

void CConnectDlg::FocusName() const {
    HWND combo = Item(IDC_CONNECT_NAME);
    ::SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(combo), TRUE);
    ::SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void CConnectDlg::OnOK() {
    std::string name = NormalizeComputerName(ItemText(IDC_CONNECT_NAME));
    std::string problem = ComputerNameProblem(name);
    if (!problem.empty()) {
        fw::AppMessageBox(problem);
        FocusName();
        return;
    }
    if (!m_fnCheck(name)) {
        FocusName();
        return;
    }
    m_strName = name;
    EndDialog(IDOK);
}
