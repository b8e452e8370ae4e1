// The world set-up screen's choices into the new game's map settings and
// into the preferences.
#include "game/Screens/FrontEnd/WorldSetupWnd.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeBlock.h"
#include "engine/GUI/Spinner.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/RandomPlacementReqDef.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Screens/FrontEnd/WorldSetupTables.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <charconv>
#include <string>

namespace
{
// The entry after the last pacing and wildland level: "Random".
constexpr int32_t WORLD_SETTINGS_RANDOM_PACING = int32_t(WORLD_SETUP_PACING_LEVELS);
// Must equal the index at which FillSpinners appends Random to this spinner; if the number of
// levels and the entries drift apart, a real level would be taken for Random or the reverse.
constexpr int32_t WORLD_SETTINGS_RANDOM_WILDLANDS = int32_t(WORLD_SETUP_WILDLAND_LEVELS);
// An online game of one player so far is set up for two.
constexpr int32_t WORLD_SETTINGS_MIN_ONLINE_PLAYERS = 2;

// A map the online game may be played on.
bool IsUsableOnlineMap(const CMultiplayerMapData& map)
{
    // Used to decide whether a map file already set may stay for an online game.
    return !map.IsTactical() && !map.IsCampaign() && map.IsMultiplayer();
}

// n entries before "Random": the selected one, or a draw for "Random" and
// for a missing spinner; 0 when there is nothing to choose from.
int32_t ChooseIndexOrDraw(const CSpinner* spinner, int32_t count)
{
    // A missing spinner is given the index of Random, so both cases share the draw below. With a
    // count of 4, index 2 is returned as it is, while index 4 draws a value from 0 to 3.
    const int32_t index = spinner != nullptr ? int32_t(spinner->GetSelectedIndex()) : count;
    if (index == count && count > 0) {
        // The generator advances on a draw alone; a fixed choice leaves it untouched. The count is
        // known to be above 0 here, which keeps the remainder from dividing by zero.
        return platform::CrtRand() % count;
    }
    // Reached with a real choice or with a count of 0. A missing spinner would otherwise return
    // the count itself, which is no valid index.
    return spinner != nullptr ? index : 0;
}
} // namespace

int32_t CWorldSetupWnd::ReadSeed() const
{
    // The start time is the default, and it stays the seed when the field is missing, empty or
    // unreadable.
    int32_t seed = int32_t(GetWorldStartTime());
    const char* text = GetEntryFieldText(CONTROL_SEED);
    if (text != nullptr && text[0] != '\0') {
        // Written as an unsigned start time; a number the player typed may
        // be signed or longer: its low 32 bits.
        int64_t value = 0;
        const char* end = text;
        while (*end != '\0') {
            ++end;
        }
        // Text that does not begin with a number, or a number too large for 64 bits, reports an
        // error and ends in the warning below.
        const auto parsed = std::from_chars(text, end, value);
        if (parsed.ec == std::errc()) {
            // Going through the unsigned types keeps the low 32 bits: 4294967297 becomes 1, and -1
            // stays -1.
            seed = int32_t(uint32_t(uint64_t(value) & 0xFFFFFFFFu));
        } else {
            EchoDebugMessage("WARNING: CWorldSetupWnd: seed '%s' is no number; the game start time is used",
                             text);
        }
    }
    return seed;
}

int32_t CWorldSetupWnd::PickPlacementFrequency(uint32_t controlIndex, int32_t kind) const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // This is the same count FillSpinners used for its entries, so an index equal to it means
    // Random. Without the definitions it is 0, and no draw takes place.
    const size_t count = defs != nullptr ? defs->GetRandomPlacementDefCount(kind) : 0;
    return ChooseIndexOrDraw(GetSpinner(controlIndex), int32_t(count));
}

void CWorldSetupWnd::FillMultiplayerMapFile(CMapSettings& settings, std::string& mapFile,
                                            int32_t& mapFileFlag, bool& publish) const
{
    MapManager* maps = GetMapManager();
    if (maps == nullptr) {
        return;
    }
    const CMultiplayerClient* client = GetMultiplayerClient();
    // The minimum follows the client's player limit: no client or a limit of 1 gives 2, a limit of
    // 4 gives 4, and a limit of 0 or less gives 0.
    int32_t players = client != nullptr ? client->GetMaxPlayers() : WORLD_SETTINGS_MIN_ONLINE_PLAYERS;
    if (players == 1) {
        players = WORLD_SETTINGS_MIN_ONLINE_PLAYERS;
    }
    const uint32_t minimum = players > 0 ? uint32_t(players) : 0;
    // A file chosen earlier is kept if the map manager knows it and it suits an online game;
    // returning here leaves the flag and publish as the caller set them.
    if (!mapFile.empty()) {
        SmartPtr<CMultiplayerMapData> known;
        known.Attach(maps->FindMap(mapFile.c_str()));
        if (known && IsUsableOnlineMap(*known)) {
            return;
        }
    }
    SmartPtr<CMultiplayerMapData> picked;
    const char* typeName = settings.GetMapTypeInternalName();
    const char* styleName = settings.GetMapTypeStyleName();
    // Without a file the choice is matched to the type and style the settings were just prepared
    // with, so the preparation must come before this call. A file that was turned down is replaced
    // by player count alone.
    if (mapFile.empty() && typeName != nullptr && styleName != nullptr) {
        picked.Attach(maps->GetMatchingMap(typeName, styleName, false, minimum));
    } else {
        picked.Attach(maps->GetMapWithPlayers(minimum));
    }
    // The three outputs change together or not at all: with no map found the caller's file and
    // flag stand and nothing is published.
    if (picked) {
        mapFile = picked->GetInternalName();
        mapFileFlag = 1;
        publish = true;
    }
}

void CWorldSetupWnd::FillTacticalSettings(int32_t seed)
{
    // The pending settings are a separate object from the world's settings, so a failure here
    // leaves the world already filled in.
    SmartPtr<CMapSettings> tactical(GetShellGameContext().GetPendingMapSettings());
    if (!tactical) {
        EchoDebugMessage("ERROR: CWorldSetupWnd::FillMapSettings - Error getting Tactical Map Settings");
        return;
    }
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(TACTICAL_MAP_TYPE));
    if (!type) {
        EchoDebugMessage("ERROR: CWorldSetupWnd::FillMapSettings - Error getting Tactical Map Type");
        return;
    }
    SmartPtr<CMapTypeStyleData> style;
    style.Attach(type->GetStyleByName(TACTICAL_MAP_STYLE));
    // Must come before the setters below, because the preparation resets quantities and would undo
    // them.
    tactical->PrepareForGeneration(type.Get(), style.Get(), seed);
    tactical->SetWorldName(GetName());
    tactical->SetForestQuantity(0);
    tactical->SetMountainQuantity(0);
    tactical->SetGoodieHutFrequency(0);
    tactical->SetDungeonFrequency(0);
    tactical->SetQuestFrequency(0);
    // The style's shard and spawn quantities stay at the 0 the preparation
    // reset them to: a battle field rolls none.
}

void CWorldSetupWnd::FillMapSettings()
{
    CTimeBlock timing("CWorldSetupWnd::FillMapSettings: ");
    const int32_t seed = ReadSeed();
    CGameContext& context = GetShellGameContext();
    // Held: the settings outlive anything the steps below call.
    SmartPtr<CMapSettings> settings(context.GetMapSettings());
    // Copied into a string of its own before the preparation, as is the flag further down;
    // SetMapFile writes both back afterwards.
    std::string mapFile = settings ? settings->GetMapFileName() : std::string();

    SmartPtr<CMapType> type;
    type.Attach(FindSelectedMapType());
    SmartPtr<CMapTypeStyleData> style;
    if (type) {
        const CSpinner* styles = GetSpinner(CONTROL_MAP_STYLE);
        const char* styleName = styles != nullptr ? styles->GetSelectedValueName() : nullptr;
        // An empty or unknown style name falls through to the type's first style, so a type with
        // at least one style can still be used.
        if (styleName != nullptr && styleName[0] != '\0') {
            style.Attach(type->GetStyleByName(styleName));
        }
        if (!style) {
            style.Attach(type->GetStyleByIndex(0));
        }
    }
    // The check stands before the first change, so on failure the world settings and the tactical
    // settings both stay as they were.
    if (!settings || !type || !style) {
        EchoDebugMessage("ERROR: CWorldSetupWnd::FillMapSettings - Error getting Map Settings");
        return;
    }
    int32_t mapFileFlag = settings->GetMapFileFlag();
    // Every draw below comes from the generator this seeds, in this order:
    // one seed and one set of choices make one world.
    settings->PrepareForGeneration(type.Get(), style.Get(), seed);

    const bool online = context.IsMultiplayer();
    bool publish = false;
    if (online) {
        FillMultiplayerMapFile(*settings, mapFile, mapFileFlag, publish);
    }
    settings->SetMapFile(mapFile.c_str(), mapFileFlag);
    // The client is told after SetMapFile has stored the new map, and just when the map was
    // replaced here.
    if (publish) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->UpdateMapProperties();
        }
    }
    settings->SetWorldName(GetString("WorldName", 0, 0));
    settings->SetSinglePlayer(online ? 0 : 1);

    const CSpinner* pacingSpinner = GetSpinner(CONTROL_PACING);
    int32_t pacing = pacingSpinner != nullptr ? int32_t(pacingSpinner->GetSelectedIndex())
                                              : ReadWorldSetupInt("GamePacing", online ? 2 : 1);
    if (pacing == WORLD_SETTINGS_RANDOM_PACING) {
        pacing = platform::CrtRand() % WORLD_SETTINGS_RANDOM_PACING;
    }
    settings->SetGamePacing(pacing);

    const CSpinner* wildSpinner = GetSpinner(CONTROL_WILDLANDS);
    int32_t wildlands = wildSpinner != nullptr ? int32_t(wildSpinner->GetSelectedIndex())
                                               : ReadWorldSetupInt("WildlandFrequency", 2);
    // Drawn after the pacing. If both are Random, the pacing takes the first number and the
    // wildlands the second; swapping the blocks would give another world for the same seed.
    if (wildlands == WORLD_SETTINGS_RANDOM_WILDLANDS) {
        wildlands = platform::CrtRand() % WORLD_SETTINGS_RANDOM_WILDLANDS;
    }
    settings->SetWildlandsFrequency(wildlands);

    // Champions, quests, difficulty, monsters, magic and resources may each take a number from the
    // generator, in this order. Moving a call, or adding a draw between them, changes the worlds
    // that existing seeds produce.
    settings->SetPlacementChoice(PLACEMENT_OBJECT_NPC_CAMP,
                                 PickPlacementFrequency(CONTROL_CHAMPIONS, PLACEMENT_OBJECT_NPC_CAMP));
    settings->SetPlacementChoice(PLACEMENT_OBJECT_QUEST_LOCATION,
                                 PickPlacementFrequency(CONTROL_QUESTS, PLACEMENT_OBJECT_QUEST_LOCATION));
    settings->SetWildCreatureDifficulty(
        ChooseIndexOrDraw(GetSpinner(CONTROL_DIFFICULTY), GetAIDifficultyLevelCount()));
    settings->SetPlacementChoice(PLACEMENT_OBJECT_MONSTER_LAIR,
                                 PickPlacementFrequency(CONTROL_MONSTERS, PLACEMENT_OBJECT_MONSTER_LAIR));
    settings->SetPlacementChoice(PLACEMENT_OBJECT_SHARD,
                                 PickPlacementFrequency(CONTROL_MAGIC, PLACEMENT_OBJECT_SHARD));
    settings->SetPlacementChoice(PLACEMENT_OBJECT_RESOURCE_HOARD,
                                 PickPlacementFrequency(CONTROL_RESOURCES, PLACEMENT_OBJECT_RESOURCE_HOARD));

    const COrvaneDefs* defs = GetGlobalDefs();
    const CSpinner* eventSpinner = GetSpinner(CONTROL_RANDOM_EVENTS);
    const char* selectedEvent = eventSpinner != nullptr ? eventSpinner->GetSelectedValueName() : nullptr;
    std::string eventName = selectedEvent != nullptr ? selectedEvent : "";
    // A draw needs a list that is not empty, or the remainder would divide by zero. Otherwise the
    // name is looked up as it stands.
    if (eventName == RANDOM_VALUE && defs != nullptr && !defs->GetRandomEventFrequencies().empty()) {
        const size_t count = defs->GetRandomEventFrequencies().size();
        // With three events a draw of 7 gives 7 % 3 = 1, the second name. The settings then hold
        // the drawn event, while the preferences go on holding Random.
        eventName = defs->GetRandomEventFrequencies()[size_t(platform::CrtRand()) % count].name;
    }
    // Without the constants the preparation's value stays: no event is
    // known.
    if (defs != nullptr) {
        settings->SetNamedEntryIndex(defs->GetRandomEventFrequency(eventName.c_str()));
    }

    settings->SetForestQuantity(ReadWorldSetupInt("ForestQuantity", 1));
    settings->SetMountainQuantity(ReadWorldSetupInt("MountQuantity", 1));
    // Read so that the preferences keep their keys; the new world has none
    // of these objects whatever they hold.
    ReadWorldSetupInt("GoodieHutFrequency", 2);
    ReadWorldSetupInt("DungeonFrequency", 2);
    ReadWorldSetupInt("QuestFrequency", 2);
    settings->SetGoodieHutFrequency(0);
    settings->SetDungeonFrequency(0);
    settings->SetQuestFrequency(0);
    settings->RollStyleQuantity();
    settings->SetSpawnDensityOption(2);

    // Kept last because it prepares its own settings with the same seed. Run earlier, that would
    // start the number sequence afresh in the middle of the draws above.
    FillTacticalSettings(seed);
}

void CWorldSetupWnd::SaveWorldSettingsToPrefs()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return;
    }
    CTimeBlock timing("CWorldSetupWnd::SaveWorldSettingsToPrefs: ");
    // A spinner that does not exist leaves its key untouched here and in the blocks below.
    if (const CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE)) {
        const char* selected = sizes->GetSelectedValueName();
        const std::string size = selected != nullptr ? selected : "";
        // The selected size is also the default, so a first save with nothing stored compares
        // equal and does not clear the opponents.
        const std::string stored = prefs->GetString(PREFS_SECTION, "WorldSize", size);
        // Opponents chosen for another world size may not fit this one.
        if (!platform::EqualsNoCase(stored, size)) {
            if (CGameSettings* game = GetShellGameContext().GetGameSettings()) {
                game->ClearComputerPlayers();
            }
            prefs->SetInt("RaceSetup", "NumOpponents", 0);
        }
        prefs->SetString(PREFS_SECTION, "WorldSize", size);
    }
    if (const CSpinner* styles = GetSpinner(CONTROL_MAP_STYLE)) {
        const char* style = styles->GetSelectedValueName();
        // An empty style name is not written, so the last named style remains the preference.
        if (style != nullptr && style[0] != '\0') {
            prefs->SetString(PREFS_SECTION, "MapStyle", style);
        }
    }
    if (const CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY)) {
        const char* name = difficulty->GetSelectedValueName();
        prefs->SetString(PREFS_SECTION, "Difficulty", name != nullptr ? name : "");
    }
    for (const SWorldSetupIndexRow& row : WORLD_SETUP_INDEX_ROWS) {
        if (const CSpinner* spinner = GetSpinner(row.control)) {
            // Random is stored as its index too, and SelectPreferences selects it again by that
            // number. A longer list of choices would make the same number mean a real entry.
            prefs->SetInt(PREFS_SECTION, row.preference, int32_t(spinner->GetSelectedIndex()));
        }
    }
    if (const CSpinner* events = GetSpinner(CONTROL_RANDOM_EVENTS)) {
        const char* name = events->GetSelectedValueName();
        // Stores the entry's value name, so Random is kept as RANDOM_VALUE and gets a fresh draw
        // for the next world.
        prefs->SetString(PREFS_SECTION, "RandomEventFrequency", name != nullptr ? name : "");
    }
}
