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
    void Add(const std::string& name);
    const std::vector<std::string>& Names() const { return m_vecNames; }

private:
    std::vector<std::string> m_vecNames;
};

// The name as typed, trimmed and without its leading backslashes.
std::string NormalizeComputerName(const std::string& typed);
// What is wrong with a normalized name, as the message that says so; empty when a computer can
// have it (a NetBIOS or DNS name, an IPv4 or IPv6 address).
std::string ComputerNameProblem(const std::string& name);

class CConnectDlg : public fw::Dialog {
public:
    // Tells whether the computer of a valid name answers, and reports it when it does not.
    using Check = std::function<bool(const std::string& name)>;
    CConnectDlg(const std::vector<std::string>& offered, Check check);

    std::string m_strName;  // the accepted name, normalized

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FocusName() const;

    const std::vector<std::string>& m_rOffered;
    Check m_fnCheck;
};
