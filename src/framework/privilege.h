// A privilege enabled in the program's own access token (OpenProcessToken, LookupPrivilegeValueA,
// AdjustTokenPrivileges): for one call that needs it, then put back as the token had it, or for
// good.
#pragma once
#include "seam/handle.h"

namespace fw {

class EnabledPrivilege {
public:
    enum Scope {
        kUntilDone,  // the token is asked for its previous state, which is put back when this goes
        kForGood,    // the token keeps the privilege enabled; nothing is asked or put back
    };
    // `name`: "SeShutdownPrivilege". The token is opened with the rights the scope needs
    // (`kForGood` asks for all of them).
    EnabledPrivilege(const char* name, Scope scope);
    ~EnabledPrivilege();
    EnabledPrivilege(const EnabledPrivilege&) = delete;
    EnabledPrivilege& operator=(const EnabledPrivilege&) = delete;

    // Whether the privilege is enabled: false when the token could not be opened, the privilege
    // not looked up, or the token does not hold it.
    explicit operator bool() const { return m_bEnabled; }

private:
    UniqueKernelHandle m_hToken;
    TOKEN_PRIVILEGES m_previous{};  // what the adjustment changed, to put back
    bool m_bEnabled = false;
};

}  // namespace fw
