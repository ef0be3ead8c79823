// The Connect As dialog: the account to work as on a computer and its password. It stays open,
// with what was typed, while the session cannot be made.
#pragma once
#include "framework/dialog.h"
#include "pages/secret_text.h"

#include <functional>
#include <string>

class CConnectAsDlg : public fw::Dialog {
public:
    // Makes the session as `user` with `password`; reports a failure and returns false.
    using Connect = std::function<bool(const std::wstring& user, const CSecretText& password)>;
    // `computer` as the user reads it; `user` the account offered (the session's, if any).
    CConnectAsDlg(std::wstring computer, std::wstring user, Connect connect);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void WipePassword() const;

    std::wstring m_strComputer;
    std::wstring m_strUser;
    Connect m_fnConnect;
};
