#include "pages/services/service_recovery_page.h"

#include "pages/services/service_fields.h"
#include "pages/services/service_query.h"
#include "res/resource.h"

#include <cwchar>

namespace {

constexpr int kActionLists[] = {IDC_SVC_FIRST, IDC_SVC_SECOND, IDC_SVC_LATER};
constexpr int kFields[] = {IDC_SVC_FIRST,           IDC_SVC_SECOND,  IDC_SVC_LATER,     IDC_SVC_RESET_DAYS,
                           IDC_SVC_RESTART_MINUTES, IDC_SVC_PROGRAM, IDC_SVC_PARAMETERS};
constexpr unsigned long kSecondsADay = 86400;
constexpr unsigned long kMostDays = 0xFFFFFFFFul / kSecondsADay;
constexpr unsigned long kMostMinutes = 0xFFFFFFFFul / 60000;

struct ActionText {
    int type;
    const char* text;
};
constexpr ActionText kActions[] = {{SC_ACTION_NONE, "Take No Action"},
                                   {SC_ACTION_RESTART, "Restart the Service"},
                                   {SC_ACTION_RUN_COMMAND, "Run a Program"},
                                   {SC_ACTION_REBOOT, "Restart the Computer"}};

int ChosenAction(HWND combo) {
    LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? SC_ACTION_NONE : static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// A whole number of at most `most`, or false.
bool ReadNumber(const std::wstring& text, unsigned long most, unsigned long& out) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
    if (value > most) return false;
    out = static_cast<unsigned long>(value);
    return true;
}

}  // namespace

bool CRecoveryChoice::operator==(const CRecoveryChoice& other) const {
    if (m_vecActions.size() != other.m_vecActions.size()) return false;
    for (size_t i = 0; i < m_vecActions.size(); ++i) {
        if (m_vecActions[i].type != other.m_vecActions[i].type) return false;
    }
    return m_nResetDays == other.m_nResetDays && m_nDelayMinutes == other.m_nDelayMinutes && m_strCommand == other.m_strCommand;
}

CRecoveryChoice RecoveryOf(const svcconfig::FailureActions& actions) {
    CRecoveryChoice choice;
    // The last action the manager holds stands for every later failure.
    for (size_t i = 0; i < 3; ++i) {
        svcconfig::RawAction a{SC_ACTION_NONE, 0};
        if (i < actions.actions.size()) a = actions.actions[i];
        else if (i == 2 && actions.actions.size() > 2) a = actions.actions.back();
        choice.m_vecActions.push_back(a);
    }
    choice.m_nResetDays = actions.resetPeriod == INFINITE ? 0 : actions.resetPeriod / kSecondsADay;
    for (const svcconfig::RawAction& a : choice.m_vecActions) {
        if (a.type != SC_ACTION_NONE) {
            choice.m_nDelayMinutes = a.delay / 60000;
            break;
        }
    }
    choice.m_strCommand = actions.command;
    return choice;
}

CServiceRecoveryPage::CServiceRecoveryPage(CServiceSheetHost& owner) : CServicePage(IDD_SERVICE_RECOVERY, owner) {}

void CServiceRecoveryPage::Fill() {
    const CServiceSettings& s = Owner().m_settings;
    m_bFilling = true;
    for (int id : kFields) ::EnableWindow(Item(id), s.m_bHasFailureActions);
    SetItemText(IDC_SVC_RECOVERY_NOTE, s.m_bHasFailureActions
                                           ? ""
                                           : "The recovery settings of this service cannot be read from this computer.");
    CRecoveryChoice choice = RecoveryOf(s.m_failureActions);
    for (int i = 0; i < 3; ++i) {
        HWND combo = Item(kActionLists[i]);
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (const ActionText& a : kActions) {
            LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.text));
            ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), a.type);
            if (a.type == choice.m_vecActions[i].type) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
    }
    SetItemText(IDC_SVC_RESET_DAYS, std::to_string(choice.m_nResetDays));
    SetItemText(IDC_SVC_RESTART_MINUTES, std::to_string(choice.m_nDelayMinutes));
    std::wstring program, parameters;
    svcconfig::SplitCommand(choice.m_strCommand, program, parameters);
    SetItemText(IDC_SVC_PROGRAM, program);
    SetItemText(IDC_SVC_PARAMETERS, parameters);
    if (s.m_bHasFailureActions) EnableProgram();
    m_bFilling = false;
    m_bChanged = false;
}

void CServiceRecoveryPage::EnableProgram() {
    bool runs = false;
    for (int id : kActionLists) runs = runs || ChosenAction(Item(id)) == SC_ACTION_RUN_COMMAND;
    ::EnableWindow(Item(IDC_SVC_PROGRAM), runs);
    ::EnableWindow(Item(IDC_SVC_PARAMETERS), runs);
}

void CServiceRecoveryPage::OnControl(int id, int code) {
    if (code == CBN_SELCHANGE) EnableProgram();
    CServicePage::OnControl(id, code);
}

bool CServiceRecoveryPage::Save() {
    const CServiceSettings& s = Owner().m_settings;
    if (!s.m_bHasFailureActions) return true;
    CRecoveryChoice choice;
    bool runs = false, restarts = false;
    for (int id : kActionLists) {
        int type = ChosenAction(Item(id));
        runs = runs || type == SC_ACTION_RUN_COMMAND;
        restarts = restarts || type == SC_ACTION_RESTART;
        choice.m_vecActions.push_back({type, 0});
    }
    if (!ReadNumber(ControlText(Handle(), IDC_SVC_RESET_DAYS), kMostDays, choice.m_nResetDays)) {
        Refuse(IDC_SVC_RESET_DAYS, "Reset fail count after: enter a number of days from 0 to 49710.");
        return false;
    }
    if (!ReadNumber(ControlText(Handle(), IDC_SVC_RESTART_MINUTES), kMostMinutes, choice.m_nDelayMinutes)) {
        Refuse(IDC_SVC_RESTART_MINUTES, "Restart service after: enter a number of minutes from 0 to 71582.");
        return false;
    }
    std::wstring program = ControlText(Handle(), IDC_SVC_PROGRAM);
    if (runs && program.empty()) {
        Refuse(IDC_SVC_PROGRAM, "Program: enter the program to run on a failure.");
        return false;
    }
    // The program stays as it was when no action runs it.
    CRecoveryChoice loaded = RecoveryOf(s.m_failureActions);
    choice.m_strCommand = runs ? svcconfig::JoinCommand(program, ControlText(Handle(), IDC_SVC_PARAMETERS)) : loaded.m_strCommand;
    if (choice == loaded) return true;
    SC_ACTION actions[3];
    for (int i = 0; i < 3; ++i) {
        actions[i].Type = static_cast<SC_ACTION_TYPE>(choice.m_vecActions[i].type);
        actions[i].Delay = choice.m_vecActions[i].type == SC_ACTION_NONE ? 0 : choice.m_nDelayMinutes * 60000;
    }
    SERVICE_FAILURE_ACTIONSW info{};
    info.dwResetPeriod = choice.m_nResetDays * kSecondsADay;
    info.lpCommand = choice.m_strCommand != loaded.m_strCommand ? const_cast<LPWSTR>(choice.m_strCommand.c_str()) : nullptr;
    info.cActions = 3;
    info.lpsaActions = actions;
    // The manager lets only a caller who may start the service set it to restart.
    DWORD rights = SERVICE_CHANGE_CONFIG | (restarts ? SERVICE_START : 0);
    return Owner().Write(rights, [&](SC_HANDLE service, bool&) -> DWORD {
        return sys().ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &info) ? 0 : svcquery::LastError();
    });
}
