/*
 * Shows a service's failure actions in three lists and four text fields, and turns the edited
 * fields back into one configuration write. Fill converts the sheet's m_settings with FieldsOf;
 * Save gathers the controls into the same kind of structure and lets ChangeOf compare it with
 * those settings. What differs goes into a SERVICE_FAILURE_ACTIONSW that the host's Write applies
 * with the rights Save works out. Both directions depend on the settings having been read: without
 * them the fields are disabled and Save has nothing to do.
 */
#include "pages/services/service_recovery_page.h"

#include "framework/controls.h"
#include "framework/fields.h"
#include "framework/privilege.h"
#include "framework/strings.h"
#include "pages/services/recovery_settings.h"
#include "pages/services/service_fields.h"
#include "pages/services/service_query.h"
#include "res/resource.h"

#include <optional>

namespace {

// In slot order: entry i shows and supplies actions[i], so the order here decides which failure a
// list stands for.
constexpr int kActionLists[svcconfig::kSlots] = {IDC_SVC_FIRST, IDC_SVC_SECOND, IDC_SVC_LATER};
constexpr int kFields[] = {IDC_SVC_FIRST,           IDC_SVC_SECOND,  IDC_SVC_LATER,     IDC_SVC_RESET_DAYS,
                           IDC_SVC_RESTART_MINUTES, IDC_SVC_PROGRAM, IDC_SVC_PARAMETERS};

struct ActionText {
    int type;
    const char* text;
};
// The type is stored as the list item's data, and ChosenAction reads it back, so the rows can be
// reordered freely.
constexpr ActionText kActions[] = {{SC_ACTION_NONE, "Take No Action"},
                                   {SC_ACTION_RESTART, "Restart the Service"},
                                   {SC_ACTION_RUN_COMMAND, "Run a Program"},
                                   {SC_ACTION_REBOOT, "Restart the Computer"}};

// The chosen action, or -1 when none is (the machine's action is none the list knows).
int ChosenAction(HWND combo) { return static_cast<int>(fw::ComboBox(combo).SelectedData()); }

}  // namespace

CServiceRecoveryPage::CServiceRecoveryPage(CServiceSheetHost& owner) : CServicePage(IDD_SERVICE_RECOVERY, owner) {}

void CServiceRecoveryPage::Fill() {
    const CServiceSettings& s = Owner().m_settings;
    m_bFilling = true;
    for (int id : kFields) fw::EnableField(Item(id), s.m_bHasFailureActions);
    SetItemText(IDC_SVC_RECOVERY_NOTE, s.m_bHasFailureActions
                                           ? ""
                                           : "The recovery settings of this service cannot be read from this computer.");
    const svcconfig::RecoveryFields shown = svcconfig::FieldsOf(s.m_failureActions);
    for (size_t i = 0; i < svcconfig::kSlots; ++i) {
        fw::ComboBox combo(Item(kActionLists[i]));
        // Fill runs again after a write, and without this the four actions would be added a second
        // time.
        combo.ResetContent();
        for (const ActionText& a : kActions) {
            int index = combo.AddString(a.text, a.type);
            // An action outside kActions selects nothing; Save then sees -1 for that list.
            if (a.type == shown.actions[i]) combo.SetCurSel(index);
        }
    }
    SetItemText(IDC_SVC_RESET_DAYS, shown.reset);
    SetItemText(IDC_SVC_RESTART_MINUTES, shown.delay);
    SetItemText(IDC_SVC_PROGRAM, shown.program);
    SetItemText(IDC_SVC_PARAMETERS, shown.parameters);
    // Has to follow the selections, which it reads. It looks at the lists alone, so it is left out
    // when the settings are unreadable and the fields must stay disabled.
    if (s.m_bHasFailureActions) EnableProgram();
    m_bFilling = false;
    // Cleared last, so filling the controls does not count as the user's edit.
    m_bChanged = false;
}

void CServiceRecoveryPage::EnableProgram() {
    bool runs = false;
    // One list set to run a program is enough, as the three slots share a single command.
    for (int id : kActionLists) runs = runs || ChosenAction(Item(id)) == SC_ACTION_RUN_COMMAND;
    fw::EnableField(Item(IDC_SVC_PROGRAM), runs);
    fw::EnableField(Item(IDC_SVC_PARAMETERS), runs);
}

void CServiceRecoveryPage::OnControl(int id, int code) {
    // The id need not be checked, because EnableProgram works from all three lists each time.
    if (code == CBN_SELCHANGE) EnableProgram();
    CServicePage::OnControl(id, code);
}

bool CServiceRecoveryPage::Save() {
    const CServiceSettings& s = Owner().m_settings;
    // Nothing was read, so there is nothing to compare with; true lets the other pages' changes go
    // ahead.
    if (!s.m_bHasFailureActions) return true;
    const svcconfig::RecoveryFields shown = svcconfig::FieldsOf(s.m_failureActions);
    svcconfig::RecoveryFields typed;
    for (size_t i = 0; i < svcconfig::kSlots; ++i) {
        int chosen = ChosenAction(Item(kActionLists[i]));
        // A list without a selection keeps the action the machine has, so an action this page
        // cannot name is not replaced by accident.
        typed.actions[i] = chosen < 0 ? shown.actions[i] : chosen;
    }
    typed.reset = fw::ToUtf8(ControlText(Handle(), IDC_SVC_RESET_DAYS));  // digits, or refused
    typed.delay = fw::ToUtf8(ControlText(Handle(), IDC_SVC_RESTART_MINUTES));
    typed.program = ControlText(Handle(), IDC_SVC_PROGRAM);
    typed.parameters = ControlText(Handle(), IDC_SVC_PARAMETERS);
    svcconfig::RecoveryChange change;
    switch (svcconfig::ChangeOf(s.m_failureActions, typed, change)) {
    case svcconfig::RecoveryField::kReset:
        // The period is stored as 32-bit seconds: 49710 days are 4294944000, and one day more
        // would pass the limit of 4294967295.
        Refuse(IDC_SVC_RESET_DAYS, "Reset fail count after: enter a number of days from 0 to 49710.");
        return false;
    case svcconfig::RecoveryField::kDelay:
        // The delay is stored as 32-bit milliseconds: 71582 minutes are 4294920000, and 71583
        // would no longer fit.
        Refuse(IDC_SVC_RESTART_MINUTES, "Restart service after: enter a number of minutes from 0 to 71582.");
        return false;
    case svcconfig::RecoveryField::kProgram:
        Refuse(IDC_SVC_PROGRAM, "Program: enter the program to run on a failure.");
        return false;
    case svcconfig::RecoveryField::kNone: break;
    }
    if (!change.actions && !change.command) return true;
    std::vector<SC_ACTION> actions;
    for (const svcconfig::RawAction& a : change.list) actions.push_back({static_cast<SC_ACTION_TYPE>(a.type), a.delay});
    SERVICE_FAILURE_ACTIONSW info{};
    info.dwResetPeriod = change.resetPeriod;
    // A null command tells the manager to keep the one it has; an empty string would delete it.
    info.lpCommand = change.command ? const_cast<LPWSTR>(change.commandLine.c_str()) : nullptr;
    // Without actions the manager keeps its actions and reset period as they are.
    info.cActions = change.actions ? static_cast<DWORD>(actions.size()) : 0;
    info.lpsaActions = change.actions ? actions.data() : nullptr;
    // The manager lets only a caller who may start the service set it to restart, and only one
    // whose token has the shutdown privilege enabled set it to restart the computer.
    const bool restarts = change.actions && svcconfig::HasAction(change.list, svcconfig::kRestart);
    const bool reboots = change.actions && svcconfig::HasAction(change.list, svcconfig::kReboot);
    // The start right is requested just for a restart action, so a caller without it can still
    // save the other settings.
    DWORD rights = SERVICE_CHANGE_CONFIG | (restarts ? SERVICE_START : 0);
    // The second argument stays false: this is a single call, so an error means that nothing was
    // written and no reload is needed.
    return Owner().Write(rights, [&](SC_HANDLE service, bool&) -> DWORD {
        std::optional<fw::EnabledPrivilege> shutdown;
        if (reboots) shutdown.emplace("SeShutdownPrivilege", fw::EnabledPrivilege::kUntilDone);
        DWORD error = sys().ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &info) ? 0 : svcquery::LastError();
        return error;  // taken before the privilege is put back
    });
}
