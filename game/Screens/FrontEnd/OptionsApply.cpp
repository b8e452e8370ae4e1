// The options screen's ApplyOption: what each option id hands to the
// running game once its row has stored the player's change.
#include "game/Screens/FrontEnd/OptionsWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/QuickMove.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/MapViewUpdates.h"
#include "game/Shell/OptionDefaults.h"
#include "game/Shell/WorldTint.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/platform/SoundSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// What follows a numbered option that changed.
enum EApplyAfter : uint8_t
{
    // The table option itself is the whole effect: readers find the new value there, so
    // ApplyAfterSwitch has no further work.
    APPLY_NOTHING,
    APPLY_CITY_HUDS,          // every city shows or hides its banner
    APPLY_GOODIE_HUT_HUDS,    // the huts, lairs and NPC camps redo their markers
    APPLY_QUEST_HUDS,
    APPLY_RESOURCE_HUDS,
    APPLY_ZOOM_LEVELS,        // the world map's zoom thresholds
    // Hands the stored value on, as APPLY_CITY_HUDS does; the kinds between them pass no value,
    // only the call.
    APPLY_TILE_YIELDS,
};

// The ids that keep a numbered on/off option equal to their preference.
struct SApplySwitch
{
    // The options screen's row id, the number ApplyOption receives.
    int32_t id;
    // Index into CPrefsOptionTable, a separate numbering from the id: id 39 keeps option 0, id 1
    // keeps option 7. Swapping the two columns compiles without complaint, so check both when
    // adding a row.
    int32_t option;
    const char* section;
    const char* key;
    // Read only after SynchroniseOption returns true, so applying an unchanged switch again does
    // not redo banners or markers.
    EApplyAfter after;   // only when the option changed
};
// The order of the rows has no meaning, but an id may stand here only once, because the search
// takes the first match. An id listed here must not get a case in ApplyOption's long switch
// either: the table branch returns before that switch is reached.
constexpr SApplySwitch APPLY_SWITCHES[] = {
    {1, 7, "GameOptions", "AutoTurn", APPLY_NOTHING},
    {4, 11, "GameOptions", "AutoSelectNextUnit", APPLY_NOTHING},
    {5, 38, "GameOptions", "AutoStationNewUnits", APPLY_NOTHING},
    {6, 28, "GameOptions", "TutorialPopups", APPLY_NOTHING},
    {7, 8, "GameOptions", "AutoSave", APPLY_NOTHING},
    {10, 42, "GameOptions", "AllowUnitBattleMovementWithinTile", APPLY_NOTHING},
    {12, 41, "Display", "ShowResearchAndTaxInfo", APPLY_NOTHING},
    {13, 22, "Display", "ShowFactionPowerWnd", APPLY_NOTHING},
    {14, 23, "Display", "ShowTerrainWnd", APPLY_NOTHING},
    {15, 1, "Display", "DrawGrid", APPLY_NOTHING},
    {16, 2, "Display", "DrawMoveRadius", APPLY_NOTHING},
    {20, 13, "Display", "Shadows", APPLY_NOTHING},
    {23, 30, "Display", "DisplayHUD", APPLY_CITY_HUDS},
    {24, 34, "Display", "ShowGoodieHutHUDs", APPLY_GOODIE_HUT_HUDS},
    {25, 36, "Display", "ShowMonsterLairHUDs", APPLY_GOODIE_HUT_HUDS},
    {26, 35, "Display", "ShowNPCHUDs", APPLY_GOODIE_HUT_HUDS},
    {27, 33, "Display", "ShowQuestHUDs", APPLY_QUEST_HUDS},
    {28, 37, "Display", "ShowResourceHUDs", APPLY_RESOURCE_HUDS},
    {39, 0, "Setup", "SkipIntro", APPLY_NOTHING},
    {40, 19, "GameOptions", "ZoomCityBuildMode", APPLY_NOTHING},
    {41, 20, "GameOptions", "ManualImprovementPlacement", APPLY_NOTHING},
    {43, 10, "GameOptions", "FollowSelectedUnit", APPLY_NOTHING},
    {46, 3, "Display", "SnapBack", APPLY_NOTHING},
    {47, 6, "Display", "SmartPlayerColors", APPLY_NOTHING},
    {48, 40, "GameOptions", "HighlightCursor", APPLY_NOTHING},
    {49, 18, "GameOptions", "ZoomToCursor", APPLY_NOTHING},
    {55, 16, "Display", "ClothMapOnly", APPLY_NOTHING},
    {56, 32, "Display", "ShowPointOfInterestHUDsInCloth", APPLY_ZOOM_LEVELS},
    {57, 31, "Display", "ShowTileYields", APPLY_TILE_YIELDS},
    {67, 17, "Display", "FastMapTransition", APPLY_NOTHING},
};

// The ids that set a numbered integer option from their preference.
struct SApplyNumber
{
    // Found by the same search as the switches' ids, so this member has to keep the name "id" for
    // FindApplyEntry to compile.
    int32_t id;
    int32_t option;
    const char* section;
    const char* key;
};
// These are set on each apply without a look at the present value, and nothing follows the change,
// so no EApplyAfter column is needed.
constexpr SApplyNumber APPLY_NUMBERS[] = {
    {8, 9, "GameOptions", "AutoSaveTurns"},
    {9, 39, "GameOptions", "BattleAnimSpeed"},
    {54, 25, "GameOptions", "BattleThreshold"},
    {59, 21, "Display", "ClothMapFogBrightness"},
};

// The ids whose numbered integer option is their spinner's index.
constexpr SApplyNumber APPLY_SPINNER_NUMBERS[] = {
    {65, 14, "Display", "EnvPropsTitle"},
    {66, 15, "Display", "UnitScale"},
};

// The HDR sliders: the stored value in hundredths.
struct SApplyHdr
{
    // Ids 68 to 75; the ninth slider, 76, has a scale and an offset of its own and is a separate
    // case in ApplyOption.
    int32_t id;
    const char* key;
    // Pointer to the member this slider fills. It lets one branch in ApplyOption serve all eight
    // sliders, so a further slider in hundredths needs only a row in the table.
    float SPostEffectSettings::*field;
};
constexpr SApplyHdr APPLY_HDR_VALUES[] = {
    {68, "HDRMinTone", &SPostEffectSettings::minTone},
    {69, "HDRMaxTone", &SPostEffectSettings::maxTone},
    {70, "HDRStride", &SPostEffectSettings::stride},
    {71, "HDRBloomIntensity", &SPostEffectSettings::bloomIntensity},
    {72, "HDRSceneSaturation", &SPostEffectSettings::sceneSaturation},
    {73, "HDRBloomSaturation", &SPostEffectSettings::bloomSaturation},
    {74, "HDRExposure", &SPostEffectSettings::exposure},
    {75, "HDRGaussian", &SPostEffectSettings::gaussian},
};
// Kept out of the table above because a plain division by 100 does not fit its stored form.
constexpr int32_t APPLY_ID_HDR_BIAS = 76;
// The bias is stored in thousandths above 0.1.
constexpr float APPLY_HDR_BIAS_SCALE = 0.001f;
// Added after scaling, so a stored 0 gives 0.1 and a stored 400 gives 400 * 0.001 + 0.1 = 0.5.
constexpr float APPLY_HDR_BIAS_BASE = 0.1f;
constexpr float APPLY_HUNDREDTH = 0.01f;
// Highest spinner index that ApplyMultisample turns into a sample count; a higher one is stored as
// 0 samples.
constexpr uint32_t APPLY_MAX_SAMPLE_ENTRY = 4;

// The sound system's volumes by id.
constexpr const char* APPLY_SOUND = "Sound";
constexpr const char* APPLY_CLICK_SOUND = "TEMP_BTN_BIG1";

// Works for any of the tables here, since the array's length is deduced and only the entry's id is
// read. The result points into the constant table, so it stays valid for the whole run; null means
// that the id belongs elsewhere, which ApplyOption uses to try the next table.
template <typename TEntry, size_t N>
const TEntry* FindApplyEntry(const TEntry (&table)[N], int32_t id)
{
    const auto found = std::find_if(std::begin(table), std::end(table), [id](const TEntry& e) { return e.id == id; });
    return found != std::end(table) ? found : nullptr;
}

// Each volume case goes through this one conversion, so the sliders share a single scale from
// preference to sound system.
float ReadApplyVolume(const char* key)
{
    return CSoundSystem::VolumeFromPreference(ReadOptionPreference(APPLY_SOUND, key));
}

// Off when the stored switch is 0.
int32_t ReadApplyOff(const char* section, const char* key)
{
    // Any value other than 0 counts as on: a stored 1 or 5 gives 0, a stored 0 gives 1. This is
    // the sense that setters such as SetMusicDisabled and SetOutlinesDisabled take.
    return ReadOptionPreference(section, key) == 0 ? 1 : 0;
}

// Accepts the unchecked result of FindEntryById. A missing row and a row of another kind both give
// null, so callers need only one test.
CSpinner* GetApplySpinner(COptionsEntryWnd* row)
{
    // A dynamic_cast of a null pointer is null again, which covers the missing row without a test
    // of its own.
    auto* spinnerRow = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(row);
    return spinnerRow != nullptr ? spinnerRow->GetSpinner() : nullptr;
}

// "width X height" of the screen's own size texts.
bool ParseApplySize(const char* text, int32_t& width, int32_t& height)
{
    // Both numbers must be read: "1920 X 1080" gives 1920 and 1080, while a lower-case x or a
    // plain word fails. After a failure width may already be overwritten, so callers use the two
    // values only when this returns true.
    return text != nullptr && std::sscanf(text, "%d X %d", &width, &height) == 2;
}

// Called only after the numbered option has really flipped. The value is the preference as stored,
// not reduced to 0 or 1, and only the city banners and tile yields use it.
void ApplyAfterSwitch(EApplyAfter after, int32_t value)
{
    switch (after) {
    case APPLY_CITY_HUDS:
        SetCityHudsVisible(value);
        break;
    case APPLY_GOODIE_HUT_HUDS:
        // Ids 24, 25 and 26 all end here, so one signal covers huts, lairs and NPC camps whichever
        // of their options changed.
        CGoodieHut::SetDisplayOptionChanged(1);
        break;
    case APPLY_QUEST_HUDS:
        CQuestLocation::SetDisplayOptionChanged(1);
        break;
    case APPLY_RESOURCE_HUDS:
        CResourceHoard::SetDisplayOptionChanged(1);
        break;
    case APPLY_ZOOM_LEVELS:
        ApplyMainMapZoomLevels();
        break;
    case APPLY_TILE_YIELDS:
        SetShowTileYieldIcons(value);
        break;
    case APPLY_NOTHING:
        break;
    }
}
} // namespace

// Brings one on/off option into line with its preference and tells whether it flipped, which
// decides if any follow-up runs. Without an option table it returns false. Both sides are reduced
// to 0 or 1 first, so a stored 5 and an option at 1 count as equal.
bool COptionsWnd::SynchroniseOption(int32_t number, const char* section, const char* key)
{
    const int32_t value = ReadOptionPreference(section, key) != 0 ? 1 : 0;
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr) {
        return false;
    }
    const int32_t before = options->GetBoolOption(number) != 0 ? 1 : 0;
    if (before == value) {
        return false;
    }
    // The option is changed by toggling, not by setting, so the equality test above is essential:
    // toggling an option that already matches would turn it to the wrong state.
    options->ToggleBoolOption(number, false);
    // Read back instead of assumed, so a toggle that did not take effect is reported as no change.
    return (options->GetBoolOption(number) != 0 ? 1 : 0) != before;
}

// Tries the tables in turn, each match returning, and leaves the remaining ids to the long switch.
// Most branches read the preference back, so it has to be stored before the call; some read the
// row's control instead and do nothing without it. In the cases that look at it, fromPlayer only
// decides whether a restart is asked for.
void COptionsWnd::ApplyOption(int32_t id, int32_t fromPlayer)
{
    if (id < 0 || id > LAST_OPTION_ID) {
        return;
    }
    if (const SApplySwitch* entry = FindApplyEntry(APPLY_SWITCHES, id)) {
        // The follow-up gets a fresh read of the preference, because SynchroniseOption returns
        // only whether the option flipped.
        if (SynchroniseOption(entry->option, entry->section, entry->key)) {
            ApplyAfterSwitch(entry->after, ReadOptionPreference(entry->section, entry->key));
        }
        // Outside the test above, so these marks are set even when the option already matched its
        // preference.
        switch (id) {
        case 20:
            m_ShadowsChanged = true;
            break;
        case 47:
            m_PlayerColorsChanged = true;
            break;
        case 55:
            // The cloth map only: the zoom thresholds follow, as for the
            // tactical zoom.
            ApplyOption(58, fromPlayer);
            break;
        default:
            break;
        }
        return;
    }
    // May be null; the two integer branches below test it and then return without effect.
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (const SApplyNumber* entry = FindApplyEntry(APPLY_NUMBERS, id)) {
        if (options != nullptr) {
            options->SetIntOption(entry->option, ReadOptionPreference(entry->section, entry->key), false);
        }
        return;
    }
    if (const SApplyNumber* entry = FindApplyEntry(APPLY_SPINNER_NUMBERS, id)) {
        // Taken from the spinner on the screen, not from the preference, so without that row the
        // option keeps its value.
        CSpinner* spinner = GetApplySpinner(FindEntryById(id));
        if (options != nullptr && spinner != nullptr) {
            options->SetIntOption(entry->option, int32_t(spinner->GetSelectedIndex()), false);
        }
        return;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    if (const SApplyHdr* entry = FindApplyEntry(APPLY_HDR_VALUES, id)) {
        if (shell != nullptr) {
            // The settings are copied, one field is changed and the whole is handed back, so the
            // other sliders' values survive. A stored 150 becomes 1.5.
            SPostEffectSettings settings = shell->GetPostEffectSettings();
            settings.*(entry->field) = float(ReadOptionPreference("Video", entry->key)) * APPLY_HUNDREDTH;
            shell->SetPostEffectSettings(settings);
        }
        m_LightingChanged = true;
        return;
    }
    CSoundSystem* sound = GetSoundSystem();
    switch (id) {
    case 0:
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->SetAutoLogin(ReadOptionPreference("GameOptions", "AutoLogin"), 1);
        }
        break;
    case 2:
        SetQuickMove(ReadOptionPreference("GameOptions", "QuickMove") != 0);
        break;
    case 3:
        if (shell != nullptr) {
            shell->SetEdgeScrollEnabled(ReadOptionPreference("Display", "EnableEdgeScroll"));
            // The window placed again for the clip, the device kept.
            shell->StartDisplay(0);
        }
        break;
    case 11:
        // A negative delay is raised to 0 before the cast; otherwise -1 would turn into
        // 4294967295.
        SetToolTipsDelay(uint32_t(std::max(0, ReadOptionPreference("GameOptions", "ToolTipsDelay"))));
        break;
    case 17:
        if (COrvaneShell* orvane = GetOrvaneShell()) {
            orvane->SetParticleEffectsOff(ReadApplyOff("Video", "ParticleEffects"));
        }
        break;
    case 18:
        SetOutlinesDisabled(ReadApplyOff("Video", "Outlines"));
        break;
    case 19:
        // The pedestrians are placed when a map's graphics are made.
        m_NeedsRestart = true;
        break;
    case 21:
        ApplyResolution(fromPlayer);
        break;
    case 22:
        ApplyMultisample(fromPlayer);
        break;
    case 29:
        // The movie volume sets the ambient sounds' volume: kept as the
        // game has always had it.
        if (sound != nullptr) {
            sound->SetAmbientVolume(ReadApplyVolume("MovieVolume"));
        }
        break;
    case 30:
        // The music volume also sets the effects' volume, as it always has.
        if (sound != nullptr) {
            sound->SetMusicVolume(ReadApplyVolume("MusicVolume"));
            sound->SetSoundEffectsVolume(ReadApplyVolume("MusicVolume"));
        }
        break;
    case 31:
        if (sound != nullptr) {
            sound->SetEventMusicVolume(ReadApplyVolume("EventMusicVolume"));
        }
        break;
    case 32:
        if (sound != nullptr) {
            sound->SetAmbientVolume(ReadApplyVolume("AmbienceVolume"));
        }
        break;
    case 33:
        if (sound != nullptr) {
            // Id 30 writes this same volume, so whichever of the two is applied later decides what
            // is heard.
            sound->SetSoundEffectsVolume(ReadApplyVolume("SFXVolume"));
            // A click at the new volume, unless one still sounds.
            if (sound->IsSoundEffectPlaying() == 0) {
                sound->Play(APPLY_CLICK_SOUND, 1, 0);
            }
        }
        break;
    case 34:
        if (sound != nullptr) {
            sound->SetSoundEffectsDisabled(ReadApplyOff(APPLY_SOUND, "Sfx"));
        }
        break;
    case 35:
        // The music switch also silences the effects, as it always has.
        if (sound != nullptr) {
            const int32_t off = ReadApplyOff(APPLY_SOUND, "Music");
            sound->SetMusicDisabled(off);
            sound->SetMusicMuted(off);
            sound->SetLayeredMusicDisabled(ReadApplyOff(APPLY_SOUND, "Music"));
            // Only switching off acts on the effects; switching the music on again starts none of
            // them.
            if (off != 0) {
                sound->StopSoundEffects();
            }
        }
        break;
    case 36:
        if (sound != nullptr) {
            const int32_t off = ReadApplyOff(APPLY_SOUND, "EventMusic");
            sound->SetEventMusicDisabled(off);
            sound->SetEventMusicMuted(off);
        }
        break;
    case 37:
        if (sound != nullptr) {
            const int32_t off = ReadApplyOff(APPLY_SOUND, "AmbientSound");
            sound->SetAmbientDisabled(off);
            sound->SetAmbientMuted(off);
        }
        break;
    case 38:
        // Besides the null tests, the index must lie below the number of values, so an empty
        // spinner leaves the speaker set-up alone.
        if (CSpinner* spinner = GetApplySpinner(FindEntryById(id)); spinner != nullptr && sound != nullptr &&
                                                                    spinner->GetSelectedIndex() <
                                                                        spinner->GetValueCount()) {
            sound->SetSpeakerConfig(GetSpeakerConfigByIndex(int32_t(spinner->GetSelectedIndex())));
        }
        // The driver takes its speakers only when it opens.
        m_NeedsRestart = m_NeedsRestart || fromPlayer != 0;
        break;
    case 42:
        // The mods' data and tables are read at start.
        m_NeedsRestart = m_NeedsRestart || fromPlayer != 0;
        break;
    case 44:
        if (shell != nullptr) {
            // 0 asks for the drawn cursor, as at start.
            shell->EnableHardwareCursor(ReadApplyOff("Video", "HardwareMouseCursor"));
        }
        break;
    case 45:
        SetZoomLimitOff(ReadApplyOff("Display", "ZoomLimit"));
        break;
    case 50:
        SetScaleOnZoom(ReadOptionPreference("Display", "ScaleOnZoom") != 0);
        break;
    case 51:
        if (shell != nullptr) {
            shell->SetScreenshotFormat(ReadOptionPreference("GameOptions", "ScreenShotFormat"));
        }
        break;
    case 52:
        SetEdgeScrollSpeed(float(ReadOptionPreference("Display", "EdgeScrollSpeed")));
        break;
    case 53:
        SetEdgeScrollDelay(ReadOptionPreference("Display", "EdgeScrollDelay"));
        break;
    case 58:
        // Id 55 arrives here too, through its nested ApplyOption call; 58 stands in none of the
        // tables, so that call goes no deeper.
        ApplyMainMapZoomLevels();
        m_MapViewChanged = true;
        break;
    case 60:
        if (shell != nullptr) {
            SPostEffectSettings settings = shell->GetPostEffectSettings();
            settings.hdrLighting = ReadOptionPreference("Video", "HDRLighting");
            shell->SetPostEffectSettings(settings);
        }
        m_LightingChanged = true;
        break;
    case 61:
        ApplyTextureAtlasSize(fromPlayer);
        break;
    case 62:
        if (COptionsEntryWnd* row = FindEntryById(id)) {
            // Read from the row itself, not from the preference. The same level goes to red, green
            // and blue, so the tint changes brightness but not hue: a row value of 50 gives 0.5
            // for each.
            const float level = float(row->GetValue()) * APPLY_HUNDREDTH;
            SetWorldTintColor(SDefColor{level, level, level, 0.0f});
            m_TintChanged = true;
        }
        break;
    case 63:
        ApplyMapViewBrightness();
        break;
    case 64:
        ApplyMapViewContrast();
        break;
    case APPLY_ID_HDR_BIAS:
        if (shell != nullptr) {
            SPostEffectSettings settings = shell->GetPostEffectSettings();
            const float stored = float(ReadOptionPreference("Video", "HDRBrightnessBias"));
            settings.brightnessBias = stored * APPLY_HDR_BIAS_SCALE + APPLY_HDR_BIAS_BASE;
            shell->SetPostEffectSettings(settings);
        }
        m_LightingChanged = true;
        break;
    case 77:
        // The workshop's Map editor loads the campaigns by the switch.
        if (COrvaneShell* orvane = GetOrvaneShell(); orvane != nullptr && g_pMapEditorWnd != nullptr) {
            orvane->SetMapEditorCampaign(ReadOptionPreference("GameOptions", "MapEditorCampaign"));
        }
        break;
    case 78:
        ApplyEditorZoom();
        break;
    default:
        break;
    }
}

// Works from the text the spinner shows, and stores one of three outcomes. The desktop entry sets
// only its flag and leaves the stored width and height, a size entry stores both numbers and
// clears the flag, and the custom entry changes no preference.
void COptionsWnd::ApplyResolution(int32_t fromPlayer)
{
    CSpinner* spinner = GetApplySpinner(FindEntryById(21));
    CPrefs* prefs = GetPrefs();
    const char* chosen = spinner != nullptr ? spinner->GetSelectedText() : nullptr;
    if (chosen != nullptr && prefs != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        if (std::string(chosen) == GetString("DesktopResolution", 0, 0)) {
            prefs->SetInt("Video", "UseDesktopResolution", 1);
        } else if (std::string(chosen) != GetString("CustomResolution", 0, 0) &&
                   ParseApplySize(chosen, width, height)) {
            // Reached only when both numbers were parsed, so a text that is not a size cannot
            // overwrite the stored one with zeros.
            prefs->SetInt("Video", "DisplayWidth", width);
            prefs->SetInt("Video", "DisplayHeight", height);
            prefs->SetInt("Video", "UseDesktopResolution", 0);
        }
    }
    // The device takes its mode when it is made.
    m_NeedsRestart = m_NeedsRestart || fromPlayer != 0;
}

void COptionsWnd::ApplyMultisample(int32_t fromPlayer)
{
    m_NeedsRestart = m_NeedsRestart || fromPlayer != 0;
    CSpinner* spinner = GetApplySpinner(FindEntryById(22));
    const uint32_t index = spinner != nullptr ? spinner->GetSelectedIndex() : 0;
    // Entry i past the off entry holds 2 to the power i samples; 16 (entry
    // 4) is the most a device reports.
    const int32_t samples = index == 0 || index > APPLY_MAX_SAMPLE_ENTRY ? 0 : int32_t(1u << index);
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt("Video", "Multisample", samples);
    }
}

void COptionsWnd::ApplyTextureAtlasSize(int32_t fromPlayer)
{
    CSpinner* spinner = GetApplySpinner(FindEntryById(61));
    CPrefs* prefs = GetPrefs();
    int32_t width = 0;
    int32_t height = 0;
    if (spinner != nullptr && prefs != nullptr && ParseApplySize(spinner->GetSelectedText(), width, height)) {
        // Compared before the two writes below; after them the preferences would equal the new
        // size and no change would be seen. Going from 2048 X 2048 to 4096 X 2048 counts, since
        // one differing side is enough.
        const bool changed = width != ReadOptionPreference("Video", "MaxTextureAtlasWidth") ||
                             height != ReadOptionPreference("Video", "MaxTextureAtlasHeight");
        prefs->SetInt("Video", "MaxTextureAtlasWidth", width);
        prefs->SetInt("Video", "MaxTextureAtlasHeight", height);
        // The atlas is rebuilt at the next start only when its size changed.
        if (changed) {
            // Only raised here, not lowered, so choosing the same size again leaves an earlier
            // request standing.
            prefs->SetInt("Video", "RegenerateTextureAtlas", 1);
        }
    }
    m_NeedsRestart = m_NeedsRestart || fromPlayer != 0;
}
