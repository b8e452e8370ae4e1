#include "game/Shell/ShellSocialPosting.h"

#include "engine/Core/DebugLog.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FacebookPopupWnd.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/Shell/SocialPostingSettings.h"
#include "game/platform/FacebookService.h"
#include "game/processes/SocialPopupProcesses.h"
#include "game/processes/UpdatePostToFacebookProcess.h"

#include <memory>

namespace
{
constexpr int32_t SOCIAL_SIGN_IN_POPUP_KIND = 83;
constexpr int32_t SOCIAL_SIGNED_IN_STATE = 3;
} // namespace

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
        // The popup stays open with the time-out text until the player cancels.
        if (FacebookPopupWnd* popup = GetFacebookPopupWnd()) {
            popup->ShowTimeout();
        }
        break;
    case ESocialResult::POST_FAILED:
        StartUpdatePostToFacebookProcess(PostToFacebookWnd::POST_ERROR);
        break;
    case ESocialResult::POSTED:
        StartUpdatePostToFacebookProcess(PostToFacebookWnd::POST_POSTED);
        break;
    }
}

void PostOrSignIn(PostToFacebookWnd* window)
{
    if (window == nullptr) {
        return;
    }
    CFacebookService* service = GetFacebookService();
    FacebookPopupWnd* popup = GetFacebookPopupWnd();
    if (service == nullptr || !service->IsConfigured() || popup == nullptr) {
        // No sign-in can finish: the window comes back in its error state
        // rather than waiting behind a popup for ever.
        DebugMessage("WARNING: PostOrSignIn: social posting is not set up; nothing is sent");
        window->Show();
        return;
    }
    if (service->GetState() == SOCIAL_SIGNED_IN_STATE) {
        window->Show();
        return;
    }
    // The steps run on the web worker: a stored token signs in without the
    // browser, and the signed-in report then closes the popup.
    service->StartSignIn();
    QueueGamePopup(SOCIAL_SIGN_IN_POPUP_KIND, nullptr, false);
    popup->SetWaitingWindow(window);
}
