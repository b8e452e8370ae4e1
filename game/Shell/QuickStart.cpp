/*
 * Sets up a whole game from the preferences without asking the player, with a fallback for each
 * choice that is absent or no longer fits. QuickStartProcess resets the shell's game context, then
 * fills its map settings and its game settings, and at the end starts the world creation that uses
 * them. The sovereign is chosen before the opponents, because its name is what keeps it from being
 * added a second time as a computer player. AddOpponentsFromPreferences runs the opponent step
 * alone on settings that a caller already has.
 */
#include "game/Shell/QuickStart.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/MapFileFinderSource.h"
#include "game/Shell/PlayerSettings.h"

#include <algorithm>
#include <string>

namespace
{
// Without a preferences object the default is answered, so callers need no check of their own. The
// default must not be null, as a string is built from it.
std::string ReadPrefsText(const char* section, const std::string& key, const char* defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString(section, key, defaultValue) : std::string(defaultValue);
}

int32_t ReadPrefsInt(const char* section, const std::string& key, int32_t defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetInt(section, key, defaultValue) : defaultValue;
}

// The faction a sovereign type leads, when it exists (one reference).
CFactionConfig* FindLedFaction(const CUnitType& type)
{
    // A type without a faction name is answered with null before any search, so callers treat
    // "leads nobody" and "faction unknown" alike.
    return type.GetFactionToLead().empty() ? nullptr : FindFactionByName(type.GetFactionToLead().c_str());
}

// A sovereign the quick start may pick: the exclusion mark is the set-up
// lists' hiding mark.
bool IsPickableSovereign(const CUnitType& type)
{
    return type.IsSovereign() != 0 && type.GetHideInSetupLists() == 0;
}

// The map the world set-up chose last, when the map files still have it.
std::string FindLastLoadedMap()
{
    const std::string last = ReadPrefsText("WorldSetup", "LastLoadedMap", "");
    if (last.empty()) {
        return last;
    }
    // The names are compared without regard to case, and the list's own spelling is returned
    // rather than the one in the preferences.
    for (const std::string& name : CMapFileFinderSource::ListMapNames()) {
        if (platform::EqualsNoCase(name, last)) {
            return name;
        }
    }
    return std::string();
}

// Tries three sources in turn, each only while the name is still empty: the last map, a random map
// of the first type, any random map.
void ChooseMap(CMapSettings& mapSettings)
{
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(0));
    SmartPtr<CMapTypeStyleData> style;
    // Without a map type the settings keep the type and style they had, and the search by type
    // below is passed over too.
    if (type) {
        style.Attach(type->GetStyleByIndex(0));
        mapSettings.SetMapTypeAndStyle(type.Get(), style.Get());
    }
    std::string map = FindLastLoadedMap();
    if (map.empty() && type && type->GetInternalName()[0] != '\0') {
        map = GetRandomMapName(type->GetInternalName(), type->GetDisplayName().c_str());
    }
    if (map.empty()) {
        map = GetAnyRandomMapName();
    }
    mapSettings.SetMapFile(map.c_str(), 0);
}

// The local player's sovereign; its internal name, empty when none fits.
std::string ChooseSovereign(CGameSettings& settings)
{
    const std::string last = ReadPrefsText("RaceSetup", "LastSovereign", "");
    SmartPtr<CUnitType> chosen;
    SmartPtr<CFactionConfig> faction;
    if (!last.empty()) {
        // The remembered name is judged by its faction alone; the hiding mark counts just in the
        // search through the list below.
        chosen.Attach(FindUnitTypeByName(last.c_str()));
        if (chosen) {
            faction.Attach(FindLedFaction(*chosen));
            if (!faction) {
                EchoDebugMessage("WARNING: Quick-start sovereign prefs choice %s does not have a valid faction to "
                                 "lead, choosing another sovereign",
                                 last.c_str());
                // Letting go of the type is what makes the loop below run, since it searches only
                // while nothing is chosen.
                chosen.Reset();
            }
        }
    }
    // The first pickable type whose faction exists ends the search, so chosen and faction come
    // from the same pass and belong together.
    for (int32_t index = 0; !chosen && index < GetUnitTypeCount(); ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (type && IsPickableSovereign(*type)) {
            faction.Attach(FindLedFaction(*type));
            if (faction) {
                chosen = type;
            }
        }
    }
    if (!chosen) {
        // Nothing has been written to the settings up to here, so they stay as they were when no
        // sovereign fits.
        return std::string();
    }
    settings.SetLocalPlayerSettingsName(chosen->GetInternalName());
    settings.SetLocalPlayerFaction(faction.Get());
    SmartPtr<CPlayerSettings> local;
    local.Attach(settings.GetLocalPlayerSettings());
    if (local) {
        // The world makes the human player's sovereign of this type.
        local->SetSovereign(chosen->GetInternalName());
    }
    return chosen->GetInternalName();
}

void AddListedOpponents(CGameSettings& settings, const std::string& sovereign)
{
    int32_t count = ReadPrefsInt("RaceSetup", "NumOpponents", QUICK_START_DEFAULT_OPPONENTS);
    // An odd count is reported and bounded, not refused: 100 reads 64 keys, and -3 reads none,
    // which leaves the opponents to the sovereign list.
    if (count < 0 || count > QUICK_START_OPPONENT_LIMIT) {
        EchoDebugMessage("WARNING: QuickStartProcess: [RaceSetup] NumOpponents %d is out of 0..%d, %d read",
                         int(count), int(QUICK_START_OPPONENT_LIMIT), int(std::clamp(count, 0, QUICK_START_OPPONENT_LIMIT)));
        count = std::clamp(count, 0, QUICK_START_OPPONENT_LIMIT);
    }
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = ReadPrefsText("RaceSetup", "LastOpponent" + std::to_string(i), "");
        // An empty key is skipped and does not end the list: with "LastOpponent0" empty,
        // "LastOpponent1" is still read. The count is therefore one of keys, not of players added.
        if (name.empty() || platform::EqualsNoCase(name, sovereign)) {
            continue;
        }
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name.c_str()));
        if (!type) {
            continue;
        }
        // The difficulty and team keys are built from the type's internal name, so the spelling
        // found under "LastOpponent" does not matter for them.
        const std::string internal = type->GetInternalName();
        const std::string difficulty = ReadPrefsText("RaceSetup", internal + "_AIDifficulty", "AIDiffLvl_Easy");
        const int32_t team = ReadPrefsInt("RaceSetup", internal + "_TeamNum", 0);
        settings.AddComputerPlayer(type->GetFactionToLead().c_str(), internal.c_str(), difficulty.c_str(), team);
    }
}

// The limit is checked against the players in the settings, not against the types visited, so
// skipped types do not use up a place.
void AddSovereignListOpponents(CGameSettings& settings, const std::string& sovereign)
{
    const std::string difficulty = ReadPrefsText("WorldSetup", "Difficulty", "AIDiffLvl_Easy");
    for (int32_t index = 0;
         index < GetUnitTypeCount() && settings.GetComputerPlayerCount() < QUICK_START_MAX_LISTED_OPPONENTS; ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (type && IsPickableSovereign(*type) && sovereign != type->GetInternalName()) {
            settings.AddComputerPlayer(type->GetFactionToLead().c_str(), type->GetInternalName(), difficulty.c_str(),
                                       0);
        }
    }
}
void AddOpponents(CGameSettings& settings, const std::string& sovereign)
{
    // Clearing first makes a repeated call replace the opponents, and lets the zero below mean
    // that the preferences named nobody usable.
    settings.ClearComputerPlayers();
    AddListedOpponents(settings, sovereign);
    if (settings.GetComputerPlayerCount() == 0) {
        AddSovereignListOpponents(settings, sovereign);
    }
}
} // namespace

int32_t AddOpponentsFromPreferences(CGameSettings& settings)
{
    // A sovereign already in the settings goes before the remembered one, which may belong to an
    // earlier game.
    std::string sovereign = settings.GetLocalPlayerSovereignName();
    if (sovereign.empty()) {
        sovereign = ReadPrefsText("RaceSetup", "LastSovereign", "");
    }
    AddOpponents(settings, sovereign);
    return settings.GetComputerPlayerCount();
}

int QuickStartProcess()
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_STANDARD);
    // The reset comes before any choice is written, so that it cannot wipe one.
    context.Reset(0, 0);
    // Held: the settings live through the start even if the context lets go.
    SmartPtr<CMapSettings> mapSettings(context.GetMapSettings());
    SmartPtr<CGameSettings> gameSettings(context.GetGameSettings());
    if (!mapSettings || !gameSettings) {
        EchoDebugMessage("ERROR: QuickStartProcess - Error getting Map Settings");
        return 0;
    }
    ChooseMap(*mapSettings);
    std::string worldName;
    // Without a name generator the world name stays empty and is set that way; the start goes on.
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", worldName);
    }
    mapSettings->SetWorldName(worldName);
    mapSettings->SetSeedFromTime();

    const std::string sovereign = ChooseSovereign(*gameSettings);
    AddOpponents(*gameSettings, sovereign);
    gameSettings->LogSettings();

    IGameStartScreens& screens = GetGameStartScreens();
    // By now the settings are complete; the loading popup is queued ahead of the process it
    // accompanies.
    screens.QueuePopup(POPUP_GAME_START);
    screens.StartCreateWorldProcess();
    return 1;
}
