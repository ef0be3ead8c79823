// A machine's management service (on Windows: WMI), seen through a small interface of our
// own: connect to a namespace of a machine, run a method of a class on an object, read a
// property of an object. Texts are wide, as the service keeps them. The seam hands it out (Platform::ConnectManagement); by default it
// speaks COM to WMI (wmi_management.cpp), the simulated network answers it in tests.
#pragma once
#include "seam/unique_handle.h"
#include "seam/win32.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A value of a method's parameters or of a property: nothing (null), a text or a number.
using ManagementValue = std::variant<std::monostate, std::wstring, uint32_t>;

struct NamedValue {
    std::wstring name;
    ManagementValue value;
};
using NamedValues = std::vector<NamedValue>;

// The one query the program makes: the processes of a machine by name and id, read where its
// performance data cannot be.
constexpr wchar_t kProcessListQuery[] = L"SELECT Name, ProcessId FROM Win32_Process";

// The service's own failures that the program tells apart (WMI's WBEM_E_NOT_FOUND,
// WBEM_E_ACCESS_DENIED and WBEM_E_TRANSPORT_FAILURE): no such object, a caller without the
// right, and a machine that cannot be reached.
constexpr HRESULT kManagementNotFound = static_cast<HRESULT>(0x80041002);
constexpr HRESULT kManagementAccessDenied = static_cast<HRESULT>(0x80041003);
constexpr HRESULT kManagementUnreachable = static_cast<HRESULT>(0x80041015);

// One connection to a namespace of a machine. Released with Release(), never deleted.
class ManagementService {
public:
    // Runs `method` on the object at `objectPath` ("Win32_Process" for a static method of the
    // class, "Win32_Process.Handle=\"42\"" for an instance) with the in-parameters `in`.
    // `out` names the result values to read and receives them (null when absent).
    // S_OK when the method ran; its own result is one of the values.
    virtual HRESULT ExecMethod(const std::wstring& objectPath, const std::wstring& method, const NamedValues& in,
                               NamedValues& out) = 0;
    // Reads one property of the object at `objectPath`.
    virtual HRESULT GetProperty(const std::wstring& objectPath, const std::wstring& property,
                                ManagementValue& value) = 0;
    // Runs `query` (in WMI's query language) and reads `properties` of every object it answers,
    // in the order the service hands them out: one row of values, by name, an object. `rows`
    // holds those read before a failure.
    virtual HRESULT ExecQuery(const std::wstring& query, const std::vector<std::wstring>& properties,
                              std::vector<NamedValues>& rows) = 0;
    // Ends the connection and frees the object.
    virtual void Release() = 0;

protected:
    virtual ~ManagementService() = default;
};

// Owns a connection for a scope.
using ManagementConnection = fw::UniqueInterface<ManagementService>;

// The connection to WMI on `machine` ("\\NAME") and namespace `nameSpace` ("root\cimv2"), as
// `user` ("DOMAIN\user" or "user@domain") with `password` where both are given.
HRESULT ConnectWmi(LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password, ManagementService** service);

}  // namespace platform
