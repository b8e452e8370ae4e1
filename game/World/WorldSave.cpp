#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/IGameContext.h"
#include "game/World/GameText.h"
#include "game/World/WorldSaveSections.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/MapFilingOrder.h"
#include "game/World/WorldListOrder.h"
#include "game/World/WorldRandomState.h"
#include "game/World/WorldSpellVictory.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::vector<SSavedSectionStart> g_LastSavedSections;

const char* TextOr(const char* table, const char* key)
{
    const char* text = FindGameText(table, key);
    return text != nullptr ? text : "";
}

// The program's version as the shell names it; empty for a game run
// without one (the tools).
std::string SavedVersionText()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetVersionText() : std::string();
}

void WriteFogOfWar(CSaveArchive* archive, const CMapData* map)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid != nullptr && grid->GetMapWidth() > 0) {
        grid->Save(archive);
        return;
    }
    // The record holds one entry list per tile of the world map and no
    // size: without a grid, an empty one of the map's size keeps the stream
    // readable.
    CTileVisibilityGrid empty;
    empty.Initialize(int32_t(map->GetWidth()), int32_t(map->GetHeight()), 1, 1);
    empty.Save(archive);
}
}

const std::vector<SSavedSectionStart>& GetLastSavedSectionStarts()
{
    return g_LastSavedSections;
}

void CWorld::SaveWorldProps(CSaveArchive* archive) const
{
    // Battle-map props and destroyed ones are not kept.
    std::vector<CWorldProp*> props;
    {
        CRecursiveLockGuard hold(WorldPropLock);
        for (CWorldMapObject* object : WorldProps) {
            CWorldProp* prop = dynamic_cast<CWorldProp*>(object);
            if (prop != nullptr && !prop->IsDestroyed()) {
                prop->AddRef();
                props.push_back(prop);
            }
        }
    }
    archive->WriteInt32(int32_t(props.size()));
    for (CWorldProp* prop : props) {
        CSavedRecordLengthWriter length(archive);
        archive->WriteString(prop->GetName());
        archive->WriteString(prop->GetTileDesignName());
        archive->WriteInt32(prop->GetTileX());
        archive->WriteInt32(prop->GetTileY());
        prop->Save(archive);
        length.Finish();
        prop->Release();
    }
}

std::string CWorld::BuildSaveDescription() const
{
    std::string players;
    bool first = true;
    for (const CPlayer* player : Players) {
        if (!IsPlayerLiving(player) || !IsMajorFactionPlayer(player)) {
            continue;
        }
        // A player without a faction is listed by its own name.
        std::string name = player->GetFactionDisplayName();
        if (name.empty()) {
            name = player->GetName();
        }
        if (!first) {
            players += ", ";
        }
        players += name;
        // The first name never carries the computer-player suffix.
        if (!first && player->IsAI()) {
            const char* difficulty = player->GetDifficultyName();
            players += " (";
            players += TextOr("SaveGames", "AI");
            if (difficulty != nullptr && difficulty[0] != '\0') {
                players += " ";
                players += difficulty;
            }
            players += ")";
        }
        first = false;
    }

    const uint32_t width = MapData != nullptr ? MapData->GetWidth() : 0;
    const uint32_t height = MapData != nullptr ? MapData->GetHeight() : 0;
    char mapSize[128];
    std::snprintf(mapSize, sizeof(mapSize), "%s %u x %u", TextOr("SaveGames", "MapSize"), width, height);

    std::string description = TextOr("SaveGames", "Version");
    description += " ";
    description += SavedVersionText();
    description += "\n";
    description += TextOr("General", "Turn");
    description += " ";
    description += std::to_string(uint32_t(TurnNumber));
    description += "\n";
    description += mapSize;
    description += "\n";
    description += TextOr("SaveGames", "LivingPlayers");
    description += " ";
    description += players;
    return description;
}

void CWorld::SavePlayerRecord(CSaveArchive* archive, CPlayer* player)
{
    if (archive == nullptr) {
        return;
    }
    if (player == nullptr) {
        archive->WriteInt32(0);
        return;
    }
    archive->WriteInt32(1);
    std::string factionName;
    if (CDataDefObject* faction = player->GetFaction()) {
        factionName = faction->GetInternalName();
        faction->Release();
    }
    archive->WriteString(factionName);
    // The stream's player kinds are the controller kinds (any other value a
    // computer opponent).
    archive->WriteInt32(player->GetControllerKind());
    const char* difficulty = player->GetDifficultyName();
    archive->WriteString(difficulty != nullptr ? difficulty : "");
    player->Save(archive);
}

int CWorld::SaveGame(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (MapSettings == nullptr || MapData == nullptr) {
        EchoDebugMessage("ERROR: CWorld::SaveGame: no game to save (map settings or map missing)");
        return 0;
    }
    // The cities' stale influence is worked out and the territory laid from
    // it before the map's tile environments are written: a loaded game lays
    // the territory from the same objects and so holds the same owners.
    for (CCity* city : HoldCities()) {
        city->SettleStaleState();
        city->Release();
    }
    UpdateTerritoryOwnership();
    const std::string description = BuildSaveDescription();
    archive->SetDescription(description.c_str());

    // A1..A3
    std::vector<SSavedSectionStart>& marks = g_LastSavedSections;
    marks.clear();
    const auto mark = [&marks, archive](const char* name) { marks.push_back({name, archive->GetPosition()}); };
    mark("definitions");
    bool written = SaveAllDefinitions(archive) != 0;
    mark("map settings");
    written = written && MapSettings->Save(archive) != 0;
    mark("world map");
    written = written && MapData->Save(archive) != 0;
    if (!written) {
        EchoDebugMessage("ERROR: CWorld::SaveGame: definitions, map settings or map could not be written");
        return 0;
    }

    // B1..B3
    mark("game version");
    archive->WriteString(SavedVersionText());
    mark("game type");
    const int32_t gameType = GetGameContext().GetGameType();
    archive->WriteInt32(gameType);
    if (gameType == IGameContext::GAME_NETWORKED) {
        mark("network players");
        // The players' network records are the client's; none travel here.
        archive->WriteInt32(0);
    } else if (gameType == IGameContext::GAME_CAMPAIGN) {
        mark("campaign");
        archive->WriteString(GetCurrentCampaignName());
        if (archive->GetVersion() >= SAVE_VERSION_CAMPAIGN_BOOK) {
            // The book a trigger opened travels once: the loaded game opens
            // it again, and the next save carries none.
            archive->WriteInt32(CampaignBook != nullptr ? 1 : 0);
            if (CampaignBook != nullptr) {
                CampaignBook->Save(archive);
                SetCampaignBook(nullptr);
            }
        }
    }

    // B4, B5
    mark("fog of war");
    WriteFogOfWar(archive, MapData);
    mark("world values");
    archive->WriteInt32(LastWildlandsRefreshTurn);
    archive->WriteInt32(TurnNumber);
    archive->WriteInt32(LastAutosaveTurn);
    archive->WriteInt32(TutorialPhase);
    archive->WriteInt32(LocalPlayerIndex);
    const int32_t version = archive->GetVersion();
    if (version >= SAVE_VERSION_TIME_IN_GAME) {
        archive->WriteInt32(PlayTimeMinutes);
        archive->WriteInt32(PlayTimeHours);
    }
    archive->WriteFloat(NPCSpawnRating);
    archive->WriteFloat(CreatureSpawnRating);
    archive->WriteFloat(QuestSpawnRating);
    archive->WriteFloat(GoodieHutSpawnRating);
    if (version >= SAVE_VERSION_TIME_IN_GAME) {
        archive->WriteFloat(PlayTimeSeconds);
    }

    // B6..B14
    size_t count = 0;
    const SWorldObjectSection* sections = GetSectionsBeforeProps(count);
    for (size_t i = 0; i < count; ++i) {
        mark(sections[i].name);
        sections[i].save(*this, archive);
    }
    mark("world prop");
    SaveWorldProps(archive);
    sections = GetSectionsAfterProps(count);
    for (size_t i = 0; i < count; ++i) {
        mark(sections[i].name);
        sections[i].save(*this, archive);
    }

    // B15
    mark("player");
    archive->WriteInt32(int32_t(Players.size()));
    for (CPlayer* player : Players) {
        SavePlayerRecord(archive, player);
    }

    // B16, B17
    mark(GetRoadSection().name);
    GetRoadSection().save(*this, archive);
    mark("names of NPCs to spawn");
    archive->WriteInt32(int32_t(NPCNamesToSpawn.size()));
    for (const std::string& name : NPCNamesToSpawn) {
        archive->WriteString(name);
    }

    // B18: the creation counters in the stream's order, then world value 7.
    mark("world counters");
    const int32_t counters[] = {
        NextItemID,    NextImprovementID,   NextMountainID,  NextForestID,      NextUnitID,
        NextSwampID,   NextClothObjectID,   NextGoodieHutID, NextQuestLocationID, NextDungeonID,
        NextShardID,   NextResourceHoardID, NextWorldPropID, NextRiverObjectID, NextDynastyID,
        PlayerCount,   NextCityID,          int32_t(WildlandsCount.load()),
    };
    const size_t counterCount = version >= SAVE_VERSION_EIGHTEEN_COUNTERS ? std::size(counters) : std::size(counters) - 1;
    for (size_t i = 0; i < counterCount; ++i) {
        archive->WriteInt32(counters[i]);
    }
    archive->WriteInt32(UnitDesignVersion);

    // B19
    mark("resource marketplace values");
    archive->WriteInt32(int32_t(NamedValues.size()));
    for (const auto& [name, value] : NamedValues) {
        archive->WriteString(name);
        archive->WriteFloat(value);
    }

    // B20: the trigger manager's block (an empty manager's without one), in
    // streams of the versions that carry it.
    mark("triggers");
    if (archive->GetVersion() >= CTriggerManager::TRIGGER_BLOCK_SAVE_VERSION) {
        if (CTriggerManager* triggers = GetTriggerManager()) {
            triggers->Save(archive);
        } else {
            SmartPtr<CTriggerManager> empty(new CTriggerManager());
            empty->Save(archive);
        }
    }
    // B21..B23.
    mark("music");
    archive->WriteString(MusicTheme);
    archive->WriteInt32(MusicArrangementLevel);
    archive->WriteInt32(MusicCueCount);
    mark("game modifier instances");
    {
        CRecursiveLockGuard holdModifiers(GameModifierLock);
        SaveModifierInstanceList(archive, GameModifierInstances);
    }
    mark("world values 8 to 11");
    archive->WriteInt32(EndTurnState);
    archive->WriteInt32(AutoTurn);
    archive->WriteInt32(MusicSituation);
    archive->WriteInt32(GameEndState);
    mark("spell victory");
    WriteSpellVictoryState(archive, GetSpellVictoryState());
    mark("order of the world's lists");
    if (archive->GetVersion() >= WORLD_LIST_ORDER_SAVE_VERSION) {
        WriteWorldListOrder(*this, archive);
    }
    // The forests and swamps of the world map, which its terrain cannot tell.
    mark("forests");
    if (archive->GetVersion() >= WORLD_FOREST_SAVE_VERSION) {
        SaveForestSection(*this, archive);
    }
    // The order a tile's units are met in, which a load would otherwise
    // give player by player.
    mark("order of the map's units");
    if (archive->GetVersion() >= MAP_FILING_ORDER_SAVE_VERSION) {
        WriteMapFilingOrder(archive);
    }
    // Last, as the stream's other records are taken without drawing.
    mark("random state");
    if (archive->GetVersion() >= RANDOM_STATE_SAVE_VERSION) {
        archive->WriteUInt32(CaptureRandomState());
    }
    mark("end");

    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::SaveGame: the stream could not be written");
        return 0;
    }
    return 1;
}
