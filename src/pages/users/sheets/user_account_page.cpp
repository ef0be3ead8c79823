/*
 * Fills three fields from the sheet's data, which the page holds by const reference and does not
 * write.
 */
#include "pages/users/sheets/user_account_page.h"

#include "res/resource.h"

CUserAccountPage::CUserAccountPage(const CUserSheetData& sheet) : fw::PropertyPage(IDD_USER_ACCOUNT), m_rSheet(sheet) {}

bool CUserAccountPage::OnInitDialog() {
    const CUserInfo& info = m_rSheet.m_info;
    const char* unread = "Not available from this machine";
    // m_bFullName decides for both times whether they are shown; the password age does not depend
    // on it.
    SetItemText(IDC_UP_LAST_LOGON, info.m_bFullName ? AccountTimeText(info.m_nLastLogon) : unread);
    SetItemText(IDC_UP_PASSWORD_SET, PasswordAgeText(info.m_nPasswordAge));
    SetItemText(IDC_UP_EXPIRES, info.m_bFullName ? AccountTimeText(info.m_nAcctExpires) : unread);
    return true;
}
