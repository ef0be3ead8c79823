// The account flags that the New User dialog and the user's General page show as check boxes.
#pragma once
#include "seam/win32.h"
#include "res/resource.h"

struct CFlagBox {
    int m_nId;
    DWORD m_nFlag;
};

constexpr CFlagBox kUserFlagBoxes[] = {
    {IDC_NU_MUST_CHANGE, UF_PASSWORD_EXPIRED},
    {IDC_NU_CANNOT_CHANGE, UF_PASSWD_CANT_CHANGE},
    {IDC_NU_NEVER_EXPIRES, UF_DONT_EXPIRE_PASSWD},
    {IDC_NU_DISABLED, UF_ACCOUNTDISABLE},
};

// The flag combinations the system refuses: the message that says so and the box to focus, or null.
inline const char* FlagClash(DWORD flags, int& box) {
    if ((flags & UF_PASSWORD_EXPIRED) && (flags & UF_PASSWD_CANT_CHANGE)) {
        box = IDC_NU_CANNOT_CHANGE;
        return "A user who must change the password at next logon cannot be prevented from changing it.";
    }
    if ((flags & UF_PASSWORD_EXPIRED) && (flags & UF_DONT_EXPIRE_PASSWD)) {
        box = IDC_NU_NEVER_EXPIRES;
        return "A password that never expires cannot be required to change at next logon.";
    }
    return nullptr;
}
