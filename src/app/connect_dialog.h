// The Connect to Computer dialog: the name of the computer to administer, with the names
// connected to during this run on offer. It stays open while the name is wrong or the
// computer does not answer.
#pragma once
#include "framework/dialog.h"

#include <functional>
#include <string>
#include <vector>

// The names connected to during this run, the latest first; they are kept nowhere else.
class ComputerNames {
public:
    void Add(const std::wstring& name);
    const std::vector<std::wstring>& Names() const { return m_vecNames; }

private:
    std::vector<std::wstring> m_vecNames;
};

// The name as typed, trimmed and without its leading backslashes.
std::wstring NormalizeComputerName(const std::wstring& typed);
// What is wrong with a normalized name, as the message that says so; empty when a computer can
// have it (a NetBIOS or DNS name, an IPv4 or IPv6 address).
std::wstring ComputerNameProblem(const std::wstring& name);

class CConnectDlg : public fw::Dialog {
public:
    // Tells whether the computer of a valid name answers, and reports it when it does not.
    using Check = std::function<bool(const std::wstring& name)>;
    CConnectDlg(const std::vector<std::wstring>& offered, Check check);

    std::wstring m_strName;  // the accepted name, normalized
    bool m_bOtherUser = false;  // "Connect as another user" was checked

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const std::vector<std::wstring>& m_rOffered;
    Check m_fnCheck;
};
