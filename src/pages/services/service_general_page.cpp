/*
 * Shows a service's settings and state and writes back the ones the user changed. Fill copies the
 * sheet's settings into the controls; Save reads the controls again, compares them with those same
 * settings and passes just the differences to one Write on the sheet. The start type and its
 * delayed flag travel as one number in the list's item data, packed by FillStartTypes and taken
 * apart in Save. The state buttons bypass Save and go to the sheet as operations.
 */
#include "pages/services/service_general_page.h"

#include "framework/controls.h"
#include "framework/focus.h"
#include "framework/fields.h"
#include "pages/services/service_ctrl.h"
#include "pages/services/service_fields.h"
#include "pages/services/service_query.h"
#include "pages/text_limits.h"
#include "res/resource.h"

void FillStartTypes(HWND combo, DWORD start, bool delayedKnown, bool delayed) {
    fw::ComboBox choices(combo);
    choices.ResetContent();
    bool driverStart = start == SERVICE_BOOT_START || start == SERVICE_SYSTEM_START;
    if (driverStart) {
        choices.AddString(start == SERVICE_BOOT_START ? "Boot" : "System", static_cast<LPARAM>(start));
    } else {
        choices.AddString("Automatic", SERVICE_AUTO_START);
        if (delayedKnown) choices.AddString("Automatic (Delayed Start)", SERVICE_AUTO_START | CServiceGeneralPage::kDelayed);
        choices.AddString("Manual", SERVICE_DEMAND_START);
        choices.AddString("Disabled", SERVICE_DISABLED);
    }
    // Delayed automatic is 2 | 0x100 = 0x102; the flag is dropped for other start types, as no
    // item of theirs carries it.
    LPARAM wanted = static_cast<LPARAM>(start) | (delayed && start == SERVICE_AUTO_START ? CServiceGeneralPage::kDelayed : 0);
    // With no match nothing stays selected and ChosenStartType gives -1, for instance for 0x102
    // when `delayedKnown` is false and that item was not added.
    choices.SetCurSel(-1);
    for (int i = 0, count = choices.Count(); i < count; ++i) {
        if (choices.ItemData(i) == wanted) choices.SetCurSel(i);
    }
    fw::EnableField(combo, !driverStart);
}

LPARAM ChosenStartType(HWND combo) { return fw::ComboBox(combo).SelectedData(); }

CServiceGeneralPage::CServiceGeneralPage(CServiceSheetHost& owner) : CServicePage(IDD_SERVICE_GENERAL, owner) {}

void CServiceGeneralPage::Fill() {
    CServiceSheetHost& sheet = Owner();
    const CServiceSettings& s = sheet.m_settings;
    // Setting an edit control's text makes it notify as if the user had typed; the flag is up
    // while the page does it.
    m_bFilling = true;
    SetItemText(IDC_SVC_NAME, sheet.m_strService);
    SetItemText(IDC_SVC_DISPLAY, s.m_config.display);
    SetItemText(IDC_SVC_DESCRIPTION, s.m_strDescription);
    // A description that was not read cannot be edited, and Save does not write it.
    fw::Edit(Item(IDC_SVC_DESCRIPTION)).SetReadOnly(!s.m_bHasDescription);
    SetItemText(IDC_SVC_PATH, s.m_config.path);
    LimitField(Handle(), IDC_SVC_DISPLAY, kServiceNameLimit);
    LimitField(Handle(), IDC_SVC_DESCRIPTION, kServiceTextLimit);
    FillStartTypes(Item(IDC_SVC_STARTTYPE), s.m_config.start, s.m_bHasDelayedStart, s.m_bDelayedStart);
    ShowState(s.m_bHasState, s.m_nState);
    m_bFilling = false;
    m_bChanged = false;
}

// An unknown state blanks the text. It disables all four buttons, as a pending state does, while a
// paused service can be stopped or continued.
void CServiceGeneralPage::ShowState(bool known, DWORD state) {
    SetItemText(IDC_SVC_STATE, std::wstring(known ? ServiceStateText(state) : L""));
    // The button just pressed goes off: the focus passes to one that came on.
    fw::EnableControls({{Item(IDC_SVC_START), known && state == SERVICE_STOPPED},
                        {Item(IDC_SVC_STOP), known && (state == SERVICE_RUNNING || state == SERVICE_PAUSED)},
                        {Item(IDC_SVC_PAUSE), known && state == SERVICE_RUNNING},
                        {Item(IDC_SVC_CONTINUE), known && state == SERVICE_PAUSED}});
}

void CServiceGeneralPage::OnControl(int id, int code) {
    static constexpr std::pair<int, UINT> kButtons[] = {{IDC_SVC_START, ID_SERVICE_START},
                                                        {IDC_SVC_STOP, ID_SERVICE_STOP},
                                                        {IDC_SVC_PAUSE, ID_SERVICE_PAUSE},
                                                        {IDC_SVC_CONTINUE, ID_SERVICE_CONTINUE}};
    for (const auto& button : kButtons) {
        if (button.first == id && code == BN_CLICKED) {
            Owner().RunOperation(button.second);
            return;
        }
    }
    // Other controls stop here, so only the three editable fields reach the base class.
    if (id == IDC_SVC_DISPLAY || id == IDC_SVC_DESCRIPTION || id == IDC_SVC_STARTTYPE) CServicePage::OnControl(id, code);
}

bool CServiceGeneralPage::Save() {
    const CServiceSettings& s = Owner().m_settings;
    std::wstring display = ControlText(Handle(), IDC_SVC_DISPLAY);
    std::wstring description = ControlText(Handle(), IDC_SVC_DESCRIPTION);
    LPARAM chosen = ChosenStartType(Item(IDC_SVC_STARTTYPE));
    if (display.empty()) {
        Refuse(IDC_SVC_DISPLAY, "Display name: enter the name the service is shown with.");
        return false;
    }
    if (!FieldFits(Handle(), IDC_SVC_DISPLAY, "display name", kServiceNameLimit) ||
        !FieldFits(Handle(), IDC_SVC_DESCRIPTION, "description", kServiceTextLimit)) {
        return false;
    }
    bool newDisplay = display != s.m_config.display;
    // With nothing chosen the current start type stands; otherwise the flag is masked off, 0x102
    // giving 2.
    DWORD start = chosen < 0 ? s.m_config.start : static_cast<DWORD>(chosen & ~kDelayed);
    bool newStart = start != s.m_config.start;
    bool delayed = chosen >= 0 && (chosen & kDelayed) != 0;
    // Compared only for Automatic: a switch to Manual leaves the service's delayed flag as it is.
    bool newDelayed = s.m_bHasDelayedStart && start == SERVICE_AUTO_START && delayed != s.m_bDelayedStart;
    bool newDescription = s.m_bHasDescription && description != s.m_strDescription;
    if (!newDisplay && !newStart && !newDelayed && !newDescription) return true;
    return Owner().Write(SERVICE_CHANGE_CONFIG, [&](SC_HANDLE service, bool& wrote) -> DWORD {
        // Both settings go in one call; SERVICE_NO_CHANGE and null leave the rest alone, so a new
        // display name by itself does not touch the start type.
        if (newDisplay || newStart) {
            if (!sys().ChangeServiceConfigW(service, SERVICE_NO_CHANGE, newStart ? start : SERVICE_NO_CHANGE,
                                            SERVICE_NO_CHANGE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            newDisplay ? display.c_str() : nullptr)) {
                return svcquery::LastError();
            }
            // Records that something took effect, even if a later step fails.
            wrote = true;
        }
        if (newDescription) {
            SERVICE_DESCRIPTIONW info{const_cast<LPWSTR>(description.c_str())};
            if (!sys().ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &info)) return svcquery::LastError();
            wrote = true;
        }
        // Follows the start type: a service going from Manual to delayed automatic must already be
        // automatic when the flag is set.
        if (newDelayed) {
            SERVICE_DELAYED_AUTO_START_INFO info{delayed};
            if (!sys().ChangeServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &info)) {
                return svcquery::LastError();
            }
        }
        return 0;
    });
}
