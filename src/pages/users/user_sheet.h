// The property sheets of the Users page. A user's: General (full name, description, the
// flags, a lockout shown and clearable), Member Of (add, remove) and Account (last logon,
// password last set, account expires). A group's: its description and members. Apply and OK
// write only what changed; a refusal is reported by name and the sheet stays open.
#pragma once
#include "framework/dialog.h"
#include "pages/users/account_calls.h"
#include "pages/users/pick_list.h"

#include <string>
#include <vector>

class CUserSheet;

class CUserGeneralPage : public fw::WithHandlers<CUserGeneralPage, fw::PropertyPage> {
public:
    CUserGeneralPage();

    static fw::HandlerTable<CUserGeneralPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    CUserSheet& Owner() const;
    bool OnEdit(UINT id, UINT code, HWND from);
};

class CUserMemberOfPage : public fw::WithHandlers<CUserMemberOfPage, fw::PropertyPage> {
public:
    CUserMemberOfPage();

    static fw::HandlerTable<CUserMemberOfPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    CUserSheet& Owner() const;
    void OnAdd();
    void OnRemove();
    CPickList m_wndGroups;
};

class CUserAccountPage : public fw::PropertyPage {
public:
    CUserAccountPage();

protected:
    bool OnInitDialog() override;

private:
    CUserSheet& Owner() const;
};

class CUserSheet : public fw::PropertySheet {
public:
    CUserSheet(const std::wstring& machine, const std::wstring& user, HWND parent);

    std::wstring m_strMachine;
    std::wstring m_strUser;  // as the machine named it
    CUserInfo m_info;                      // as the machine has it, after what was written
    std::vector<CGroupChoice> m_groups;    // the machine's groups, as the page shows them
    std::vector<std::wstring> m_memberOf;  // shown names of the groups the user is in
    bool m_bChanged = false;               // something reached the machine
    CUserGeneralPage m_pageGeneral;
    CUserMemberOfPage m_pageMemberOf;
    CUserAccountPage m_pageAccount;

    const CGroupChoice* GroupShownAs(const std::wstring& shown) const;
};

class CGroupSheet;

class CGroupGeneralPage : public fw::WithHandlers<CGroupGeneralPage, fw::PropertyPage> {
public:
    CGroupGeneralPage();

    static fw::HandlerTable<CGroupGeneralPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    CGroupSheet& Owner() const;
    bool OnEdit(UINT id, UINT code, HWND from);
    void OnAdd();
    void OnRemove();
    CPickList m_wndMembers;
};

class CGroupSheet : public fw::PropertySheet {
public:
    CGroupSheet(const std::wstring& machine, const CUserTarget& group, HWND parent);

    std::wstring m_strMachine;
    CUserTarget m_group;
    std::wstring m_strComment;              // as the machine has it
    std::vector<std::wstring> m_members;    // as the page shows them
    std::vector<std::wstring> m_users;      // the machine's users, to add
    bool m_bChanged = false;
    CGroupGeneralPage m_pageGeneral;
};

// Shows the report of the changes that failed, each named, under what failed and where
// ("Unable to apply the changes to jsmith on ALPHA"); true when there were none.
bool ReportFailures(const std::wstring& failed, const std::vector<std::wstring>& failures);
