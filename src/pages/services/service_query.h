// Reading a service's configuration from its manager and writing it back, through the
// platform seam: the buffer-size handshakes with their bounds, the records read by the
// platform-free reader.
#pragma once
#include "seam/handle.h"
#include "pages/services/service_config.h"

#include <string>
#include <vector>

namespace svcquery {

// A handshake starts with this many bytes and follows the size the manager asks for at most
// twice, never beyond kMostBytes (the manager's own records stay well below it).
constexpr DWORD kFirstBytes = 512;
constexpr DWORD kMostBytes = 64 * 1024;

// The last error of a call that reported failure; never 0.
DWORD LastError();

// Each answers 0 or the error code of the call that failed.
DWORD QueryConfig(SC_HANDLE service, svcconfig::Config& out);
DWORD QueryDescription(SC_HANDLE service, std::wstring& out);
DWORD QueryFailureActions(SC_HANDLE service, svcconfig::FailureActions& out);
DWORD QueryDelayedStart(SC_HANDLE service, bool& out);
DWORD QueryDependents(SC_HANDLE service, std::vector<svcconfig::Entry>& out);

// A service opened for one read or write, by its name as the manager gave it: the manager and
// the service with the rights asked for, both closed when it goes.
class COpenService {
public:
    COpenService(const std::wstring& machine, const std::wstring& service, DWORD rights);
    explicit operator bool() const { return static_cast<bool>(m_hService); }
    SC_HANDLE Get() const { return m_hService.get(); }
    DWORD Error() const { return m_nError; }

private:
    fw::UniqueServiceHandle m_hManager;
    fw::UniqueServiceHandle m_hService;
    DWORD m_nError = 0;
};

}  // namespace svcquery
