#include "game/Shell/SocialSnapshot.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Tasks/FacebookSnapshotPopupTask.h"
#include "game/Tasks/RenderInfoCardTextureTask.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace
{
// The texture's origin is the window's left-top corner wherever it stands on the screen.
constexpr uint32_t SOCIAL_SNAPSHOT_SCREEN_OFFSET = 1;

// The counter's value before this snapshot; the next one is stored at once.
int32_t TakeSocialSnapshotNumber()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return 0;
    }
    const int32_t n = prefs->GetInt("FacebookSettings", "SnapshotCount", 0);
    prefs->SetInt("FacebookSettings", "SnapshotCount", n + 1);
    return n;
}
} // namespace

int SnapshotForFacebook(MWin* window, std::string* filePath)
{
    CBasicGameShell* shell = GetBasicGameShell();
    CDrawManager* drawManager = GetDrawManager();
    if (window == nullptr || shell == nullptr || drawManager == nullptr) {
        DebugMessage("WARNING: SnapshotForFacebook: no snapshot taken: %s",
                     window == nullptr ? "no window" : "no shell or draw manager");
        return 0;
    }
    const std::string path = MakeSocialSnapshotPath(shell->GetMyGamesDirectory(), TakeSocialSnapshotNumber());
    std::error_code error;
    std::filesystem::remove(path, error);
    // A unit's scene view draws its 3D scene and post effects in the
    // texture's own viewport.
    SmartPtr<CRenderMWinTextureTask> render;
    if (dynamic_cast<CUnitSceneViewWindow*>(window) != nullptr) {
        render.Reset(new (std::nothrow)
                         CRenderInfoCardTextureTask(window, path.c_str(), SOCIAL_SNAPSHOT_SCREEN_OFFSET));
    } else {
        render.Reset(new (std::nothrow)
                         CRenderMWinTextureTask(window, path.c_str(), SOCIAL_SNAPSHOT_SCREEN_OFFSET));
    }
    if (!render) {
        DebugMessage("WARNING: SnapshotForFacebook: no memory for the snapshot %s", path.c_str());
        return 0;
    }
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(render->GetTexture());
    SmartPtr<FacebookSnapshotPopupTask> offer(new (std::nothrow) FacebookSnapshotPopupTask(texture.Get(), path.c_str()));
    if (!offer) {
        DebugMessage("WARNING: SnapshotForFacebook: no memory for the snapshot %s", path.c_str());
        return 0;
    }
    // The offer runs when the drawing completes, so the file is there first.
    render->AppendFollowUpTask(offer.Get());
    drawManager->AddTask(render.Get());
    if (filePath != nullptr) {
        *filePath = path;
    }
    return 1;
}

std::string MakeSocialSnapshotPath(const std::string& userFolder, int32_t n)
{
    return (std::filesystem::path(userFolder) / ("facebook_" + std::to_string(n) + ".png")).string();
}
