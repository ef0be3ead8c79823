// A name resolution that runs on a thread of its own, so that the one who asked can stop
// waiting for it: GetAddrInfoW cannot be bounded in time, and resolving an unknown name can
// take seconds. The seam hands it out (Platform::StartResolution); by default a worker thread
// runs GetAddrInfoW (name_resolution.cpp), the simulated network answers it in tests.
#pragma once
#include "seam/unique_handle.h"
#include "seam/win32.h"

namespace platform {

// One resolution under way or ended. Released with Release(), never deleted.
class NameResolution {
public:
    // Waits at most `milliseconds` for the resolution to end, and less when a window of this
    // thread is to be repainted. True once it has ended.
    virtual bool Wait(DWORD milliseconds) = 0;
    // Once it has ended: GetAddrInfoW's answer, 0 with the list in `list` (freed with
    // FreeAddrInfoW) or the error; WSAEINPROGRESS while it is still under way.
    virtual int Result(PADDRINFOW* list) = 0;
    // Lets it go: one still under way ends by itself and frees what it finds.
    virtual void Release() = 0;

protected:
    virtual ~NameResolution() = default;
};

// Owns a resolution for a scope.
using ResolutionHandle = fw::UniqueInterface<NameResolution>;

// Starts resolving `node` as GetAddrInfoW(node, nullptr, hints, ...) would on a worker thread
// of its own; 0 with the resolution in `resolution`, or the error that kept it from starting.
int StartThreadResolution(PCWSTR node, const ADDRINFOW* hints, NameResolution** resolution);

}  // namespace platform
