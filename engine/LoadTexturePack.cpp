/*
 * Loads one texture pack as a draw manager task and reports to the window that asked. The
 * constructor settles the pack name once, and CompleteIfReady and PerformTask both check that name
 * against the resource manager's loaded packs. A false from PerformTask means another try, so the
 * failure count lives in the task between calls.
 */
#include "engine/LoadTexturePack.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWin.h"
#include "engine/ResourceManager.h"

namespace
{
// As the graphic reload: a pack that fails this often will not load by waiting.
constexpr uint32_t MAX_FAILED_PACK_LOADS = 10;

bool IsTexturePackCached(const std::string& packName)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    return resources != nullptr && resources->IsTexturePackLoaded(packName.c_str()) != 0;
}
} // namespace

CLoadTexturePack::CLoadTexturePack(const char* packName, MWin* window) : m_Window(window)
{
    if (packName != nullptr) {
        const char* resolved = CResourceManager::GetGlobal() != nullptr ? FindResourceFilePath(packName) : nullptr;
        m_PackName = resolved != nullptr ? resolved : packName;
    }
}

int CLoadTexturePack::CompleteIfReady()
{
    if (HasFollowUpTask() || !IsTexturePackCached(m_PackName)) {
        return 0;
    }
    Complete();
    return 1;
}

bool CLoadTexturePack::PerformTask()
{
    // An empty name, as left by a null packName, counts as done without a load.
    if (m_PackName.empty() || IsTexturePackCached(m_PackName)) {
        return true;
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr && SUCCEEDED(resources->LoadTexturesFromScreenFile(m_PackName.c_str()))) {
        return true;
    }
    // The count rises before the test, so failures 1 to 9 return false and the tenth goes on to
    // the warning.
    if (++m_FailedLoads < MAX_FAILED_PACK_LOADS) {
        return false;
    }
    DebugMessage("WARNING: CLoadTexturePack: Failed %u attempts to load texture pack %s; the window goes on without "
                 "it",
                 m_FailedLoads, m_PackName.c_str());
    return true;
}

void CLoadTexturePack::OnComplete()
{
    CMWinHandle::CUse use(m_Window);
    if (MWin* window = use.Get()) {
        window->SetResourcesLoaded(true);
    }
}
