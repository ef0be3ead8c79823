// The Users page: the machine's groups with their members, and its account and policy commands.
#pragma once
#include "framework/read_texts.h"
#include "pages/page_kinds.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"

class CUsersPage : public fw::WithCommands<CUsersPage, CTreePageOf<CUserCtrl>> {
public:
    explicit CUsersPage(const PageContext& context) : WithCommands(context) {}

    const char* Caption() const override { return "Users"; }
    const wchar_t* Reading() const override { return L"the users"; }
    std::wstring RefusalText(DWORD error) const override {
        return fw::RefusedReadText(L"the users and groups", PageMachine().Shown(), error);
    }
    int Image() const override { return static_cast<int>(PageId::Users); }
    UINT MenuId() const override { return IDR_MENU_USERS; }
    // The nodes show the application's network pictures.
    void AttachImages(const PageImages& images) override { m_wndTree.SetImageList(images.net); }

    static fw::CommandTable<CUsersPage> Commands();

private:
    void OnUserCommand(UINT id);
};
