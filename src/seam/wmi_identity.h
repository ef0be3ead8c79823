// The account a management-service connection runs as, in the form the proxy's blanket takes
// it. The proxy refers to it for as long as the connection lives, so it lives with the
// connection; its password is wiped when it goes.
#pragma once
#include "seam/win32.h"

#include <objidl.h>

#include <memory>
#include <string>

namespace platform {

class WmiIdentity {
public:
    // `user` is "DOMAIN\user" or "user@domain".
    WmiIdentity(LPCWSTR user, LPCWSTR password) : m_strUser(user), m_strPassword(password) {
        size_t slash = m_strUser.find(L'\\');
        if (slash != std::wstring::npos) {
            m_strDomain = m_strUser.substr(0, slash);
            m_strUser.erase(0, slash + 1);
        }
        m_identity.User = reinterpret_cast<USHORT*>(m_strUser.data());
        m_identity.UserLength = static_cast<ULONG>(m_strUser.size());
        m_identity.Domain = reinterpret_cast<USHORT*>(m_strDomain.data());
        m_identity.DomainLength = static_cast<ULONG>(m_strDomain.size());
        m_identity.Password = reinterpret_cast<USHORT*>(m_strPassword.data());
        m_identity.PasswordLength = static_cast<ULONG>(m_strPassword.size());
        m_identity.Flags = SEC_WINNT_AUTH_IDENTITY_UNICODE;
    }
    WmiIdentity(const WmiIdentity&) = delete;
    WmiIdentity& operator=(const WmiIdentity&) = delete;
    ~WmiIdentity() { SecureZeroMemory(m_strPassword.data(), m_strPassword.size() * sizeof(wchar_t)); }

    COAUTHIDENTITY* get() { return &m_identity; }

private:
    std::wstring m_strUser;
    std::wstring m_strDomain;
    std::wstring m_strPassword;
    COAUTHIDENTITY m_identity = {};
};

}  // namespace platform
