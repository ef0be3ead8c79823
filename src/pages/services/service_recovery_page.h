// The Recovery page: what the manager does on the first, second and later failures of the
// service, when it forgets the failures, the delay, and the program it runs. It shows what the
// machine has and writes back only what the user edited.
#pragma once
#include "pages/services/service_page.h"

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
