// The local security authority's policy of a machine, opened with the rights a command needs
// and closed on every path; its buffers freed with LsaFreeMemory.
#pragma once
#include "seam/handle.h"

#include <string>

// LsaOpenPolicy for the machine (the local one for the empty name); the Win32 error, or 0.
DWORD OpenLsaPolicy(const std::wstring& machine, ACCESS_MASK access, fw::UniqueLsaHandle& policy);
// An LSA call's status as a Win32 error (LsaNtStatusToWinError), 0 for success.
DWORD LsaError(NTSTATUS status);
// Grants `right` ("SeServiceLogonRight") to the account named `account` in the machine's policy:
// the policy opened with the rights to look the name up and to create its account entry,
// LsaLookupNames2, then LsaAddAccountRights. The Win32 error, or 0.
DWORD GrantAccountRight(const std::wstring& machine, const std::wstring& account, const wchar_t* right);

// A wide string as the counted string the LSA calls take; it points into `s`.
LSA_UNICODE_STRING LsaView(const std::wstring& s);
// A counted string from the machine, whole.
std::wstring LsaText(const LSA_UNICODE_STRING& s);

// The machine's account domain (LsaQueryInformationPolicy, PolicyAccountDomainInformation): a
// domain controller's domain, elsewhere the computer's own name; the Win32 error, or 0.
DWORD ReadAccountDomain(const std::wstring& machine, std::wstring& domain);
