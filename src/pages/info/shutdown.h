// Shutting down or restarting the current machine, and aborting a pending shutdown.
#pragma once
#include "framework/dialog.h"
#include "netapi/machine.h"

#include <string>

class CShutdownDlg : public fw::Dialog {
public:
    explicit CShutdownDlg(const netapi::Machine& machine);
    const netapi::Machine m_machine;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// ID_SHUTDOWN: the shutdown dialog for the machine, owned by `owner`.
void ShowShutdownDialog(HWND owner, const netapi::Machine& machine);
// ID_ABORT_SHUTDOWN: aborts a pending shutdown of the machine.
void AbortShutdown(const netapi::Machine& machine);
