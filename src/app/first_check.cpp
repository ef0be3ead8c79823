#include "app/first_check.h"

#include "app/reachability.h"
#include "framework/app.h"
#include "framework/unanswered.h"

#include <utility>

void CFirstCheck::Check(const netapi::Machine& machine, fw::ReadProgress& progress, std::function<void()> checked) {
    Stop();
    const std::wstring name = machine.Name();
    if (name.empty() || m_setChecked.count(name)) {
        checked();
        return;
    }
    m_pProgress = &progress;
    m_nProgress = progress.Begin(L"Checking that " + name + L" answers", [this] { Stop(); });
    fw::Application* application = fw::Application::Instance();
    application->Work().Run(
        m_reqChecks.Next(),
        [name] { return app::CheckComputer(name, netapi::LocalComputerName()); },
        [this, name, application, checked = std::move(checked)](app::Reachability answer) {
            EndProgress();
            m_setChecked.insert(name);
            // A name that the resolver does not know may still be reached by the calls (its
            // NetBIOS name on the local network): only ports that do not answer tell.
            if (answer.error && answer.resolved) application->NotAnswering().Note(name, answer.error);
            checked();
        });
}

void CFirstCheck::Stop() {
    m_reqChecks.Stop();
    EndProgress();
}

void CFirstCheck::EndProgress() {
    if (m_pProgress) m_pProgress->EndHeld(m_nProgress);
}
