// The dialog that starts a new process on a machine: a command line and an optional working
// folder, with Browse on the local computer. It stays open, with what was typed, when the
// machine refuses.
#pragma once
#include "framework/dialog.h"
#include "netapi/machine.h"

#include <string>

class CSpawnDlg : public fw::WithHandlers<CSpawnDlg, fw::Dialog> {
public:
    explicit CSpawnDlg(const netapi::Machine& machine);
    // The id of the process that was started (after IDOK).
    DWORD ProcessId() const { return m_nProcessId; }

    static fw::HandlerTable<CSpawnDlg> Handlers();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnBrowse();

    netapi::Machine m_machine;
    std::wstring m_strComputer;
    DWORD m_nProcessId = 0;
};
