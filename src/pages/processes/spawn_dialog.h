// The dialog that starts a new process on a machine: a command line and an optional working
// folder, with Browse on the local computer. It stays open, with what was typed, when the
// machine refuses.
#pragma once
#include "framework/dialog.h"

#include <string>

class CSpawnDlg : public fw::Dialog {
public:
    explicit CSpawnDlg(std::string machine);
    // The id of the process that was started (after IDOK).
    DWORD ProcessId() const { return m_nProcessId; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool HandleMessage(const fw::Message& m, LRESULT& result) override;

private:
    void OnBrowse();

    std::string m_strMachine;
    std::string m_strComputer;
    DWORD m_nProcessId = 0;
};
