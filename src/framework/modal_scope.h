// Whether a command's work runs modally on this thread (modal_work.h): while it does, the
// frame starts no other command.
#pragma once

namespace fw {

class ModalScope {
public:
    ModalScope() { ++Depth(); }
    ~ModalScope() { --Depth(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    // True while work runs modally on this thread.
    static bool Active() { return Depth() > 0; }

private:
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
};

}  // namespace fw
