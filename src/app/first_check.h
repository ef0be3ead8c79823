// Before the first load of a computer chosen in the tree, the check of Connect to Computer
// runs in the background: a computer that is switched off costs its few seconds once, and is
// then remembered as not answering, so that its pages say so rather than each waiting for the
// system's connection timeout. A name that does not resolve tells nothing: the calls may reach
// it by other means. Used on the window's thread.
#pragma once
#include "framework/background.h"
#include "framework/read_progress.h"
#include "netapi/machine.h"

#include <functional>
#include <set>
#include <string>

class CFirstCheck {
public:
    // Runs `checked` once `machine` is checked: on the window's thread when the check arrives,
    // at once for the local computer and for a computer checked before. A newer check, or
    // Stop, drops one under way; `progress` tells of it meanwhile.
    void Check(const netapi::Machine& machine, fw::ReadProgress& progress, std::function<void()> checked);
    // Stops waiting for the check under way: its computer is not taken.
    void Stop();

private:
    void EndProgress();

    std::set<std::wstring> m_setChecked;  // the computers' names, as the tree gave them
    fw::Requests m_reqChecks;
    fw::ReadProgress* m_pProgress = nullptr;
    fw::ReadProgress::Id m_nProgress = 0;  // the check's in the frame's progress; 0: none
};
