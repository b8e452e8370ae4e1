/*
 * Carries social sign-in and snapshot events to their popup windows through processes that do
 * their work in OnInitialize and then end. Windows are looked up when the process runs, not when
 * it is built, and a missing window is tolerated.
 */
#include "game/processes/SocialPopupProcesses.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/FacebookPopupWnd.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/processes/ProcessTypes.h"

namespace
{
// The social post window's popup kind.
constexpr int32_t POPUP_POST_TO_SOCIAL = 82;
} // namespace

UpdateFacebookPopupProcess::UpdateFacebookPopupProcess(int32_t signedIn)
    : CProcess(ProcessType::SOCIAL_POPUP), m_Value(signedIn)
{
    SetName("UpdateFacebookPopupProcess");
}

void UpdateFacebookPopupProcess::OnInitialize()
{
    if (FacebookPopupWnd* popup = GetFacebookPopupWnd()) {
        popup->Dismiss();
    }
    Kill();
}

// A std::string must not be built from a null pointer, hence the empty text in its place.
FacebookSnapshotPopupProcess::FacebookSnapshotPopupProcess(CTextureWrapper* snapshot, const char* postText)
    : CProcess(ProcessType::SOCIAL_SNAPSHOT), m_Snapshot(snapshot), m_PostText(postText != nullptr ? postText : "")
{
    SetName("FacebookSnapshotPopupProcess");
    if (m_Snapshot != nullptr) {
        // The member is a raw pointer, so this reference is what keeps the texture alive until the
        // process runs; the destructor gives it back.
        m_Snapshot->AddRef();
    }
}

FacebookSnapshotPopupProcess::~FacebookSnapshotPopupProcess()
{
    if (m_Snapshot != nullptr) {
        m_Snapshot->Release();
    }
}

void FacebookSnapshotPopupProcess::OnInitialize()
{
    PostToFacebookWnd* window = GetPostToFacebookWnd();
    // The text is the snapshot's file, which the upload sends.
    if (window != nullptr) {
        window->SetImagePath(m_PostText);
    }
    // Queued even without a window. The path is set before queuing and the snapshot after it, both
    // on the window fetched above.
    GetGameStartScreens().QueuePopup(POPUP_POST_TO_SOCIAL);
    if (window != nullptr) {
        window->SetSnapshot(m_Snapshot);
    }
    Kill();
}

int StartFacebookPopupProcess(int32_t signedIn)
{
    CBasicGameShell* shell = GetBasicGameShell();
    // The smart pointer owns the process during the call, so without a shell it is freed on
    // return.
    SmartPtr<CProcess> process(new UpdateFacebookPopupProcess(signedIn));
    return shell != nullptr ? shell->AddProcess(process.Get()) : 0;
}
