#pragma once
#include "pages/users/user_ctrl.h"
#include "seam/win32.h"

#include <string>

// The domain that qualifies a machine's own accounts among the members of its local groups:
// its account domain (a domain controller's is its domain), read from the machine's policy
// when a member's domain is not the name the machine was reached by.
class CAccountDomain {
public:
    // `machine` as the calls take it ("\\NAME", empty for the local computer).
    explicit CAccountDomain(const std::wstring& machine);

    // Whether a member's domain is the machine's own.
    bool Owns(const std::wstring& domain) const;
    // The account name of a domain-qualified member of this machine; empty for another domain's.
    // (a member node of a local group, by the domain the machine gave with it).
    std::wstring OwnAccount(const CUserNode& member) const;
    // The same of a member named "DOMAIN\\name" (or by its name alone), as the machine gave it.
    std::wstring OwnAccount(const std::wstring& qualified) const;
    // The domain the machine gives its new accounts: its account domain, or the computer's name
    // when that cannot be read.
    std::wstring Name() const;
    // The error met reading the account domain; 0 when it was read or not needed.
    DWORD Error() const { return m_nError; }

    // From now on a question that needs the machine's word does not read it: it is answered as
    // if the domain were unknown, and Wanted() says so; the window's thread then has the domain
    // read on a worker and given here (Take), and asks again.
    void Defer() { m_bDeferred = true; }
    bool Wanted() const { return m_bWanted; }
    // Takes what ReadAccountDomain answered.
    void Take(DWORD error, std::wstring domain);

private:
    void Read() const;

    std::wstring m_strMachine;
    std::wstring m_strComputer;
    mutable bool m_bRead = false;
    bool m_bDeferred = false;
    mutable bool m_bWanted = false;
    mutable std::wstring m_strDomain;
    mutable DWORD m_nError = 0;
};
