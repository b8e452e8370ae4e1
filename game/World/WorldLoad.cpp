#include "game/World/World.h"
#include "game/World/WorldSaveSections.h"
#include "game/World/SavedRecordFrame.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "engine/TileVisibilityGrid.h"
#include "platform/os/CrtRandom.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Improvement.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/IGameContext.h"
#include "game/World/MapFilingOrder.h"
#include "game/World/WorldListOrder.h"
#include "game/World/WorldRandomState.h"
#include "game/World/WorldSpellVictory.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A running game may append slots past the usual 32; more than this is a
// damaged count.
constexpr uint32_t MAX_SAVED_PLAYER_SLOTS = 256;
constexpr size_t WORLD_INT32_BYTES = 4;
constexpr size_t NAMED_VALUE_MIN_BYTES = 8;   // name length, value

// A market amount as a whole number; a value out of int range (or NaN, from
// a damaged save) is held at the range's edge (0 for NaN).
int32_t TruncateMarketValue(float value)
{
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483520.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return int32_t(value);
}

// A prop takes at least two string lengths, its tile and its record's
// first fields.
constexpr size_t WORLD_PROP_MIN_BYTES = 16;

// A world prop as the save holds it; its object record is read again from
// recordStart once the whole stream has proved sound.
struct SLoadedWorldProp
{
    std::string name;
    std::string design;
    int32_t x = 0;
    int32_t y = 0;
    size_t recordStart = 0;
};

// Everything of B1..B23 but the players, read before anything of the world
// changes.
struct SLoadedWorld
{
    // The section being read, for the line that refuses the stream.
    const char* section = "game version";
    int32_t gameType = 0;
    std::string campaignName;
    size_t fogStart = 0;
    int32_t lastWildlandsRefreshTurn = 0;
    int32_t turnNumber = 1;
    int32_t lastAutosaveTurn = 1;
    int32_t tutorialPhase = 0;
    int32_t localPlayerIndex = -1;
    int32_t playMinutes = 0;
    int32_t playHours = 0;
    float spawnRatings[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float playSeconds = 0.0f;
    std::vector<std::string> npcNames;
    std::vector<SLoadedWorldProp> worldProps;
    // Where each map-object section starts, for its apply pass.
    std::vector<size_t> sectionsBeforeProps;
    std::vector<size_t> sectionsAfterProps;
    size_t roadSection = 0;
    size_t forestSection = 0;   // 0: the save holds no forests
    int32_t counters[SAVED_WORLD_COUNTER_COUNT] = {};
    int32_t unitDesignVersion = 0;
    std::vector<std::pair<std::string, float>> namedValues;
    std::string musicTheme;
    int32_t musicLevel = 1;
    int32_t musicCueCount = 0;
    int32_t endTurnState = 0;
    int32_t autoTurn = 0;
    int32_t musicSituation = 0;
    int32_t gameEndState = -1;
    SSpellVictoryState spellVictory;
    SWorldListOrder listOrder;
    std::vector<int32_t> mapFilingOrder;   // unit ids; empty in older saves
    int32_t hasRandomState = 0;            // 0 in older saves
    uint32_t randomState = 0;
    // Held until they reach the world; whatever is left is released.
    GameModifierInstanceList modifierInstances;
    // The trigger block read into a spare manager; null for older saves.
    SmartPtr<CTriggerManager> triggers;
    // The campaign book open when the game was saved; null for none.
    SmartPtr<CGameTriggerResult_OpenCampaignBook> campaignBook;

    SLoadedWorld() = default;
    SLoadedWorld(const SLoadedWorld&) = delete;
    SLoadedWorld& operator=(const SLoadedWorld&) = delete;
    ~SLoadedWorld() { ReleaseModifierInstances(modifierInstances); }
};

// The section read next, for the line that refuses the stream; once a read
// has failed the failing section stays named (later reads yield zeros).
void EnterSection(const CSaveArchive* archive, SLoadedWorld& loaded, const char* name)
{
    if (!archive->HasError()) {
        loaded.section = name;
    }
}

// Logs once and marks the stream failed; answers 0 for the caller to return.
int Refuse(CSaveArchive* archive, const char* reason)
{
    archive->SetError(reason);
    return 0;
}

// The check pass of map-object sections, each start kept for the apply pass.
int CheckObjectSections(CWorld& world, CSaveArchive* archive, const SWorldObjectSection* sections, size_t count,
                        std::vector<size_t>& starts, const char*& section)
{
    for (size_t i = 0; i < count; ++i) {
        if (!archive->HasError()) {
            section = sections[i].name;
        }
        starts.push_back(archive->GetPosition());
        if (!sections[i].load(world, archive, false) || archive->HasError()) {
            return 0;
        }
    }
    return 1;
}

// B12: every prop read whole (its record through a scratch prop) and its
// tile checked against the map, before anything of the world changes.
int ReadWorldPropSection(CSaveArchive* archive, uint32_t mapWidth, uint32_t mapHeight,
                         std::vector<SLoadedWorldProp>& props)
{
    const uint32_t count = archive->ReadCount(WORLD_PROP_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CSavedRecordLengthReader length(archive, "world prop");
        SLoadedWorldProp prop;
        archive->ReadString(prop.name);
        archive->ReadString(prop.design);
        prop.x = archive->ReadInt32();
        prop.y = archive->ReadInt32();
        prop.recordStart = archive->GetPosition();
        if (archive->HasError()) {
            break;
        }
        if (prop.x < 0 || prop.y < 0 || uint32_t(prop.x) >= mapWidth || uint32_t(prop.y) >= mapHeight) {
            EchoDebugMessage("ERROR: CWorld::LoadGameWorld: world prop '%s' at %d,%d lies off the map",
                             prop.name.c_str(), prop.x, prop.y);
            return Refuse(archive, "world prop off the map");
        }
        CWorldProp scratch;
        if (scratch.Load(archive) == 0 || length.Finish() == 0) {
            return Refuse(archive, "world prop record damaged");
        }
        props.push_back(std::move(prop));
    }
    return archive->HasError() ? 0 : 1;
}

// A replay reads the stream's bytes in place and never writes: it needs no
// storage of its own. The default would allocate and clear a megabyte per
// replay, once per world prop.
constexpr size_t REPLAY_STORAGE_BYTES = 0;

// An archive over the same bytes, placed at start; false when it cannot be.
bool OpenReplayAt(CSaveArchive* archive, size_t start, CSaveArchive& replay)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (!archive->GetBuffer(&bytes, &length) || start > length) {
        return false;
    }
    bool placed = replay.OpenFromMemory(bytes, length, 0, 0) != 0 && replay.GetPosition() <= start;
    if (placed && start > replay.GetPosition()) {
        placed = replay.Skip(start - replay.GetPosition()) != nullptr;
    }
    return placed;
}

// The apply pass of map-object sections, each read again from its start.
void ApplyObjectSections(CWorld& world, CSaveArchive* archive, const SWorldObjectSection* sections, size_t count,
                         const std::vector<size_t>& starts)
{
    for (size_t i = 0; i < count && i < starts.size(); ++i) {
        CSaveArchive replay(REPLAY_STORAGE_BYTES, CSaveArchive::DEFAULT_GROWTH_STEP, sections[i].name,
                            archive->GetVersion(), CSaveArchive::NO_BUILD_NUMBER, 0);
        if (!OpenReplayAt(archive, starts[i], replay) || !sections[i].load(world, &replay, true)) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: the %s section could not be applied", sections[i].name);
        }
    }
}

// Makes the props read by ReadWorldPropSection and gives each its record.
void ApplyWorldProps(CWorld& world, CSaveArchive* archive, const std::vector<SLoadedWorldProp>& props)
{
    // The props keep their saved ids; the counter stays as the save left it.
    const int32_t nextId = world.NextWorldPropID;
    for (const SLoadedWorldProp& loaded : props) {
        CWorldProp* prop = nullptr;
        world.CreateWorldProp(loaded.name.c_str(), loaded.x, loaded.y, loaded.design.c_str(), 0, 0, 0, &prop, -1, 0,
                              1.0f, 1);
        if (prop == nullptr) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: world prop '%s' could not be made",
                             loaded.name.c_str());
            continue;
        }
        CSaveArchive replay(REPLAY_STORAGE_BYTES, CSaveArchive::DEFAULT_GROWTH_STEP, "world prop",
                            archive->GetVersion(), CSaveArchive::NO_BUILD_NUMBER, 0);
        if (!OpenReplayAt(archive, loaded.recordStart, replay) || prop->Load(&replay) == 0) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: world prop '%s' not restored", loaded.name.c_str());
            prop->SetDestroyed(true, true);
        }
        // The record names no sector: the prop is filed again at its tile.
        prop->NotifyMapperMoved();
        prop->Release();
    }
    world.NextWorldPropID = nextId;
}

CTileVisibilityGrid* GetWorldVisibilityGrid()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    return mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
}

// B2, B3 and B4 (the fog record is read into a scratch grid, which drops
// every cell, only to find where the stream goes on).
int ReadHeaderSections(CSaveArchive* archive, int32_t version, uint32_t mapWidth, uint32_t mapHeight,
                       SLoadedWorld& loaded)
{
    std::string versionText;
    archive->ReadString(versionText);
    EchoDebugMessage("LOAD GAME: Game Version (at time of save): %s", versionText.c_str());
    EnterSection(archive, loaded, "game type");
    loaded.gameType = archive->ReadInt32();
    if (loaded.gameType == IGameContext::GAME_NETWORKED) {
        EnterSection(archive, loaded, "network players");
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            // The players' records are the client's: it binds them by their
            // service ids.
            if (client->ReadPlayersFromArchive(archive) == 0) {
                return Refuse(archive, "network player records damaged");
            }
        } else {
            const int32_t count = archive->ReadInt32();
            if (count < 0) {
                return Refuse(archive, "negative count of network player records");
            }
            // Without a client nobody could take a record: only an empty
            // list (or one whose first entry is absent) reads.
            if (count > 0 && archive->ReadInt32() != 0) {
                return Refuse(archive, "network player records cannot be read");
            }
        }
    } else if (loaded.gameType == IGameContext::GAME_CAMPAIGN) {
        EnterSection(archive, loaded, "campaign");
        archive->ReadString(loaded.campaignName);
        const int32_t bookFlag = version >= SAVE_VERSION_CAMPAIGN_BOOK ? archive->ReadInt32() : 0;
        if (bookFlag != 0 && bookFlag != 1) {
            return Refuse(archive, "open campaign book flag damaged");
        }
        if (bookFlag == 1) {
            loaded.campaignBook.Reset(new CGameTriggerResult_OpenCampaignBook());
            if (loaded.campaignBook->Load(archive) == 0 || archive->HasError()) {
                return Refuse(archive, "open campaign book damaged");
            }
        }
    }
    if (archive->HasError()) {
        return 0;
    }

    // The record has one entry list per tile of the world map and carries
    // no size: the scratch grid takes the map's.
    EnterSection(archive, loaded, "fog of war");
    loaded.fogStart = archive->GetPosition();
    CTileVisibilityGrid scratch;
    scratch.Initialize(std::max(int32_t(mapWidth), 1), std::max(int32_t(mapHeight), 1), 1, 1);
    if (FAILED(scratch.Load(archive))) {
        return Refuse(archive, "fog of war record damaged");
    }
    return archive->HasError() ? 0 : 1;
}

void ReadWorldValues(CSaveArchive* archive, int32_t version, SLoadedWorld& loaded)
{
    EnterSection(archive, loaded, "world values");
    loaded.lastWildlandsRefreshTurn = archive->ReadInt32();
    loaded.turnNumber = archive->ReadInt32();
    loaded.lastAutosaveTurn = archive->ReadInt32();
    loaded.tutorialPhase = archive->ReadInt32();
    loaded.localPlayerIndex = archive->ReadInt32();
    if (version >= SAVE_VERSION_TIME_IN_GAME) {
        loaded.playMinutes = archive->ReadInt32();
        loaded.playHours = archive->ReadInt32();
    }
    for (float& rating : loaded.spawnRatings) {
        rating = archive->ReadFloat();
    }
    if (version >= SAVE_VERSION_TIME_IN_GAME) {
        loaded.playSeconds = archive->ReadFloat();
    }
}

int ReadTailSections(CWorld& world, CSaveArchive* archive, int32_t version, SLoadedWorld& loaded)
{
    EnterSection(archive, loaded, GetRoadSection().name);
    loaded.roadSection = archive->GetPosition();
    if (!GetRoadSection().load(world, archive, false) || archive->HasError()) {
        return 0;
    }
    EnterSection(archive, loaded, "names of NPCs to spawn");
    archive->ReadStringVector(loaded.npcNames);
    EnterSection(archive, loaded, "world counters");

    const int32_t counterCount = version >= SAVE_VERSION_EIGHTEEN_COUNTERS ? SAVED_WORLD_COUNTER_COUNT : SAVED_WORLD_COUNTER_COUNT - 1;
    for (int32_t i = 0; i < counterCount; ++i) {
        loaded.counters[i] = archive->ReadInt32();
    }
    loaded.unitDesignVersion = archive->ReadInt32();

    EnterSection(archive, loaded, "resource marketplace values");
    const uint32_t valueCount = archive->ReadCount(NAMED_VALUE_MIN_BYTES);
    for (uint32_t i = 0; i < valueCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const float value = archive->ReadFloat();
        loaded.namedValues.emplace_back(std::move(name), value);
    }

    EnterSection(archive, loaded, "triggers");
    if (version >= CTriggerManager::TRIGGER_BLOCK_SAVE_VERSION) {
        loaded.triggers.Reset(new CTriggerManager());
        if (loaded.triggers->Load(archive) == 0) {
            return Refuse(archive, "the trigger block cannot be read");
        }
    }

    EnterSection(archive, loaded, "music");
    archive->ReadString(loaded.musicTheme);
    loaded.musicLevel = archive->ReadInt32();
    loaded.musicCueCount = archive->ReadInt32();

    EnterSection(archive, loaded, "game modifier instances");
    if (LoadModifierInstanceList(archive, loaded.modifierInstances, "world") == 0) {
        return Refuse(archive, "game modifier instances cannot be read");
    }

    EnterSection(archive, loaded, "world values 8 to 11");
    loaded.endTurnState = archive->ReadInt32();
    loaded.autoTurn = archive->ReadInt32();
    loaded.musicSituation = archive->ReadInt32();
    loaded.gameEndState = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    EnterSection(archive, loaded, "spell victory");
    if (ReadSpellVictoryState(archive, loaded.spellVictory) == 0) {
        return Refuse(archive, "spell victory cannot be read");
    }
    EnterSection(archive, loaded, "order of the world's lists");
    if (version >= WORLD_LIST_ORDER_SAVE_VERSION && ReadWorldListOrder(archive, loaded.listOrder) == 0) {
        return Refuse(archive, "the order of the world's lists cannot be read");
    }
    EnterSection(archive, loaded, "forests");
    if (version >= WORLD_FOREST_SAVE_VERSION) {
        loaded.forestSection = archive->GetPosition();
        if (!LoadForestSection(world, archive, false) || archive->HasError()) {
            return 0;
        }
    }
    EnterSection(archive, loaded, "order of the map's units");
    if (version >= MAP_FILING_ORDER_SAVE_VERSION && ReadMapFilingOrder(archive, loaded.mapFilingOrder) == 0) {
        return Refuse(archive, "the order of the map's units cannot be read");
    }
    EnterSection(archive, loaded, "random state");
    if (version >= RANDOM_STATE_SAVE_VERSION) {
        loaded.randomState = archive->ReadUInt32();
        loaded.hasRandomState = 1;
        if (archive->HasError()) {
            return Refuse(archive, "the random state cannot be read");
        }
    }
    // The last section ends the stream: bytes left over mean it was read out of step.
    if (archive->GetRemaining() != 0) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: %zu bytes follow the end of the saved game",
                         archive->GetRemaining());
        return Refuse(archive, "saved game read out of step");
    }
    return 1;
}

// Reads the fog record again, from its recorded start, into the live grid.
void ApplyFogOfWar(CSaveArchive* archive, size_t fogStart)
{
    CTileVisibilityGrid* grid = GetWorldVisibilityGrid();
    if (grid == nullptr) {
        return;
    }
    CSaveArchive replay("fog of war", archive->GetVersion(), CSaveArchive::NO_BUILD_NUMBER, 0);
    if (!OpenReplayAt(archive, fogStart, replay) || FAILED(grid->Load(&replay))) {
        EchoDebugMessage("WARNING: CWorld::LoadGameWorld: fog of war not restored");
    }
}
}

int CWorld::LoadGameQuickData(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    IsLoadingGame = 1;
    LoadedSaveVersion = archive->GetVersion();
    QuickDataLoaded = 0;

    // The map settings and the map are read into scratch objects before
    // the saved definitions replace the game's, so that a stream damaged
    // there leaves the running game's definitions, settings and map as
    // they were; the real ones read them again once all three proved sound.
    size_t mapStart = 0;
    const char* failed = nullptr;
    const auto checkMapSections = [&]() {
        mapStart = archive->GetPosition();
        SmartPtr<CMapSettings> settings(new (std::nothrow) CMapSettings());
        SmartPtr<CMapData> map(new (std::nothrow) CMapData());
        if (!settings || !map) {
            failed = "map settings";
            return false;
        }
        if (!settings->Load(archive) || archive->HasError()) {
            failed = "map settings";
            return false;
        }
        // The map shuffles its random tile lists as it reads: the scratch
        // map leaves the generator as it found it, so the real map's read
        // draws what it drew before.
        const uint32_t randomState = platform::CrtRandState();
        const bool mapRead = map->Load(archive) != 0 && !archive->HasError();
        platform::CrtSrand(randomState);
        if (!mapRead) {
            failed = "world map";
            return false;
        }
        return true;
    };
    EchoDebugMessage("LOAD GAME: Loading XML Data (start)");
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->DropPlaceholderPlayers();
    }
    if (!LoadAllDefinitionsConfirmed(archive, checkMapSections)) {
        IsLoadingGame = 0;
        EchoDebugMessage("ERROR: CWorld::LoadGameQuickData: the saved game's %s section is cut short or damaged",
                         failed != nullptr ? failed : "definitions");
        return 0;
    }
    if (FinishLoadingAllDefinitions() == 0) {
        IsLoadingGame = 0;
        EchoDebugMessage("ERROR: CWorld::LoadGameQuickData: the saved game's definitions could not be finished");
        return 0;
    }
    EchoDebugMessage("LOAD GAME: Loading XML Data (end)");

    if (MapSettings == nullptr) {
        MapSettings = new (std::nothrow) CMapSettings();
        if (MapSettings != nullptr) {
            MapSettings->AddRef();
        }
    }
    if (MapData == nullptr) {
        MapData = new (std::nothrow) CMapData();
        if (MapData != nullptr) {
            MapData->AddRef();
        }
    }
    CSaveArchive replay(REPLAY_STORAGE_BYTES, CSaveArchive::DEFAULT_GROWTH_STEP, "map settings and map",
                        archive->GetVersion(), CSaveArchive::NO_BUILD_NUMBER, 0);
    if (MapSettings == nullptr || MapData == nullptr || !OpenReplayAt(archive, mapStart, replay) ||
        !MapSettings->Load(&replay) || !MapData->Load(&replay) || replay.GetPosition() != archive->GetPosition()) {
        IsLoadingGame = 0;
        EchoDebugMessage("ERROR: CWorld::LoadGameQuickData: the map settings and map read before could not be "
                         "read again");
        return 0;
    }
    QuickDataLoaded = 1;
    DebugMessage("LOAD GAME: Loading Quick Data - Complete");
    return 1;
}

int CWorld::LoadGameWorld(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    IsLoadingGame = 1;
    LoadedSaveVersion = version;
    HasLoadedRandomState = 0;
    // Into an emptied world: a failed load leaves no player behind.
    ClearPlayers();
    LocalPlayerIndex = -1;
    WildCreaturesPlayerIndex = -1;
    WildlandsPlayerIndex = -1;
    PlayerCount = 0;

    EchoDebugMessage("LOAD GAME: Game Save Version: %d", version);
    SLoadedWorld loaded;
    int ok = ReadHeaderSections(archive, version, MapData != nullptr ? MapData->GetWidth() : 1,
                                MapData != nullptr ? MapData->GetHeight() : 1, loaded);
    if (ok) {
        ReadWorldValues(archive, version, loaded);
        size_t count = 0;
        const SWorldObjectSection* sections = GetSectionsBeforeProps(count);
        ok = CheckObjectSections(*this, archive, sections, count, loaded.sectionsBeforeProps, loaded.section);
        if (ok) {
            EnterSection(archive, loaded, "world prop");
            ok = ReadWorldPropSection(archive, MapData != nullptr ? MapData->GetWidth() : 0,
                                      MapData != nullptr ? MapData->GetHeight() : 0, loaded.worldProps);
        }
        if (ok) {
            sections = GetSectionsAfterProps(count);
            ok = CheckObjectSections(*this, archive, sections, count, loaded.sectionsAfterProps, loaded.section);
        }
    }

    if (ok) {
        EnterSection(archive, loaded, "player");
        const uint32_t slots = archive->ReadCount(WORLD_INT32_BYTES);
        if (slots > MAX_SAVED_PLAYER_SLOTS) {
            ok = Refuse(archive, "too many player slots");
        } else if (slots > Players.size()) {
            Players.resize(slots, nullptr);
        }
        for (uint32_t slot = 0; ok && slot < slots && !archive->HasError(); ++slot) {
            const int32_t present = archive->ReadInt32();
            if (present == 0) {
                continue;
            }
            std::string factionName;
            std::string difficultyName;
            archive->ReadString(factionName);
            const int32_t kind = archive->ReadInt32();
            archive->ReadString(difficultyName);
            if (present != 1 || archive->HasError()) {
                ok = Refuse(archive, "player slot damaged");
                break;
            }
            // The world's player creation fills the slot PlayerCount names.
            PlayerCount = int32_t(slot);
            CPlayer* player = CreatePlayerObject(factionName.c_str(), kind, difficultyName.c_str(), 0);
            if (player == nullptr || Players[slot] != player) {
                ok = Refuse(archive, "player could not be created");
                break;
            }
            if (!player->Load(archive)) {
                ok = Refuse(archive, "player record damaged");
                break;
            }
            // A saved player had been created and took part: so it does again.
            player->SetCreated(1);
        }
    }
    if (ok) {
        ok = ReadTailSections(*this, archive, version, loaded);
    }
    if (ok && (loaded.localPlayerIndex < -1 || loaded.localPlayerIndex >= int32_t(Players.size()))) {
        EnterSection(archive, loaded, "world values");
        ok = Refuse(archive, "local player index out of range");
    }
    if (!ok || archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the saved game's %s section is cut short or damaged (at "
                         "offset %zu of %zu bytes)",
                         loaded.section, archive->GetPosition(), archive->GetLength());
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: saved game refused, nothing of it kept");
        ClearPlayers();
        LocalPlayerIndex = -1;
        WildCreaturesPlayerIndex = -1;
        WildlandsPlayerIndex = -1;
        PlayerCount = 0;
        IsLoadingGame = 0;
        QuickDataLoaded = 0;
        return 0;
    }

    LastWildlandsRefreshTurn = loaded.lastWildlandsRefreshTurn;
    TurnNumber = loaded.turnNumber;
    LastAutosaveTurn = loaded.lastAutosaveTurn;
    TutorialPhase = loaded.tutorialPhase;
    LocalPlayerIndex = loaded.localPlayerIndex;
    if (loaded.gameType == IGameContext::GAME_NETWORKED) {
        // The saved index is the saving machine's player; this machine's is
        // the one its multiplayer record names.
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            for (CPlayer* player : Players) {
                client->BindPlayer(player);
            }
        }
    }
    PlayTimeMinutes = loaded.playMinutes;
    PlayTimeHours = loaded.playHours;
    NPCSpawnRating = loaded.spawnRatings[0];
    CreatureSpawnRating = loaded.spawnRatings[1];
    QuestSpawnRating = loaded.spawnRatings[2];
    GoodieHutSpawnRating = loaded.spawnRatings[3];
    PlayTimeSeconds = loaded.playSeconds;
    NPCNamesToSpawn = loaded.npcNames;
    int32_t* const counters[SAVED_WORLD_COUNTER_COUNT - 1] = {
        &NextItemID,    &NextImprovementID,   &NextMountainID,  &NextForestID,        &NextUnitID,
        &NextSwampID,   &NextClothObjectID,   &NextGoodieHutID, &NextQuestLocationID, &NextDungeonID,
        &NextShardID,   &NextResourceHoardID, &NextWorldPropID, &NextRiverObjectID,   &NextDynastyID,
        &PlayerCount,   &NextCityID,
    };
    for (int32_t i = 0; i < SAVED_WORLD_COUNTER_COUNT - 1; ++i) {
        *counters[i] = loaded.counters[i];
    }
    WildlandsCount = uint32_t(loaded.counters[SAVED_WORLD_COUNTER_COUNT - 1]);
    UnitDesignVersion = loaded.unitDesignVersion;
    // The market keeps whole amounts across a load: each value re-enters
    // truncated (12.75 becomes 12).
    NamedValues.clear();
    for (const auto& [name, value] : loaded.namedValues) {
        AddToNamedValue(name.c_str(), TruncateMarketValue(value));
    }
    MusicTheme = loaded.musicTheme;
    MusicArrangementLevel = loaded.musicLevel;
    MusicCueCount = loaded.musicCueCount;
    EndTurnState = loaded.endTurnState;
    AutoTurn = loaded.autoTurn;
    MusicSituation = loaded.musicSituation;
    GameEndState = loaded.gameEndState;
    SetSpellVictoryState(loaded.spellVictory);
    // An older save carries no trigger block: the manager keeps what the
    // world's set-up gave it.
    CTriggerManager* triggers = GetTriggerManager();
    if (loaded.triggers && triggers != nullptr) {
        triggers->SwapContent(*loaded.triggers);
    }
    // The world's old instances go with the loaded record.
    {
        CRecursiveLockGuard holdModifiers(GameModifierLock);
        GameModifierInstances.swap(loaded.modifierInstances);
    }
    // The save keeps no cast-id counter: a new cast must not take the id of
    // a tile modifier read here, or a spell that does not stack would count
    // that modifier as its own cast's.
    for (const COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && instance->GetCastID() > CastIDCounter.load()) {
            CastIDCounter = instance->GetCastID();
        }
    }
    ApplyLoadedGameType(loaded.gameType);
    if (loaded.gameType == IGameContext::GAME_CAMPAIGN && !SelectCurrentCampaign(loaded.campaignName)) {
        EchoDebugMessage("WARNING: CWorld::LoadGameWorld: campaign '%s' not found", loaded.campaignName.c_str());
    }
    // The book opens again: it becomes the world's, and the presentation
    // shows it.
    if (loaded.campaignBook) {
        loaded.campaignBook->Open();
    }
    ApplyFogOfWar(archive, loaded.fogStart);
    size_t count = 0;
    const SWorldObjectSection* sections = GetSectionsBeforeProps(count);
    ApplyObjectSections(*this, archive, sections, count, loaded.sectionsBeforeProps);
    ApplyWorldProps(*this, archive, loaded.worldProps);
    sections = GetSectionsAfterProps(count);
    ApplyObjectSections(*this, archive, sections, count, loaded.sectionsAfterProps);
    ApplyObjectSections(*this, archive, &GetRoadSection(), 1, std::vector<size_t>{loaded.roadSection});
    // An older stream lacks the wildlands counter: the areas read are
    // numbered from 0, and new ones follow them.
    if (version < SAVE_VERSION_EIGHTEEN_COUNTERS) {
        WildlandsCount = uint32_t(GetNumWildlandsAreas());
    }
    if (loaded.forestSection != 0) {
        const SWorldObjectSection forests = {"forest", SaveForestSection, LoadForestSection};
        ApplyObjectSections(*this, archive, &forests, 1, std::vector<size_t>{loaded.forestSection});
    }
    ApplyWorldListOrder(*this, loaded.listOrder);
    // An outpost takes back its upgrades, finished or still being built,
    // once every player's improvements are read: the record keeps only
    // their ids, and an upgrade may be read after its outpost.
    for (int32_t index = 0, count = GetNumImprovements(); index < count; ++index) {
        SmartPtr<CImprovement> improvement;
        improvement.Attach(GetImprovement(index));
        if (improvement) {
            improvement->ResolveAttachedUpgrades();
        }
    }
    // Trade routes take their partner cities and roads once every city and
    // road is back; the formulas of the cities' modifiers find the units and
    // cities they read once every player, with its cities and units, is.
    for (CCity* city : HoldCities()) {
        city->ResolveTradeRoutesAfterLoad();
        city->RebindModifierValues();
        city->RestoreDefenseStrengthAfterLoad();
        city->Release();
    }
    // Units read inside a dungeon go back into it now that it is there.
    for (CUnit* unit : HoldUnits()) {
        unit->RejoinSavedDungeon();
        unit->Release();
    }
    // The wildlands areas find their objects again and claim their land.
    RecollectWildlandsObjects();
    ApplyWildlandsTerritory(0);
    RebuildTerritoryOwnership();
    // Once every unit is back on the map where it stays, the map files them
    // in the saved order.
    ApplyMapFilingOrder(*this, loaded.mapFilingOrder);
    // The generator takes the saved state once the loaded game is set up;
    // an older save's game draws on from wherever the generator stands.
    HasLoadedRandomState = loaded.hasRandomState;
    LoadedRandomState = loaded.randomState;
    if (loaded.hasRandomState == 0) {
        EchoDebugMessage("LOAD GAME: the saved game (version %d) keeps no random state; its random numbers start "
                         "afresh",
                         int(version));
    }

    IsLoadingGame = 0;
    // The next world set up is a new game's unless another save is read.
    QuickDataLoaded = 0;
    for (CPlayer* player : Players) {
        if (player != nullptr) {
            player->OnGameLoaded();
        }
    }
    // The empire tree took nothing while the game was read.
    GetGamePresentation().RebuildEmpireTree();
    for (CCity* city : HoldCities()) {
        city->RequestLevelUpAtBarrier();
        city->Release();
    }
    // A level-up the player had not answered when saving is offered again.
    if (CPlayer* local = GetLocalPlayer()) {
        local->ShowPendingCityLevelUps();
    }
    // The local view shows the map again when a reveal lasts.
    for (CPlayer* player : Players) {
        if (player != nullptr) {
            player->RestoreRevealedView();
        }
    }
    IsGameRunning = 1;
    HasGameStarted = 1;
    // The saved turn goes on: its units move as they would have in the game
    // that was saved (the world this one replaces may have ended a turn),
    // those on their way from its first frame, as after a turn's start. A
    // player's record keeps its busy count; an older one's is counted again.
    if (archive->GetVersion() < CPlayer::BUSY_COUNT_SAVE_VERSION) {
        for (CPlayer* player : Players) {
            if (player != nullptr) {
                player->RecountBusyUnits();
            }
        }
    }
    WorldReady = 1;
    if (AIThread != nullptr) {
        AIThread->Wake();
    }
    // The loaded restrictions take hold again and start-of-game triggers
    // that stayed fire, as in the game that was saved.
    if (triggers != nullptr) {
        triggers->OnGameStarted();
    }
    // Last: every step above may work a unit's rating out anew, while the
    // game that was saved goes on with the stored ones its battles read. The
    // cached intelligence is not saved: it is taken again from the whole
    // game, as a turn's start takes it.
    for (CUnit* unit : HoldUnits()) {
        unit->RestorePowerRatingAfterLoad();
        unit->SetCachedIntelligence(unit->GetIntelligence());
        unit->Release();
    }
    DebugMessage("LOAD GAME: Loading World - Complete");
    return 1;
}
