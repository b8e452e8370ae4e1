#include "game/Shell/ShellSocialPosting.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/SocialPostingSettings.h"
#include "game/platform/FacebookService.h"
#include "game/processes/SocialPopupProcesses.h"

#include <memory>

void StartShellSocialPosting(const SSocialPostingSettings& settings, const std::string& userFolder)
{
    auto service = std::make_unique<CFacebookService>();
    if (settings.IsComplete()) {
        service->Configure(settings.GetGuidAddress(), settings.GetSaveDataAddress(), settings.GetAuthAddress(),
                           SOCIAL_POSTING_FIRST_TEXT, SOCIAL_POSTING_SECOND_TEXT, settings.applicationId,
                           settings.secret, SOCIAL_POSTING_PRODUCT);
        service->SetGraphAddresses(settings.GetGraphAddress(), settings.GetDialogAddress());
        service->SetStoreFile(userFolder + "/SocialPostingState.ini");
    }
    service->SetResultHandler(&OnShellSocialResult);
    SetFacebookService(std::move(service));
}

void StopShellSocialPosting()
{
    SetFacebookService(nullptr);
}

void OnShellSocialResult(ESocialResult result)
{
    switch (result) {
    case ESocialResult::SIGNED_IN:
        StartFacebookPopupProcess(1);
        break;
    case ESocialResult::REFUSED:
        StartFacebookPopupProcess(0);
        break;
    case ESocialResult::TIMED_OUT:
        // Waits for: FacebookPopupWnd
        break;
    case ESocialResult::POST_FAILED:
    case ESocialResult::POSTED:
        // Waits for: UpdatePostToFacebookProcess
        break;
    }
}
