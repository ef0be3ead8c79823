// Name resolution on a worker thread: the thread and the one who asked share a record, and
// whichever lets it go last frees it, with the list when nobody took it. The worker starts the
// socket library for itself, so that it outlives a caller who has stopped waiting and cleaned up.
#include "seam/name_resolution.h"

#include <new>
#include <string>

namespace platform {
namespace {

struct Shared {
    LONG nRefs = 2;  // the worker and the resolution
    HANDLE hEnded = nullptr;
    std::wstring strNode;
    ADDRINFOW hints{};
    int nError = WSAEINPROGRESS;
    PADDRINFOW pList = nullptr;
};

void Drop(Shared* shared) {
    if (::InterlockedDecrement(&shared->nRefs) != 0) return;
    if (shared->pList) ::FreeAddrInfoW(shared->pList);
    ::CloseHandle(shared->hEnded);
    delete shared;
}

DWORD WINAPI Resolve(void* parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    WSADATA data;
    int error = ::WSAStartup(MAKEWORD(2, 2), &data);
    if (error == 0) {
        error = ::GetAddrInfoW(shared->strNode.c_str(), nullptr, &shared->hints, &shared->pList);
        ::WSACleanup();
    }
    shared->nError = error;
    ::SetEvent(shared->hEnded);
    Drop(shared);
    return 0;
}

class ThreadResolution final : public NameResolution {
public:
    explicit ThreadResolution(Shared* shared) : m_pShared(shared) {}

    bool Wait(DWORD milliseconds) override {
        return ::MsgWaitForMultipleObjects(1, &m_pShared->hEnded, FALSE, milliseconds, QS_PAINT) == WAIT_OBJECT_0;
    }

    int Result(PADDRINFOW* list) override {
        *list = nullptr;
        if (::WaitForSingleObject(m_pShared->hEnded, 0) != WAIT_OBJECT_0) return WSAEINPROGRESS;
        *list = m_pShared->pList;
        m_pShared->pList = nullptr;
        return m_pShared->nError;
    }

    void Release() override {
        Drop(m_pShared);
        delete this;
    }

private:
    ~ThreadResolution() override = default;
    Shared* m_pShared;
};

}  // namespace

int StartThreadResolution(PCWSTR node, const ADDRINFOW* hints, NameResolution** resolution) {
    *resolution = nullptr;
    auto* shared = new (std::nothrow) Shared;
    if (!shared) return ERROR_NOT_ENOUGH_MEMORY;
    shared->strNode = node ? node : L"";
    if (hints) {
        shared->hints.ai_flags = hints->ai_flags;
        shared->hints.ai_family = hints->ai_family;
        shared->hints.ai_socktype = hints->ai_socktype;
        shared->hints.ai_protocol = hints->ai_protocol;
    }
    shared->hEnded = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = shared->hEnded ? ::CreateThread(nullptr, 0, Resolve, shared, 0, nullptr) : nullptr;
    if (!thread) {
        DWORD error = ::GetLastError();
        if (shared->hEnded) ::CloseHandle(shared->hEnded);
        delete shared;
        return static_cast<int>(error);
    }
    ::CloseHandle(thread);
    *resolution = new (std::nothrow) ThreadResolution(shared);
    if (*resolution) return 0;
    Drop(shared);  // the worker frees the record when it ends
    return ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace platform
