#include "tools/worldcheck/WorldCheckYieldHud.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontsConfig.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/hud/HUDManager.h"
#include "platform/font/FontRegistry.h"

#include <vector>

namespace
{
// As the shell makes them.
constexpr uint32_t WORLD_CHECK_HUD_STRIP_CAPACITY = 3000;
constexpr uint32_t WORLD_CHECK_HUD_TEXT_CAPACITY = 100;

bool g_WorldCheckYieldHudStarted = false;
// The shell's root window got its text sprite here.
bool g_WorldCheckRootSpriteMade = false;

// The badges' texts draw with the sprite of the nearest window that has
// one: the shell's root, which gets it in the game's initialisation.
MWin* WorldCheckRootWindow()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetRootWindow() : nullptr;
}

void LoadWorldCheckHudFonts(const std::string& installFolder)
{
    CFontManager* fonts = GetDrawManager() != nullptr ? GetDrawManager()->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no font manager, the yield badges draw no numbers");
        return;
    }
    std::vector<std::string> folders{installFolder + "/Fonts"};
    for (const std::string& folder : platform::GetSystemFontFolders()) {
        folders.push_back(folder);
    }
    SFontsConfigResult loaded;
    LoadFontsConfig(*fonts, installFolder + "/Data/Fonts.ini", folders, loaded);
}
} // namespace

bool StartWorldCheckYieldHud(const std::string& installFolder)
{
    if (g_WorldCheckYieldHudStarted) {
        return true;
    }
    LoadWorldCheckHudFonts(installFolder);
    ScanLayoutFolder((installFolder + "/Screens").c_str(), 0);
    if (CreateStripEngine(WORLD_CHECK_HUD_STRIP_CAPACITY) == 0 ||
        FAILED(CreateDeferredTextRenderer(WORLD_CHECK_HUD_TEXT_CAPACITY))) {
        EchoDebugMessage("ERROR: worldcheck: the strip engine or the deferred text renderer could not be made");
        ReleaseDeferredTextRenderer();
        ReleaseMWinStripEngine();
        return false;
    }
    g_WorldCheckYieldHudStarted = true;
    // The game's initialisation: the root's text sprite, the shared badge
    // windows.
    MWin* root = WorldCheckRootWindow();
    if (root != nullptr && root->GetEffectiveFont() == nullptr) {
        root->CreateFontSprite();
        g_WorldCheckRootSpriteMade = true;
    }
    CHUDManager::Initialize();
    return true;
}

void StopWorldCheckYieldHud()
{
    if (!g_WorldCheckYieldHudStarted) {
        return;
    }
    g_WorldCheckYieldHudStarted = false;
    CHUDManager::Uninitialize();
    CHUDManager::DestroyHUDWindows();
    // The badge window's rows wait for the pass the shell runs each frame.
    RunDeferredDeletion(1);
    if (MWin* root = WorldCheckRootWindow(); root != nullptr && g_WorldCheckRootSpriteMade) {
        root->ReleaseFontSprite();
    }
    g_WorldCheckRootSpriteMade = false;
    ReleaseDeferredTextRenderer();
    ReleaseMWinStripEngine();
}
