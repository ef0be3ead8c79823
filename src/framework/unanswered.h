// Machines that do not answer, remembered for a minute: once a call to a machine has failed
// with a network error (no such computer, the network path not found, the RPC server
// unavailable, a timeout), the other pages of that machine say so rather than each calling it
// again and waiting as long. Any thread may tell and ask (the calls run on workers).
#pragma once
#include "seam/win32.h"

#include <mutex>
#include <string>
#include <vector>

namespace fw {

// Whether `error` (a system, sockets or network management code, or an HRESULT that wraps
// one) says that the machine did not answer, rather than that it answered with a refusal.
bool IsNoAnswer(DWORD error);

class Unanswered {
public:
    // How long a machine that did not answer is remembered.
    static constexpr ULONGLONG kRememberedMilliseconds = 60000;

    // A call to `machine` (its name as the machine is addressed, without backslashes) ended
    // with `error`: a network error is remembered from now, by the seam's clock; any other
    // answer, success or refusal, shows that the machine answers, and it is forgotten.
    void Note(const std::wstring& machine, DWORD error);
    // The network error `machine` did not answer with during the last minute; 0 when none.
    DWORD NoAnswer(const std::wstring& machine) const;
    // The user asks again (F5): the machine is called whatever happened before.
    void Forget(const std::wstring& machine);

private:
    struct Silence {
        std::wstring machine;
        DWORD error;
        ULONGLONG since;
    };
    std::vector<Silence>::iterator Find(const std::wstring& machine);
    mutable std::mutex m_mutex;
    std::vector<Silence> m_vecSilences;  // few: the machines of one session that did not answer
};

}  // namespace fw
