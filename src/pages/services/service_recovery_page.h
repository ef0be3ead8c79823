// The Recovery page: what the manager does on the first, second and later failures of the
// service, when it forgets the failures, the delay, and the program it runs.
#pragma once
#include "pages/services/service_config.h"
#include "pages/services/service_page.h"

#include <vector>

// The recovery settings as the page shows them.
struct CRecoveryChoice {
    std::vector<svcconfig::RawAction> m_vecActions;  // first, second, subsequent
    unsigned long m_nResetDays = 0;
    unsigned long m_nDelayMinutes = 1;
    std::wstring m_strCommand;
    bool operator==(const CRecoveryChoice& other) const;
};
// What the page shows for the failure actions the machine reported.
CRecoveryChoice RecoveryOf(const svcconfig::FailureActions& actions);

class CServiceRecoveryPage : public CServicePage {
public:
    explicit CServiceRecoveryPage(CServiceSheetHost& owner);
    void Fill() override;

protected:
    bool Save() override;
    void OnControl(int id, int code) override;

private:
    void EnableProgram();
};
