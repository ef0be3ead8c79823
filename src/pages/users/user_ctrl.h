// The Users page: the current machine's global and local groups with their members.
#pragma once
#include "framework/item_records.h"
#include "netapi/machine.h"
#include "pages/page_context.h"
#include "pages/page_load.h"
#include "pages/users/user_read.h"

#include <string>

// What a node of the Users page stands for, named as the machine named it: the commands for
// the node pass these names, never the node's text.
struct CUserNode : fw::CountedRecord<CUserNode> {
    enum Kind { kRoot, kGlobalGroup, kLocalGroup, kMember, kDeletedMember, kUnknownMember };
    Kind m_nKind = kRoot;
    // A group's name; a member's account name (for a local group's member, what follows its
    // domain).
    std::wstring m_strName;
    // A local group's member: its domain, as the machine gave it; empty for a name without one.
    std::wstring m_strDomain;
};

class CUserCtrl : public fw::WithHandlers<CUserCtrl, fw::RecordTree> {
public:
    static constexpr int kMaxGroups = 100;

    explicit CUserCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    // Starts a read in the background; what it read replaces what is on show when it arrives.
    void StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded);
    CPageLoad& Load() { return m_load; }
    // Reads the groups and their members and shows them.
    void LoadForMachine(const netapi::Machine& machine);
    // Shows the nodes of a read in place of those on show.
    void Fill(UserRead read);
    // How the last read shown ended.
    const ReadOutcome& Outcome() const { return m_outcome; }

    // The record of a node; null for none.
    const CUserNode* Node(HTREEITEM item) const { return item ? Record<const CUserNode>(item) : nullptr; }

    static fw::HandlerTable<CUserCtrl> Handlers();

private:
    HTREEITEM InsertNode(const std::wstring& text, int image, HTREEITEM parent, CUserNode::Kind kind,
                         const std::wstring& name, const std::wstring& domain = std::wstring());
    HTREEITEM InsertGlobalGroup(const UserGroupRow& group, HTREEITEM root);
    HTREEITEM InsertLocalGroup(const UserGroupRow& group, HTREEITEM root);
    void InsertLocalMember(const UserMemberRow& member, HTREEITEM item);
    LRESULT OnRClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMTVKEYDOWN& key);
    PageContext m_ctxPage;
    ReadOutcome m_outcome;
    CPageLoad m_load;  // last: whatever is under way is dropped before the page goes
    void OnContextKey();
};
