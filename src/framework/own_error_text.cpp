// Our own texts for the error codes a system may have none for.
#include "framework/error_text.h"

namespace fw {
namespace {

// One row of the two tables below. It has no constructor, so each row is filled in field order as
// {code, text}, and a field added in front or between would shift every row. Both tables are
// constexpr: they are built at compile time, need no start-up order and can be read from any
// thread without a lock.
struct OwnText {
    // Compared as a whole value. Brace initialisation takes the signed SDK constants because each
    // is known at compile time and fits a DWORD; a negative one, such as an HRESULT failure code,
    // would not compile here without a cast.
    DWORD code;
    // Points to a string literal, which lives as long as the program, so a caller may keep the
    // pointer and must not free it. No row holds null, which leaves null free to mean that there
    // is no text.
    const char* text;
};
// In the words of someone administering a computer over the network.
constexpr OwnText kOwnTexts[] = {
    {WSAEINTR, "The call was interrupted."},
    {WSAEBADF, "The network connection's handle is invalid."},
    {WSAEACCES, "Access to the network connection is denied."},
    {WSAEFAULT, "A network call was given an invalid address."},
    {WSAEINVAL, "A network call was given an invalid argument."},
    {WSAEMFILE, "Too many network connections are open."},
    {WSAEWOULDBLOCK, "The network operation could not be completed at once."},
    {WSAEINPROGRESS, "Another network operation is in progress."},
    {WSAEALREADY, "The network operation is already in progress."},
    {WSAENOTSOCK, "The network connection's handle is not a socket."},
    {WSAEDESTADDRREQ, "The network call needs the computer's address."},
    {WSAEMSGSIZE, "The network message is too long."},
    {WSAEPROTOTYPE, "The network protocol does not suit the connection."},
    {WSAENOPROTOOPT, "The network protocol does not know the option."},
    {WSAEPROTONOSUPPORT, "The network protocol is not supported on this computer."},
    {WSAESOCKTNOSUPPORT, "The kind of network connection is not supported on this computer."},
    {WSAEOPNOTSUPP, "The network operation is not supported."},
    {WSAEPFNOSUPPORT, "The protocol family is not supported on this computer."},
    {WSAEAFNOSUPPORT, "The kind of address is not supported on this computer."},
    {WSAEADDRINUSE, "The network address is already in use."},
    {WSAEADDRNOTAVAIL, "The network address is not valid here."},
    {WSAENETDOWN, "The network is down."},
    {WSAENETUNREACH, "The computer's network cannot be reached from here."},
    {WSAENETRESET, "The network connection was reset."},
    {WSAECONNABORTED, "This computer ended the network connection."},
    {WSAECONNRESET, "The computer reset the connection."},
    {WSAENOBUFS, "This computer has no room left for network connections."},
    {WSAEISCONN, "The network connection is already made."},
    {WSAENOTCONN, "The network connection is not made."},
    {WSAESHUTDOWN, "The network connection was shut down."},
    {WSAETOOMANYREFS, "The network connection has too many references."},
    {WSAETIMEDOUT, "The computer did not answer in time."},
    {WSAECONNREFUSED, "The computer refused the connection."},
    {WSAELOOP, "The name cannot be translated."},
    {WSAENAMETOOLONG, "The name is too long."},
    {WSAEHOSTDOWN, "The computer is down."},
    {WSAEHOSTUNREACH, "The computer cannot be reached from here."},
    {WSAENOTEMPTY, "The folder is not empty."},
    {WSAEPROCLIM, "Too many programs use the network."},
    {WSAEUSERS, "The user quota is exceeded."},
    {WSAEDQUOT, "The disk quota is exceeded."},
    {WSAESTALE, "The file handle is no longer valid."},
    {WSAEREMOTE, "The item is not available locally."},
    {WSASYSNOTREADY, "This computer's network system is not ready."},
    {WSAVERNOTSUPPORTED, "This computer's network system does not support the version asked for."},
    {WSANOTINITIALISED, "The network system was not started."},
    {WSAEDISCON, "The computer is shutting the connection down."},
    {WSAENOMORE, "No more results can be returned."},
    {WSAECANCELLED, "The network call was cancelled."},
    {WSAEINVALIDPROCTABLE, "The network service's procedure table is invalid."},
    {WSAEINVALIDPROVIDER, "The network service provider is invalid."},
    {WSAEPROVIDERFAILEDINIT, "The network service provider could not be started."},
    {WSASYSCALLFAILURE, "A system call of the network failed."},
    {WSASERVICE_NOT_FOUND, "The network service was not found."},
    {WSATYPE_NOT_FOUND, "The class type was not found."},
    {WSA_E_NO_MORE, "No more results can be returned."},
    {WSA_E_CANCELLED, "The network call was cancelled."},
    {WSAEREFUSED, "The name server refused the query."},
    {WSAHOST_NOT_FOUND, "No computer of that name is known."},
    {WSATRY_AGAIN, "The name server did not answer; the name may be known later."},
    {WSANO_RECOVERY, "The name server failed."},
    {WSANO_DATA, "The name is known, but has no address."},
};

// The network management texts of the codes the commands meet, for a system without
// netmsg.dll (Wine has none): Windows' own words.
constexpr OwnText kNetTexts[] = {
    {NERR_NetNotStarted, "The workstation driver is not installed."},
    {NERR_InternalError, "An internal error occurred."},
    {NERR_BadUsername, "The user name or group name parameter is invalid."},
    {NERR_ACFNotLoaded, "The security database could not be found."},
    {NERR_GroupNotFound, "The group name could not be found."},
    {NERR_UserNotFound, "The user name could not be found."},
    {NERR_GroupExists, "The group already exists."},
    {NERR_UserExists, "The account already exists."},
    {NERR_NotPrimary, "This operation is only allowed on the primary domain controller of the domain."},
    {NERR_SpeGroupOp, "This operation is not allowed on this special group."},
    {NERR_UserInGroup, "The user already belongs to this group."},
    {NERR_UserNotInGroup, "The user does not belong to this group."},
    {NERR_PasswordCantChange, "The password of this user cannot change."},
    {NERR_PasswordHistConflict, "This password cannot be used now."},
    {NERR_PasswordTooShort,
     "The password does not meet the password policy requirements. Check the minimum password length, password "
     "complexity and password history requirements."},
    {NERR_PasswordTooRecent, "The password of this user is too recent to change."},
    {NERR_NetNameNotFound, "This shared resource does not exist."},
    {NERR_InvalidComputer, "This computer name is invalid."},
    {NERR_LastAdmin, "This operation is not allowed on the last administrative account."},
};

}  // namespace

// Looks the code up in the socket texts, then in the network management texts, and answers the
// row's own literal without copying or formatting. WSAETIMEDOUT (10060) ends in the first loop
// with "The computer did not answer in time."; NERR_UserNotFound (2221) matches nothing there and
// gets "The user name could not be found." from the second; ERROR_ACCESS_DENIED (5) is in neither
// and gives null.
const char* OwnErrorText(DWORD code) {
    // A plain scan from the top, so the rows need no sorting and a new one may go anywhere.
    // Different codes may share a text, as WSAENOMORE and WSA_E_NO_MORE do, but each has a row of
    // its own.
    for (const OwnText& own : kOwnTexts) {
        // Only the bare code matches: 10060 wrapped in an HRESULT, 0x8007274C, would have to be
        // unwrapped by the caller first.
        if (own.code == code) return own.text;
    }
    // Reached only when no socket text fits. The network management codes start at 2100 and the
    // socket codes at 10000, so no code stands in both tables and the order of the loops does not
    // change the answer.
    for (const OwnText& own : kNetTexts) {
        // The first match wins, so a second row for the same code would never be seen.
        if (own.code == code) return own.text;
    }
    // Zero ends here too, as no row carries it. A caller has to test for null before making a
    // string of the answer.
    return nullptr;
}

}  // namespace fw
