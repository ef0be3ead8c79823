#include "pages/users/account_domain.h"

#include "framework/strings.h"
#include "pages/users/lsa_policy.h"
#include "netapi/machine_name.h"

CAccountDomain::CAccountDomain(const std::wstring& machine)
    : m_strMachine(machine), m_strComputer(netapi::ShownComputerName(machine)) {}

void CAccountDomain::Read() const {
    if (m_bRead) return;
    if (m_bDeferred) {
        m_bWanted = true;
        return;
    }
    m_bRead = true;
    m_nError = ReadAccountDomain(m_strMachine, m_strDomain);
    if (m_nError) m_strDomain.clear();
}

void CAccountDomain::Take(DWORD error, std::wstring domain) {
    m_bRead = true;
    m_bWanted = false;
    m_nError = error;
    m_strDomain = error ? std::wstring() : std::move(domain);
}

bool CAccountDomain::Owns(const std::wstring& domain) const {
    // The name the machine was reached by is its account domain on every machine but a domain
    // controller; a controller's, or a machine reached by its address, needs the machine's word.
    if (fw::EqualsNoCase(domain, m_strComputer)) return true;
    Read();
    return !m_strDomain.empty() && fw::EqualsNoCase(domain, m_strDomain);
}

std::wstring CAccountDomain::OwnAccount(const CUserNode& member) const {
    if (member.m_strDomain.empty()) return member.m_strName;
    return Owns(member.m_strDomain) ? member.m_strName : std::wstring();
}

std::wstring CAccountDomain::OwnAccount(const std::wstring& qualified) const {
    size_t slash = qualified.rfind(L'\\');
    if (slash == std::wstring::npos) return qualified;
    return Owns(qualified.substr(0, slash)) ? qualified.substr(slash + 1) : std::wstring();
}

std::wstring CAccountDomain::Name() const {
    Read();
    return m_strDomain.empty() ? m_strComputer : m_strDomain;
}
