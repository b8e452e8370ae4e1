#include "game/World/World.h"

#include "../../engine/Core/TestLog.h"
#include "../Player/PlayerTestDoubles.h"
#include "GameEndTestDoubles.h"
#include "TestTextTables.h"
#include "WorldTestSupport.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerHistory.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/Shell/GameContext.h"
#include "game/World/WorldRandomState.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
class WorldSave : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The stream starts with every definition: the registry must be up,
        // with empty lists.
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        UnloadDefinitions();
        CFactionConfig* faction = new CFactionConfig();
        faction->SetInternalName("Aldmark", 1);
        faction->SetField("DisplayName", "Aldmark");
        faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
        RegisterFaction(faction);
        m_Definitions.AddResource("Gold", {1, 0});
        m_Definitions.AddResource("Mana", {1, 0});
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        UnloadDefinitions();
        ClearFactionList();
        SetDataDefFactory(m_PreviousFactory);
    }
    static void UnloadDefinitions()
    {
        UnloadAllDefinitions();
        if (IDataDefTypeList* wildlands = GetDataDefTypeListByTag("WildlandsType")) {
            wildlands->DestroyPass();
        }
        ReleaseGlobalDefs();
        SetDataDefCreationCounters({});
    }

    // The state of a game after ten turns: a small map, two players with
    // stores of their own, counters and named values.
    void BuildGame()
    {
        BuildWorldValues();
        CPlayer* human = m_World->CreatePlayerObject("Aldmark", CPlayer::CONTROLLER_HUMAN, "", 0);
        CPlayer* rival = m_World->CreatePlayerObject("Aldmark", CPlayer::CONTROLLER_AI, "", 0);
        ASSERT_NE(human, nullptr);
        ASSERT_NE(rival, nullptr);
        human->SetName("Aldric");
        human->AdjustResource("Gold", 125.0f, 0, 0.0f, 0);
        rival->AdjustResource("Mana", 40.5f, 1, 80.0f, 0);
        m_World->LocalPlayerIndex = 0;
    }

    // The map and the world's own values of BuildGame's game.
    void BuildWorldValues()
    {
        m_World->MapSettings = new CMapSettings();
        m_World->MapSettings->AddRef();
        m_World->MapSettings->SetGamePacing(2);
        m_World->MapData = new CMapData();
        m_World->MapData->AddRef();
        ASSERT_EQ(m_World->MapData->Initialize(4, 3, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        m_World->TurnNumber = 11;
        m_World->LastAutosaveTurn = 10;
        m_World->NextUnitID = 42;
        m_World->NextCityID = 5;
        m_World->NextDynastyID = 3;
        m_World->WildlandsCount = 2;
        m_World->NamedValues["Harvest"] = 12.75f;
        m_World->NamedValues["Iron"] = -3.5f;
        m_World->NPCNamesToSpawn = {"Orla", "Brun"};
        m_World->MusicTheme = "MapTheme7";
        m_World->PlayTimeHours = 1;
        m_World->PlayTimeMinutes = 12;
        m_World->PlayTimeSeconds = 30.0f;
        m_World->QuestSpawnRating = 0.5f;
    }

    // BuildGame again over a world a load has filled.
    void RebuildGame()
    {
        m_World->Clear();
        if (m_World->MapSettings != nullptr) {
            m_World->MapSettings->Release();
            m_World->MapSettings = nullptr;
        }
        BuildGame();
    }

    // BuildGame's world values without its players and definitions: what a
    // stream of a version far older than the players' and definitions'
    // records this build writes can hold (their writers lay out records
    // only as far back as CWorld::SAVE_STREAM_VERSION).
    void RebuildBareGame()
    {
        m_World->Clear();
        if (m_World->MapSettings != nullptr) {
            m_World->MapSettings->Release();
            m_World->MapSettings = nullptr;
        }
        UnloadDefinitions();
        BuildWorldValues();
    }

    std::vector<uint8_t> SaveBytes(int32_t version = CWorld::SAVE_STREAM_VERSION)
    {
        CTestLog log;
        CSaveArchive archive("world save test", version, CWorld::SAVE_BUILD_NUMBER, 1);
        EXPECT_EQ(m_World->SaveGame(&archive), 1) << log.Read();
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // Both phases over the bytes, into the emptied world.
    int Load(const std::vector<uint8_t>& bytes, int32_t version = CWorld::SAVE_STREAM_VERSION)
    {
        m_World->Clear();
        CSaveArchive archive("world save test", version, CWorld::SAVE_BUILD_NUMBER, 0);
        if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
            return -1;
        }
        if (!m_World->LoadGameQuickData(&archive)) {
            return -2;
        }
        return m_World->LoadGameWorld(&archive);
    }

    CTestPlayerDefinitions m_Definitions;
    DataDefFactoryFn m_PreviousFactory = nullptr;
};
}

TEST_F(WorldSave, SavedGamePlaysOnFromTheSameState)
{
    BuildGame();
    const std::vector<uint8_t> bytes = SaveBytes();

    ASSERT_EQ(Load(bytes), 1);
    EXPECT_EQ(m_World->TurnNumber, 11);
    EXPECT_EQ(m_World->LastAutosaveTurn, 10);
    EXPECT_EQ(m_World->NextUnitID, 42);
    EXPECT_EQ(m_World->NextCityID, 5);
    EXPECT_EQ(m_World->NextDynastyID, 3);
    EXPECT_EQ(m_World->WildlandsCount.load(), 2u);
    EXPECT_EQ(m_World->PlayerCount, 2);
    EXPECT_EQ(m_World->LocalPlayerIndex, 0);
    // The market comes back in whole amounts, truncated towards zero.
    EXPECT_FLOAT_EQ(m_World->NamedValues["Harvest"], 12.0f);
    EXPECT_FLOAT_EQ(m_World->NamedValues["Iron"], -3.0f);
    EXPECT_EQ(m_World->NPCNamesToSpawn, (std::vector<std::string>{"Orla", "Brun"}));
    EXPECT_EQ(m_World->MusicTheme, "MapTheme7");
    EXPECT_EQ(m_World->PlayTimeHours, 1);
    EXPECT_EQ(m_World->PlayTimeMinutes, 12);
    EXPECT_FLOAT_EQ(m_World->QuestSpawnRating, 0.5f);
    ASSERT_NE(m_World->MapSettings, nullptr);
    EXPECT_EQ(m_World->MapSettings->GetGamePacing(), 2);
    ASSERT_NE(m_World->MapData, nullptr);
    EXPECT_EQ(m_World->MapData->GetWidth(), 4u);

    CPlayer* human = m_World->GetPlayer(0);
    CPlayer* rival = m_World->GetPlayer(1);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(m_World->GetPlayer(2), nullptr);
    EXPECT_STREQ(human->GetName(), "Aldric");
    EXPECT_EQ(human->GetPlayerIndex(), 0);
    EXPECT_EQ(rival->GetControllerKind(), CPlayer::CONTROLLER_AI);
    EXPECT_TRUE(rival->IsAI());
    EXPECT_EQ(human->IsCreated(), 1);
    EXPECT_FLOAT_EQ(human->GetResourceAmount("Gold"), 125.0f);
    EXPECT_FLOAT_EQ(rival->GetResourceAmount("Mana"), 40.5f);
}

// Save, load, save: the same bytes but for each player's restored-from-save
// word, which the load sets; from then on saving and loading repeats the
// bytes exactly (the technology and history records included).
TEST_F(WorldSave, SaveLoadSaveGivesTheSameBytes)
{
    BuildGame();
    // The market is read back in whole amounts: whole amounts repeat.
    m_World->NamedValues["Harvest"] = 12.0f;
    m_World->NamedValues["Iron"] = -3.0f;
    m_World->GetPlayer(0)->GetHistory()->SetCell(2, 11, 1250);
    const std::vector<uint8_t> first = SaveBytes();
    ASSERT_EQ(Load(first), 1);
    EXPECT_EQ(m_World->GetPlayer(0)->GetHistory()->GetCell(2, 11), 1250);
    const std::vector<uint8_t> second = SaveBytes();
    ASSERT_EQ(first.size(), second.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        differing += first[i] != second[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 2u) << "one restored word per player";
    ASSERT_EQ(Load(second), 1);
    EXPECT_EQ(SaveBytes(), second);
}

// The save keeps no cast-id counter: after a load a new cast must not take
// the id of a spell's modifier lying on the map, or a spell that does not
// stack would take that modifier for its own cast's.
TEST_F(WorldSave, ACastAfterALoadTakesAnIdNoLoadedTileModifierHas)
{
    BuildGame();
    SmartPtr<COrvaneGameModifier> mire(new COrvaneGameModifier());
    mire->SetField("ModType", "Map");
    mire->SetField("Attribute", "Mire");
    mire->SetField("Duration", "2");
    SmartPtr<COrvaneGameModifierInstance> placed;
    placed.Attach(CreateGameModifierInstance(mire.Get()));
    placed->SetSourceName("Mire");
    placed->SetSourceType(CSpellDef::TYPE_ID);
    placed->SetCastID(7);
    m_World->PlaceGameModifierOnTile(1, 1, placed.Get(), 0);
    const std::vector<uint8_t> bytes = SaveBytes();

    ASSERT_EQ(Load(bytes), 1);
    ASSERT_TRUE(m_World->HasGameModifierInstance("Mire", 1, 1, 0, -1));
    EXPECT_EQ(m_World->NextCastID(), 8);
}

TEST_F(WorldSave, WorldPropsSurviveSaveAndLoad)
{
    RegisterWorldPropFactory();
    BuildGame();
    CWorldProp* prop = nullptr;
    m_World->CreateWorldProp(nullptr, 2, 1, "Prop_Driftwood", 0, 1, 0, &prop, 5, 0, 1.5f, 1);
    ASSERT_NE(prop, nullptr);
    const std::string name = prop->GetName();
    prop->Release();
    // A destroyed prop is not kept.
    m_World->CreateWorldProp(nullptr, 3, 2, "Prop_Stone", 0, 0, 0, &prop, 2, 0, 1.0f, 1);
    ASSERT_NE(prop, nullptr);
    prop->SetDestroyed(true, true);
    prop->Release();
    ASSERT_EQ(m_World->NextWorldPropID, 2);
    const std::vector<uint8_t> bytes = SaveBytes();

    ASSERT_EQ(Load(bytes), 1);
    EXPECT_EQ(m_World->GetNumWorldProps(false), 1);
    EXPECT_EQ(m_World->HasWorldPropAt(2, 1, false), 1);
    EXPECT_EQ(m_World->HasWorldPropAt(3, 2, false), 0);
    EXPECT_EQ(m_World->NextWorldPropID, 2);
    SmartPtr<CWorldMapObject> object;
    object.Attach(m_World->GetWorldProp(0));
    const CWorldProp* loaded = dynamic_cast<const CWorldProp*>(object.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), name);
    EXPECT_EQ(loaded->GetTileDesignName(), "Prop_Driftwood");
    EXPECT_EQ(loaded->GetObjectID(), 0);
    EXPECT_EQ(loaded->GetFacing(), 5);
    EXPECT_FLOAT_EQ(loaded->GetScale(), 1.5f);
    EXPECT_EQ(loaded->GetMatchTerrainProps(), 1);
    EXPECT_EQ(loaded->GetKind(), 15);
    EXPECT_TRUE(loaded->IsRegistered());
    object.Reset();
    m_World->Clear();
    DestroyAllGameObjects();
    ResetGameObjectFactories();
}

TEST_F(WorldSave, AWorldPropOffTheMapIsRefused)
{
    RegisterWorldPropFactory();
    BuildGame();
    m_World->CreateWorldProp(nullptr, 9, 1, "Prop_Driftwood", 0, 0, 0, nullptr, 0, 0, 1.0f, 1);
    const std::vector<uint8_t> bytes = SaveBytes();
    CTestLog log;
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_EQ(log.Count("lies off the map"), 1u);
    EXPECT_EQ(m_World->GetNumWorldProps(false), 0);
    EXPECT_EQ(m_World->GetPlayer(0), nullptr);
    m_World->Clear();
    DestroyAllGameObjects();
    ResetGameObjectFactories();
}

TEST_F(WorldSave, DamagedStreamIsRefusedWholeAndLeavesTheWorldEmpty)
{
    BuildGame();
    const std::vector<uint8_t> good = SaveBytes();
    struct SCase
    {
        const char* name;
        size_t cut;   // bytes taken off the end
    };
    const SCase cases[] = {
        {"last value missing", 4},
        {"one byte short", 1},
        // 172 bytes follow the players: this ends inside the last record.
        {"cut inside the last player", 182},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        ASSERT_GT(bytes.size(), c.cut);
        bytes.resize(bytes.size() - c.cut);
        CTestLog log;
        const int loaded = Load(bytes);
        EXPECT_EQ(loaded, 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
            EXPECT_EQ(m_World->GetPlayer(i), nullptr);
        }
        EXPECT_EQ(m_World->TurnNumber, 1);
        EXPECT_EQ(m_World->NextUnitID, 0);
        EXPECT_TRUE(m_World->NamedValues.empty());
    }
}

TEST_F(WorldSave, HostileGoodieHutSectionIsRefused)
{
    BuildGame();
    std::vector<uint8_t> bytes = SaveBytes();
    // Find the player count (32 slots) after the nine empty sections and
    // make the goodie hut count before it nonzero.
    const uint8_t pattern[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    *(at + 4) = 3;   // goodie huts: 3, over bytes that are no hut records
    CTestLog log;
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(m_World->GetPlayer(0), nullptr);
}

// Streams of the versions before and after each change of the world's own
// part, written by the world's writer at that version: the older ones read
// without the values they lack.
TEST_F(WorldSave, StreamsOfOlderVersionsReadWithoutWhatTheyLack)
{
    struct SCase
    {
        int32_t version;
        int32_t hours;
        int32_t minutes;
        float seconds;
        uint32_t wildlandsCounter;
    };
    const SCase cases[] = {
        {163, 0, 0, 0.0f, 0}, {164, 0, 0, 0.0f, 2}, {214, 0, 0, 0.0f, 2}, {215, 1, 12, 30.0f, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        RebuildBareGame();
        const std::vector<uint8_t> bytes = SaveBytes(c.version);
        CTestLog log;
        ASSERT_EQ(Load(bytes), 1) << log.Read();
        EXPECT_EQ(m_World->PlayTimeHours, c.hours);
        EXPECT_EQ(m_World->PlayTimeMinutes, c.minutes);
        EXPECT_FLOAT_EQ(m_World->PlayTimeSeconds, c.seconds);
        // The counter after the player slots: without it, the areas read
        // (none here) number the next one.
        EXPECT_EQ(m_World->WildlandsCount.load(), c.wildlandsCounter);
        EXPECT_EQ(m_World->TurnNumber, 11);
        EXPECT_EQ(m_World->NextCityID, 5);
        EXPECT_FLOAT_EQ(m_World->QuestSpawnRating, 0.5f);
    }
}

// A campaign's stream carries the open campaign book from version 156 on:
// once, after which the world holds none; the loaded game opens it again.
TEST_F(WorldSave, TheOpenCampaignBookTravelsOnceFromItsVersion)
{
    CTestGameContext campaign;
    campaign.m_GameType = IGameContext::GAME_CAMPAIGN;
    struct SCase
    {
        int32_t version;
        bool carried;
    };
    for (const SCase& c : {SCase{155, false}, SCase{156, true}}) {
        SCOPED_TRACE(c.version);
        SetGameContext(&campaign);
        RebuildBareGame();
        SmartPtr<CGameTriggerResult_OpenCampaignBook> book(new CGameTriggerResult_OpenCampaignBook());
        m_World->SetCampaignBook(book.Get());
        const std::vector<uint8_t> first = SaveBytes(c.version);
        EXPECT_EQ(m_World->CampaignBook == nullptr, c.carried);
        const std::vector<uint8_t> second = SaveBytes(c.version);
        EXPECT_EQ(first.size() > second.size(), c.carried);
        SetGameContext(nullptr);
        CTestLog log;
        ASSERT_EQ(Load(first), 1) << log.Read();
        EXPECT_EQ(GetShellGameContext().GetGameType(), IGameContext::GAME_CAMPAIGN);
        EXPECT_EQ(m_World->CampaignBook != nullptr, c.carried);
        m_World->SetCampaignBook(nullptr);
        ASSERT_EQ(Load(second), 1) << log.Read();
        EXPECT_EQ(m_World->CampaignBook, nullptr);
        GetShellGameContext().ResetAll();
    }
}

// A stream is taken from this build or from one that stamps no build
// number (-1); any other build's is refused before anything is read.
TEST_F(WorldSave, OnlyThisBuildOrNoBuildNumberIsAccepted)
{
    struct SCase
    {
        int32_t build;
        int expected;   // Load's answer: 1 loaded, -1 refused at the header
    };
    for (const SCase& c : {SCase{CWorld::SAVE_BUILD_NUMBER, 1}, SCase{CSaveArchive::NO_BUILD_NUMBER, 1},
                           SCase{CWorld::SAVE_BUILD_NUMBER + 1, -1}}) {
        SCOPED_TRACE(c.build);
        RebuildGame();
        CSaveArchive archive("build test", CWorld::SAVE_STREAM_VERSION, c.build, 1);
        ASSERT_EQ(m_World->SaveGame(&archive), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
        CTestLog log;
        EXPECT_EQ(Load(std::vector<uint8_t>(bytes, bytes + length)), c.expected);
    }
}

TEST_F(WorldSave, DescriptionNamesTheLivingMajorPlayers)
{
    class CTestComputerPlayer : public CPlayer
    {
    public:
        bool IsAI() const override { return true; }
        const char* GetDifficultyName() const override { return "Normal"; }
    };
    BuildGame();
    CPlayer* computer = new CTestComputerPlayer();
    computer->SetName("Brun");
    computer->SetControllerKind(CPlayer::CONTROLLER_AI);
    m_World->AddPlayer(computer);
    CPlayer* dead = new CPlayer();
    dead->SetName("Gone");
    dead->SetDead(1);
    m_World->AddPlayer(dead);

    m_World->GetPlayer(1)->SetDead(1);
    CTestTextTables tables("[TABLEALIAS SaveGames]\n[Version] Version\n[MapSize] Map\n[LivingPlayers] Living\n"
                           "[AI] AI\n[TABLEALIAS General]\n[Turn] Turn\n");

    // The first name never carries the computer-player suffix.
    EXPECT_EQ(m_World->BuildSaveDescription(), "Version \nTurn 11\nMap 4 x 3\nLiving Aldmark, Brun (AI Normal)");

    // A faction is listed by its display name, not its internal one.
    SmartPtr<CFactionConfig> aldmark;
    aldmark.Attach(m_World->GetPlayer(0)->GetFaction());
    ASSERT_TRUE(aldmark);
    aldmark->SetField("DisplayName", "Crown of Aldmark");
    EXPECT_EQ(m_World->BuildSaveDescription(),
              "Version \nTurn 11\nMap 4 x 3\nLiving Crown of Aldmark, Brun (AI Normal)");
}

// The running spell victory comes back with its turns and caster; a game
// saved before it was carried ends at the outcome word and has none; a
// damaged record refuses the game.
TEST_F(WorldSave, SpellVictoryCountdownIsSavedAndBoundedWhenRead)
{
    BuildGame();
    m_World->StartSpellVictory(1, 3.0f);
    const std::vector<uint8_t> good = SaveBytes();
    ASSERT_EQ(Load(good), 1);
    EXPECT_EQ(m_World->SpellVictoryRunning, 1);
    EXPECT_FLOAT_EQ(m_World->SpellVictoryTurns, 3.0f);
    EXPECT_EQ(m_World->SpellVictoryPlayer, 1);

    // The record is the last 12 bytes: flag, turns, player.
    const size_t at = good.size() - 12;
    auto withWord = [&](size_t offset, uint32_t word) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < 4; ++i) {
            bytes[at + offset + i] = uint8_t(word >> (8 * i));
        }
        return bytes;
    };
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int loaded;
    };
    const SCase cases[] = {
        {"older save without it", std::vector<uint8_t>(good.begin(), good.begin() + long(at)), 1},
        {"flag neither 0 nor 1", withWord(0, 2), 0},
        {"negative turns", withWord(4, 0xBF800000u), 0},
        {"turns not a number", withWord(4, 0x7FC00000u), 0},
        {"player past the slots", withWord(8, 32), 0},
        {"player -1 while running", withWord(8, 0xFFFFFFFFu), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->StartSpellVictory(0, 5.0f);
        CTestLog log;
        EXPECT_EQ(Load(c.bytes), c.loaded);
        EXPECT_EQ(m_World->SpellVictoryRunning, 0) << "none running";
        EXPECT_EQ(log.Count("ERROR: spell victory record damaged"), c.loaded == 1 ? 0u : 1u);
    }
}

// The world's record carries the trigger manager from the version that
// introduced the block on; an older record loads without it.
TEST_F(WorldSave, TheTriggerManagerTravelsInTheWorldRecord)
{
    BuildGame();
    CreateTriggerManager();
    CTriggerManager& manager = *GetTriggerManager();
    manager.SetMapSize(4, 3);
    SmartPtr<CGameTrigger> countdown;
    countdown.Attach(manager.CreateTrigger(CGameTrigger::KIND_TURN_COUNTDOWN, 1));
    countdown->SetField("TurnCount", "3");
    countdown->SetField("WorldTile", "2,1");
    manager.AddTrigger(countdown.Get());
    manager.FireTriggers(CGameTrigger::KIND_TURN_COUNTDOWN, nullptr, nullptr);
    SmartPtr<CGameRestriction> gate;
    gate.Attach(manager.CreateRestriction(CGameRestriction::KIND_BLOCK_TILES, 1));
    gate->SetField("BlockedTile", "1,1");
    manager.AddRestriction(gate.Get());
    manager.SetRestrictionActive(gate->GetRestrictionID(), 1);
    manager.QueueGoodieHut("Hut_Ruins", 3, 2, 4);
    manager.QueueUnitSpawn("Wolf", 1, 2, 3, 2, 1, 5, 6, "not saved");
    manager.AddCampaignLogEntry("The road is closed.", 1, 1);
    manager.AddToTriggerCounter("Wolves", 2);
    countdown.Reset();
    gate.Reset();

    const int32_t version = CTriggerManager::TRIGGER_BLOCK_SAVE_VERSION;
    const std::vector<uint8_t> bytes = SaveBytes(version);
    manager.Clear();
    ASSERT_EQ(Load(bytes, version), 1);
    std::vector<CGameTrigger*> triggers;
    ASSERT_EQ(manager.GetAllTriggers(triggers), 1);
    auto* loaded = dynamic_cast<CGameTrigger_TurnCountdown*>(triggers[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTurnCount(), 2) << "the lowered count is what travels";
    triggers[0]->Release();
    std::vector<CTriggerManager::TriggerRef> atTile;
    EXPECT_EQ(manager.GetTriggersAtTile(2, 1, atTile), 1);
    EXPECT_EQ(manager.IsRestrictionActive(CGameRestriction::KIND_BLOCK_TILES, -1), 1);
    ASSERT_EQ(manager.GetPendingGoodieHuts().size(), 1u);
    ASSERT_EQ(manager.GetPendingUnitSpawns().size(), 1u);
    EXPECT_EQ(manager.GetPendingUnitSpawns().front().player, 1);
    EXPECT_EQ(manager.GetPendingUnitSpawns().front().second, 5);
    EXPECT_EQ(manager.GetPendingUnitSpawns().front().text, "");
    ASSERT_EQ(manager.GetCampaignLog().size(), 1u);
    EXPECT_EQ(manager.GetTriggerCounter("Wolves"), 2);
    // A first load restores a word per player (see above): from the second
    // save on the bytes repeat.
    const std::vector<uint8_t> second = SaveBytes(version);
    ASSERT_EQ(Load(second, version), 1);
    EXPECT_EQ(SaveBytes(version), second);

    // A record of the version before carries no block and still loads.
    const std::vector<uint8_t> old = SaveBytes(version - 1);
    EXPECT_LT(old.size(), bytes.size());
    manager.Clear();
    ASSERT_EQ(Load(old, version - 1), 1);
    EXPECT_EQ(manager.GetAllTriggers(triggers), 0);
    DestroyTriggerManager();
}

// From its version on the world record keeps the game thread's generator: a
// loaded game, once set up, draws what the saved one went on to draw,
// whatever the load and the set-up drew meanwhile; a save made by the work
// between turns keeps the state the game goes on from after that work; an
// older record loads with the generator as it stands and says so.
TEST_F(WorldSave, TheRandomStateTravelsInTheWorldRecord)
{
    BuildGame();
    const int32_t version = RANDOM_STATE_SAVE_VERSION;
    platform::CrtSrand(4242);
    platform::CrtRand();
    const std::vector<uint8_t> bytes = SaveBytes(version);
    std::vector<int> saved(6);
    for (int& draw : saved) {
        draw = platform::CrtRand();
    }

    platform::CrtSrand(7);
    ASSERT_EQ(Load(bytes, version), 1);
    platform::CrtRand();
    m_World->ResumeLoadedRandomState();
    std::vector<int> loaded(saved.size());
    for (int& draw : loaded) {
        draw = platform::CrtRand();
    }
    EXPECT_EQ(loaded, saved);
    const uint32_t drawnOn = platform::CrtRandState();
    m_World->ResumeLoadedRandomState();
    EXPECT_EQ(platform::CrtRandState(), drawnOn) << "the saved state is given back once";

    m_World->ResumeSeed = 99;
    std::vector<uint8_t> betweenTurns;
    {
        const CBetweenTurnsWork work;
        betweenTurns = SaveBytes(version);
    }
    ASSERT_EQ(Load(betweenTurns, version), 1);
    m_World->ResumeLoadedRandomState();
    EXPECT_EQ(platform::CrtRandState(), 99u);

    const std::vector<uint8_t> older = SaveBytes(version - 1);
    CTestLog log;
    ASSERT_EQ(Load(older, version - 1), 1);
    const uint32_t standing = platform::CrtRandState();
    m_World->ResumeLoadedRandomState();
    EXPECT_EQ(platform::CrtRandState(), standing);
    EXPECT_EQ(log.Count("keeps no random state; its random numbers start afresh"), 1u);
}
