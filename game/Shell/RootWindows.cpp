#include "game/Shell/RootWindows.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvaneShell.h"
#include "game/Shell/OptionDefaults.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t CLOTH_MAP_ONLY_OPTION = 16;
// The stored zoom that stands for the half zoom.
constexpr float HALF_ZOOM_CODE = 255.0f;

float ReadMapZoom(const char* key)
{
    const int32_t defaultValue = GetOptionDefault("Display", key);
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    if (IsBasicMode() || (options != nullptr && options->GetBoolOption(CLOTH_MAP_ONLY_OPTION) != 0)) {
        return 1.0f;
    }
    CPrefs* prefs = GetPrefs();
    const float zoom = float(prefs != nullptr ? prefs->GetInt("Display", key, defaultValue) : defaultValue) * 0.01f;
    if (std::fabs(zoom - HALF_ZOOM_CODE) < 0.0001f) {
        return 0.5f;
    }
    // A zoom fraction: a value out of 0..1 would put the cloth map at every
    // zoom or at none.
    return std::clamp(zoom, 0.0f, 1.0f);
}
} // namespace

void HideOtherRootWindows(MWin* keep)
{
    const CBasicGameShell* shell = GetBasicGameShell();
    MWin* root = shell != nullptr ? shell->GetRootWindow() : nullptr;
    if (root == nullptr) {
        return;
    }
    for (uint32_t index = 0; index < root->GetChildCount(); ++index) {
        MWin* child = root->GetChildAt(index);
        if (child != nullptr && child != keep && !child->IsHidden(false)) {
            child->Hide();
        }
    }
}

float GetTacticalMapZoom()
{
    // The options' default is 86 (0.86), as the default file writes it;
    // 86000 would be a fraction of 860.
    return ReadMapZoom("TacticalMapZoom");
}

float GetEditorMapZoom()
{
    return ReadMapZoom("EditorMapZoom");
}

int IsMapEditorCampaignOverride()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return 0;
    }
    // The editor's switch may be set in the file while the game runs.
    const int32_t readThrough = CPrefs::GetReadThrough();
    CPrefs::SetReadThrough(1);
    const int value = prefs->GetInt("Hidden", "MapEditorCampaignMapsOverrideCoreData", 0);
    CPrefs::SetReadThrough(readThrough);
    return value;
}
