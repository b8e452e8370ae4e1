#include "tools/worldcheck/WorldCheckYieldHud.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/hud/HUDManager.h"
#include "tools/gamedraw/GameDrawGuiStart.h"


namespace
{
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
} // namespace

bool StartWorldCheckYieldHud(const std::string& installFolder)
{
    if (g_WorldCheckYieldHudStarted) {
        return true;
    }
    if (!StartToolGui(installFolder, "worldcheck")) {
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
