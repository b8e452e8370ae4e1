/*
 * Hands a post state to the post window through the shell's process list, so the window is touched
 * when the process runs and not by the caller.
 */
#include "game/processes/UpdatePostToFacebookProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/processes/ProcessTypes.h"

UpdatePostToFacebookProcess::UpdatePostToFacebookProcess(int32_t postState)
    : CProcess(ProcessType::SOCIAL_POST), m_PostState(postState)
{
    SetName("UpdatePostToFacebookProcess");
}

void UpdatePostToFacebookProcess::OnInitialize()
{
    if (PostToFacebookWnd* window = GetPostToFacebookWnd()) {
        window->SetPostState(m_PostState);
    }
    Kill();
}

int StartUpdatePostToFacebookProcess(int32_t postState)
{
    CBasicGameShell* shell = GetBasicGameShell();
    // The local reference owns the new process, so without a shell it is freed on return.
    SmartPtr<CProcess> process(new UpdatePostToFacebookProcess(postState));
    return shell != nullptr ? shell->AddProcess(process.Get()) : 0;
}
