// The connection to WMI (ConnectWmi) over the COM calls it makes for its apartment and its
// locator, so that tests can put stand-ins in their place and see the order of the calls.
#pragma once
#include "seam/management.h"

#include <wbemidl.h>

namespace platform {

// CoInitializeEx, CoUninitialize, CoCreateInstance and CoSetProxyBlanket.
struct ComCalls {
    decltype(::CoInitializeEx)* initialize;
    decltype(::CoUninitialize)* uninitialize;
    decltype(::CoCreateInstance)* createInstance;
    decltype(::CoSetProxyBlanket)* setProxyBlanket;
};

// ConnectWmi through `com`; the automation calls (strings, variants) are the system's.
HRESULT ConnectWmiOver(const ComCalls& com, LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password,
                       ManagementService** service);

}  // namespace platform
