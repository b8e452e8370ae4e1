#include "game/Tasks/FacebookSnapshotPopupTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Handles/TextureWrapper.h"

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
    // Waits for: FacebookSnapshotPopupProcess
    // (made with the texture and the file name and added to the shell's
    // processes; it opens the posting popup through COrvanePopupManager.)
    DebugMessage("WARNING: FacebookSnapshotPopupTask: the snapshot %s is not offered for posting in this build",
                 m_FileName.c_str());
    return true;
}
