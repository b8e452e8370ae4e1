/*
 * Answers what an option counts as when the preference store holds no value for it. A static table
 * gives each key a fixed number or a routine that asks the running system. FindEntry searches the
 * table, FindOptionDefault turns a row into a number, GetOptionDefault adds a warning and 0 for a
 * key not listed, and ReadOptionPreference hands the result to the store as its fallback. The
 * table is constant, but rows with a routine can answer differently from one call to the next.
 */
#include "game/Shell/OptionDefaults.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/WorldTint.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/platform/SoundSystem.h"

#include <iterator>
#include <strings.h>

namespace
{
// The atlas size the shell starts with when there is no shell to ask.
constexpr int32_t OPTION_DEFAULT_ATLAS_WIDTH = 1024;
constexpr int32_t OPTION_DEFAULT_ATLAS_HEIGHT = 512;

// The routines from here to the table share the signature of SOptionDefault's current field and
// stand above the table because it takes their addresses. Those that need an object supply a
// number of their own when it does not exist yet, so a default can be asked for early in start-up.
int32_t CurrentAutoLogin()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr ? client->GetAutoLogin() : 0;
}

int32_t CurrentToolTipsDelay()
{
    // Defaults are whole numbers, so the cast cuts off any fraction of the running value; the
    // edge-scroll speed below is treated the same way.
    return int32_t(GetToolTipsDelay());
}

int32_t CurrentEdgeScrollSpeed()
{
    return int32_t(GetEdgeScrollSpeed());
}

int32_t CurrentEdgeScrollDelay()
{
    return GetEdgeScrollDelay();
}

// The tint's red in hundredths, cut to a whole number. The tint was made
// from a whole number of hundredths: the small lift keeps float error
// (5 as 4.9999995) from losing one.
int32_t CurrentAmbientLight()
{
    // For a red of 0.05 held slightly low, 4.9999995 plus 0.0005 is 5.0004995, which cuts to 5;
    // 4.99 becomes 4.9905 and still cuts to 4.
    return int32_t(GetWorldTintColor().r * 100.0f + 0.0005f);
}

int32_t CurrentAtlasWidth()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    // The fallback matters because the row's own number is 0: before the shell exists the default
    // is 1024 wide, and 512 high in the routine below.
    return shell != nullptr ? shell->GetTextureAtlasWidth() : OPTION_DEFAULT_ATLAS_WIDTH;
}

int32_t CurrentAtlasHeight()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetTextureAtlasHeight() : OPTION_DEFAULT_ATLAS_HEIGHT;
}

int32_t CurrentSpeakerConfig()
{
    const CSoundSystem* sound = GetSoundSystem();
    // The preference holds an index into the list of speaker set-ups, not the sound system's own
    // value, so the running value is converted first; without a sound system index 0 is taken.
    return sound != nullptr ? FindSpeakerConfigIndex(sound->GetSpeakerConfig()) : 0;
}

// By section, in the options screen's order. Where the shell's start-up
// writes or registers the key (OrvaneShell.cpp), the value is the shell's.
const SOptionDefault OPTION_DEFAULTS[] = {
    {"Setup", "SkipIntro", 0, nullptr},

    {"GameOptions", "AutoLogin", 0, &CurrentAutoLogin},
    {"GameOptions", "AutoTurn", 0, nullptr},
    {"GameOptions", "QuickMove", 0, nullptr},
    {"GameOptions", "AutoSelectNextUnit", 1, nullptr},
    {"GameOptions", "AutoStationNewUnits", 0, nullptr},
    {"GameOptions", "AllowUnitBattleMovementWithinTile", 0, nullptr},
    {"GameOptions", "TutorialPopups", 0, nullptr},
    {"GameOptions", "EnableMods", 0, nullptr},
    {"GameOptions", "AutoSave", 1, nullptr},
    {"GameOptions", "AutoSaveTurns", 5, nullptr},
    {"GameOptions", "BattleAnimSpeed", 0, nullptr},
    {"GameOptions", "ToolTipsDelay", 0, &CurrentToolTipsDelay},
    {"GameOptions", "ZoomCityBuildMode", 0, nullptr},
    {"GameOptions", "ManualImprovementPlacement", 0, nullptr},
    {"GameOptions", "FollowSelectedUnit", 0, nullptr},
    {"GameOptions", "HighlightCursor", 1, nullptr},
    {"GameOptions", "ZoomToCursor", 1, nullptr},
    {"GameOptions", "ScreenShotFormat", 0, nullptr},
    {"GameOptions", "BattleThreshold", 0, nullptr},
    {"GameOptions", "MapEditorCampaign", 0, nullptr},

    {"Display", "EnableEdgeScroll", 1, nullptr},
    {"Display", "ZoomLimit", 1, nullptr},
    {"Display", "SnapBack", 1, nullptr},
    {"Display", "SmartPlayerColors", 0, nullptr},
    {"Display", "ScaleOnZoom", 0, nullptr},
    {"Display", "EdgeScrollSpeed", 0, &CurrentEdgeScrollSpeed},
    {"Display", "MaxEdgeScrollSpeed", 400, nullptr},
    {"Display", "NumScrollSpeedSettings", 5, nullptr},
    {"Display", "EdgeScrollDelay", 0, &CurrentEdgeScrollDelay},
    {"Display", "ShowResearchAndTaxInfo", 1, nullptr},
    {"Display", "ShowFactionPowerWnd", 1, nullptr},
    {"Display", "ShowTerrainWnd", 1, nullptr},
    {"Display", "DrawGrid", 0, nullptr},
    {"Display", "DrawMoveRadius", 1, nullptr},
    {"Display", "Pedestrians", 1, nullptr},
    {"Display", "Shadows", 1, nullptr},
    {"Display", "DisplayHUD", 1, nullptr},
    {"Display", "ShowNPCHUDs", 1, nullptr},
    {"Display", "ShowGoodieHutHUDs", 1, nullptr},
    {"Display", "ShowQuestHUDs", 1, nullptr},
    {"Display", "ShowMonsterLairHUDs", 0, nullptr},
    {"Display", "ShowResourceHUDs", 0, nullptr},
    {"Display", "ClothMapOnly", 0, nullptr},
    {"Display", "ShowPointOfInterestHUDsInCloth", 0, nullptr},
    {"Display", "ShowTileYields", 1, nullptr},
    {"Display", "TacticalMapZoom", 86, nullptr},
    {"Display", "ClothMapFogBrightness", 20, nullptr},
    // The spinner's index is the environment props level (option 14), which
    // the shell registers at 4: the row starts there, so that showing the
    // screen leaves the level as it is.
    {"Display", "EnvPropsTitle", 4, nullptr},
    {"Display", "UnitScale", 0, nullptr},
    // In hundredths of the map editor's zoom range, as its slider shows it.
    {"Display", "EditorMapZoom", 70, nullptr},
    {"Display", "FastMapTransition", 0, nullptr},

    {"Video", "HardwareMouseCursor", 0, nullptr},
    {"Video", "ParticleEffects", 1, nullptr},
    {"Video", "Outlines", 1, nullptr},
    {"Video", "Fullscreen", 0, nullptr},
    {"Video", "UseDesktopResolution", 1, nullptr},
    {"Video", "Multisample", 2, nullptr},
    {"Video", "HDRLighting", 1, nullptr},
    {"Video", "MaxTextureAtlasWidth", 0, &CurrentAtlasWidth},
    {"Video", "MaxTextureAtlasHeight", 0, &CurrentAtlasHeight},
    {"Video", "AmbientLight", 0, &CurrentAmbientLight},
    {"Video", "Brightness", 48, nullptr},
    {"Video", "Contrast", 53, nullptr},
    {"Video", "HDRMinTone", 0, nullptr},
    {"Video", "HDRMaxTone", 80, nullptr},
    {"Video", "HDRStride", 30, nullptr},
    {"Video", "HDRBloomIntensity", 60, nullptr},
    {"Video", "HDRSceneSaturation", 100, nullptr},
    {"Video", "HDRBloomSaturation", 95, nullptr},
    {"Video", "HDRExposure", 85, nullptr},
    {"Video", "HDRGaussian", 30, nullptr},
    {"Video", "HDRBrightnessBias", 13, nullptr},

    {"Sound", "MovieVolume", 80, nullptr},
    {"Sound", "MusicVolume", 25, nullptr},
    {"Sound", "EventMusicVolume", 80, nullptr},
    {"Sound", "AmbienceVolume", 25, nullptr},
    {"Sound", "SFXVolume", 80, nullptr},
    {"Sound", "Sfx", 1, nullptr},
    {"Sound", "Music", 1, nullptr},
    {"Sound", "EventMusic", 1, nullptr},
    {"Sound", "AmbientSound", 1, nullptr},
    {"Sound", "SpeakerConfig", 0, &CurrentSpeakerConfig},
};

// A linear search in which the first matching row wins, so a second row for the same section and
// key would never be reached. The null test comes first because strcasecmp must not be given a
// null pointer.
const SOptionDefault* FindEntry(const char* section, const char* key)
{
    if (section == nullptr || key == nullptr) {
        return nullptr;
    }
    for (const SOptionDefault& entry : OPTION_DEFAULTS) {
        if (strcasecmp(entry.section, section) == 0 && strcasecmp(entry.key, key) == 0) {
            return &entry;
        }
    }
    return nullptr;
}
} // namespace

const SOptionDefault* GetOptionDefaultTable(size_t& count)
{
    // The count comes from the array itself, so a new row needs no change here. The caller gets
    // the static table, which lasts for the whole run and is not to be freed. Rows with a routine
    // hold 0 as their number, which is not their default; FindOptionDefault gives the real one.
    count = std::size(OPTION_DEFAULTS);
    return OPTION_DEFAULTS;
}

bool FindOptionDefault(const char* section, const char* key, int32_t& value)
{
    const SOptionDefault* entry = FindEntry(section, key);
    if (entry == nullptr) {
        // The caller's value is left untouched on this path; GetOptionDefault relies on that to
        // return its own 0.
        return false;
    }
    // A routine takes precedence over the row's number: "MaxTextureAtlasWidth" holds 0, but gives
    // the shell's width, or 1024 without a shell.
    value = entry->current != nullptr ? entry->current() : entry->value;
    return true;
}

int32_t GetOptionDefault(const char* section, const char* key)
{
    int32_t value = 0;
    if (!FindOptionDefault(section, key, value)) {
        // The search accepts null names and finds nothing, so they can arrive here; the message
        // needs real strings for its two %s.
        EchoDebugMessage("WARNING: GetOptionDefault: [%s] %s has no default; 0 taken",
                         section != nullptr ? section : "", key != nullptr ? key : "");
    }
    return value;
}

int32_t ReadOptionPreference(const char* section, const char* key)
{
    // The default is worked out before the store is asked, so a key missing from the table is
    // warned about even when the store has a value for it. It also means a running value is read
    // at this moment, not at start-up.
    const int32_t fallback = GetOptionDefault(section, key);
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetInt(section, key, fallback) : fallback;
}
