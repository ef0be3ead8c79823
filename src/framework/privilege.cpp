#include "framework/privilege.h"

namespace fw {

EnabledPrivilege::EnabledPrivilege(const char* name, Scope scope) {
    const bool restore = scope == kUntilDone;
    // Reading the previous state, to put it back, needs TOKEN_QUERY; adjusting alone does not.
    const DWORD access = restore ? TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY : TOKEN_ADJUST_PRIVILEGES;
    if (!sys().OpenProcessToken(::GetCurrentProcess(), access, m_hToken.put())) return;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!sys().LookupPrivilegeValueA(nullptr, name, &wanted.Privileges[0].Luid)) {
        m_hToken.reset();
        return;
    }
    DWORD returned = 0;
    BOOL adjusted = sys().AdjustTokenPrivileges(m_hToken.get(), FALSE, &wanted, restore ? sizeof m_previous : 0,
                                                restore ? &m_previous : nullptr, restore ? &returned : nullptr);
    // A token without the privilege is adjusted with ERROR_NOT_ALL_ASSIGNED, changing nothing.
    m_bEnabled = adjusted && sys().GetLastError() == ERROR_SUCCESS;
    if (!adjusted) m_previous.PrivilegeCount = 0;
}

EnabledPrivilege::~EnabledPrivilege() {
    // Only what the adjustment changed is put back: a privilege that was enabled already stays.
    // Should the token refuse, the privilege stays enabled: nothing else could put it back.
    if (m_hToken && m_previous.PrivilegeCount > 0) {
        sys().AdjustTokenPrivileges(m_hToken.get(), FALSE, &m_previous, 0, nullptr, nullptr);
    }
}

}  // namespace fw
