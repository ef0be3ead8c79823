// The local security authority's policy of a machine, opened with the rights a command needs
// and closed on every path; its buffers freed with LsaFreeMemory.
#pragma once
#include "framework/handle.h"

#include <string>

struct CloseLsaPolicy {
    void operator()(LSA_HANDLE h) const { sys().LsaClose(h); }
};
struct FreeLsaMemory {
    void operator()(PVOID b) const { sys().LsaFreeMemory(b); }
};
using UniqueLsaPolicy = fw::UniqueHandle<fw::NullTraits<LSA_HANDLE, CloseLsaPolicy>>;
using UniqueLsaBuffer = fw::UniqueHandle<fw::NullTraits<PVOID, FreeLsaMemory>>;

// LsaOpenPolicy for the machine (the local one for the empty name); the Win32 error, or 0.
DWORD OpenLsaPolicy(const std::wstring& machine, ACCESS_MASK access, UniqueLsaPolicy& policy);
// An LSA call's status as a Win32 error (LsaNtStatusToWinError), 0 for success.
DWORD LsaError(NTSTATUS status);
