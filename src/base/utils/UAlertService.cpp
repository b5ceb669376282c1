/*
 * Keeps a plain pointer to the current alert service and uses a static fallback while that pointer
 * is null. The pointer does not own the service, so whoever installed one must uninstall it before
 * destroying it.
 */
#include "base/utils/UAlertService.h"

#include "base/core/Logger.h"

namespace {

class TUnattendedAlertService final : public IAlertService {
public:
    int ShowMessage(const TAlertMessageRequest& request) override
    {
        Unanswered(request.Text);
        return mrCancel;
    }
    void ShowLink(const TAlertLinkRequest& request) override { Unanswered(request.Text); }
    TAlertInputAnswer ShowInput(const TAlertInputRequest& request) override
    {
        Unanswered(request.Text);
        // The offered text goes back unchanged, as if the user had cancelled without typing.
        return {mrCancel, request.Text};
    }
    TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) override
    {
        Unanswered(request.Text);
        return {mrCancel, request.PromptAgain};
    }

private:
    static void Unanswered(const QString& text)
    {
        TLogger::GetInstance()->Warn(QStringLiteral("No alert service to show: ") + text);
    }
};

IAlertService* GInstalledAlerts = nullptr;

} // namespace

IAlertService& AlertService()
{
    // Never installed through the pointer, so uninstalling a service is enough to return to it.
    static TUnattendedAlertService unattended;
    return GInstalledAlerts ? *GInstalledAlerts : unattended;
}

void SetAlertService(IAlertService* service)
{
    GInstalledAlerts = service;
}
