#include "game/Tasks/FacebookSnapshotPopupTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/processes/SocialPopupProcesses.h"

#include <filesystem>
#include <system_error>

FacebookSnapshotPopupTask::FacebookSnapshotPopupTask(CTextureWrapper* texture, const char* fileName)
    : m_Texture(texture), m_FileName(fileName != nullptr ? fileName : "")
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
}

FacebookSnapshotPopupTask::~FacebookSnapshotPopupTask()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

bool FacebookSnapshotPopupTask::PerformTask()
{
    // A drawing that found nothing to draw saved no file: offering it would
    // only let the player post a picture that the upload cannot send.
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_FileName, error)) {
        DebugMessage("WARNING: FacebookSnapshotPopupTask: the snapshot %s was not saved; nothing is offered",
                     m_FileName.c_str());
        return true;
    }
    // The post window is offered the snapshot's file as the text to post.
    CBasicGameShell* shell = GetBasicGameShell();
    SmartPtr<CProcess> process(new FacebookSnapshotPopupProcess(m_Texture, m_FileName.c_str()));
    if (shell == nullptr || shell->AddProcess(process.Get()) == 0) {
        DebugMessage("WARNING: FacebookSnapshotPopupTask: the snapshot %s is not offered for posting: no shell",
                     m_FileName.c_str());
    }
    return true;
}
