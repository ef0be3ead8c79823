// The simulated network's texts for error codes, as the system's message table and netmsg.dll
// give them (FormatMessageA): the codes the calls and their callers meet.
#include "seam/sim/sim_internal.h"

namespace sim {
namespace {

struct SystemText {
    // A code should have one entry per table, as CopyText takes the first match.
    DWORD code;
    // Kept without a line break, since CopyText adds it; one written here would come out doubled.
    const char* text;
};
// A code missing from this table makes FormatMessageA fail with ERROR_MR_MID_NOT_FOUND, so a new
// error that callers are to describe needs a line here.
constexpr SystemText kSystemTexts[] = {
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_BAD_NETPATH, "The network path was not found."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_INVALID_LEVEL, "The system call level is not correct."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_PRIVILEGE_NOT_HELD, "A required privilege is not held by the client."},
    {ERROR_INVALID_SERVICE_ACCOUNT,
     "The account name is invalid or does not exist, or the password is invalid for the account name specified."},
    {ERROR_DEPENDENT_SERVICES_RUNNING,
     "A stop control has been sent to a service that other running services are dependent on."},
    {ERROR_INVALID_SERVICE_CONTROL, "The requested control is not valid for this service."},
    {ERROR_SERVICE_ALREADY_RUNNING, "An instance of the service is already running."},
    {ERROR_CIRCULAR_DEPENDENCY, "Circular service dependency was specified."},
    {ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist as an installed service."},
    {ERROR_SERVICE_MARKED_FOR_DELETE, "The specified service has been marked for deletion."},
    {ERROR_SERVICE_EXISTS, "The specified service already exists."},
    {ERROR_DUPLICATE_SERVICE_NAME, "The name is already in use as either a service name or a service display name."},
    {ERROR_SERVICE_REQUEST_TIMEOUT, "The service did not respond to the start or control request in a timely fashion."},
    {ERROR_SERVICE_LOGON_FAILED, "The service did not start due to a logon failure."},
    {ERROR_NONE_MAPPED, "No mapping between account names and security IDs was done."},
    {ERROR_SPECIAL_ACCOUNT, "Cannot perform this operation on built-in accounts."},
    {ERROR_ALIAS_EXISTS, "The specified local group already exists."},
    {RPC_S_SERVER_UNAVAILABLE, "The RPC server is unavailable."},
};

// netmsg.dll's texts: Windows' words for the network management codes the calls answer.
constexpr SystemText kNetMessageTexts[] = {
    {NERR_DuplicateShare, "The share name is already in use on this server."},
    {NERR_UserNotFound, "The user name could not be found."},
    {NERR_ClientNameNotFound, "A session does not exist with that computer name."},
    {NERR_FileIdNotFound, "There is not an open file with that identification number."},
    {NERR_NetNameNotFound, "This shared resource does not exist."},
};

// Copies the text of `id` from `table`, with its closing line break, as FormatMessageA does:
// the length written, or 0 with the last error set.
template <size_t N>
DWORD CopyText(const SystemText (&table)[N], DWORD id, LPSTR buf, DWORD size, DWORD& lastError) {
    for (const SystemText& t : table) {
        if (t.code != id) continue;
        std::string text = std::string(t.text) + "\r\n";
        // The size must also hold the terminator. The text for ERROR_ACCESS_DENIED has 17
        // characters and 19 with its line break, so 19 bytes are too few and 20 suffice. Nothing
        // is written to `buf` on failure.
        if (size <= text.size()) {
            lastError = ERROR_INSUFFICIENT_BUFFER;
            return 0;
        }
        std::memcpy(buf, text.c_str(), text.size() + 1);
        // The length includes the line break but not the terminator, so a found text never gives 0
        // and callers can take 0 as failure.
        return static_cast<DWORD>(text.size());
    }
    // Success leaves `lastError` as it was, so it has a meaning only after a result of 0.
    lastError = ERROR_MR_MID_NOT_FOUND;
    return 0;
}

}  // namespace

// A module's table is searched first, then the system's when both are asked for; only
// netmsg.dll among this computer's modules has a table.
DWORD Network::FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD, LPSTR buf, DWORD size, va_list*) {
    if (DWORD e = Enter("FormatMessageA", std::to_string(id))) return (void)e, 0;
    const bool fromModule = (flags & FORMAT_MESSAGE_FROM_HMODULE) != 0, fromSystem = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0;
    // Only a buffer supplied by the caller is served, and at least one source must be named. The
    // remaining flags, the language and the arguments are not looked at, so texts are copied as
    // they stand.
    if (!(fromModule || fromSystem) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || !buf) {
        m_nLastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (fromModule) {
        // The module's texts need both the right handle and a library count above zero, so a
        // handle kept after the count fell to 0 finds nothing.
        if (source != kNetMessageLibrary || m_nLibraries == 0) {
            m_nLastError = ERROR_RESOURCE_TYPE_NOT_FOUND;
            // With both sources asked for, a missing module is no failure yet: the error just set
            // stays behind even if the system's table then has the text.
            if (!fromSystem) return 0;
        } else if (DWORD n = CopyText(kNetMessageTexts, id, buf, size, m_nLastError); n || !fromSystem) {
            // Reached when the text was copied or when there is no second source. With both asked
            // for, any failure here, a buffer too small included, goes on to the system's table,
            // whose error replaces this one.
            return n;
        }
    }
    return CopyText(kSystemTexts, id, buf, size, m_nLastError);
}

}  // namespace sim
