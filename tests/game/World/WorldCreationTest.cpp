/*
 * Checks how the world makes units, boats, champions, players, NPCs and map-start objects, and how
 * the world object and its camera come and go. The main fixture adds unit factories, difficulty
 * levels and two unit types to the shared world fixture and withdraws them afterwards. Cases
 * mostly call a creation method on m_World, then read the id counter, unit lists, player slots and
 * log. A unit returned by a creation call carries a reference that the case releases, while
 * players stay with the world. Factions and unit types must be registered before the calls that
 * look them up by name.
 */
#include "WorldTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/TestTextTables.h"

#include "game/AI/AISkeleton.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/AI/AIDifficultyLevel.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The champion and caravan classes as the game object manager makes them.
template <EUnitClass Class>
class CTestUnitOfClass : public CUnit
{
public:
    explicit CTestUnitOfClass(const SUnitConstruction& args)
        : CUnit(args.unitType, args.groupingType, args.formation)
    {
        // Every instantiation of the template has its own counter, so caravans are not mixed with
        // champions. Counting in constructor and destructor shows when a unit is really freed, not
        // just released.
        ++s_Live;
    }
    ~CTestUnitOfClass() override { --s_Live; }
    EUnitClass GetUnitClass() const override { return Class; }
    // The units of the class not yet freed.
    static inline int32_t s_Live = 0;
    // Both champion kinds answer true and a caravan false, decided by the template argument alone.
    bool IsChampion() const override { return Class == UNIT_CLASS_CHAMPION || Class == UNIT_CLASS_NPC_CHAMP; }
};

// Gives each class a plain function whose address fits the factory table; the table's entries are
// picked by unit class.
template <EUnitClass Class>
CMobileGameObject* ConstructTestUnit(const SUnitConstruction& args)
{
    return new CTestUnitOfClass<Class>(args);
}

// The default names of a small game's units and boats.
const char* const CREATION_TEXTS = "[TABLEALIAS DefaultObjectNames]\n"
                                   "[Unit] Troop\n"
                                   "[Boat] Vessel\n";

// Fixture for the creation tests. It borrows the unit types it registers and keeps them in
// m_Types, so that TearDown can take exactly those out of the registry again.
class WorldCreationTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SGameObjectFactories& factories = GetGameObjectFactories();
        // The factory table is shared by the whole process, so these three entries are set back to
        // null in TearDown and do not reach other tests.
        factories.constructUnit[UNIT_CLASS_CARAVAN] = &ConstructTestUnit<UNIT_CLASS_CARAVAN>;
        factories.constructUnit[UNIT_CLASS_NPC_CHAMP] = &ConstructTestUnit<UNIT_CLASS_NPC_CHAMP>;
        factories.constructUnit[UNIT_CLASS_CHAMPION] = &ConstructTestUnit<UNIT_CLASS_CHAMPION>;
        // Index 3, the default, is "Normal"; "Hard" doubles starting gold.
        for (const char* name : {"Easy", "Hard", "Expert", "Normal"}) {
            CAIDifficultyLevel* level = FindOrCreateAIDifficultyLevel(name);
            ASSERT_NE(level, nullptr);
            if (std::string(name) == "Hard") {
                // A ratio of 2 turns 100 starting Gold into 200 for a computer player, which the
                // gold test below relies on.
                level->SetField("AIStartingFundsRatio", "2");
            }
            // Gives back the reference that the lookup returned; the level stays in the list until
            // ClearAIDifficultyLevels.
            level->Release();
        }
        m_Soldier = AddUnitType("Soldier", {{"DisplayName", "Soldier"}});
        // Movement over water is what makes this type a boat when it is asked for as a plain unit.
        m_Ship = AddUnitType("Ship", {{"DisplayName", "Ship"}, {"MovementType", "Water"}});
    }

    void TearDown() override
    {
        // The base fixture goes first. The types, factions and levels that its units and players
        // may still refer to are withdrawn only after it.
        WorldTest::TearDown();
        ClearAIDifficultyLevels();
        SGameObjectFactories& factories = GetGameObjectFactories();
        factories.constructUnit[UNIT_CLASS_CARAVAN] = nullptr;
        factories.constructUnit[UNIT_CLASS_NPC_CHAMP] = nullptr;
        factories.constructUnit[UNIT_CLASS_CHAMPION] = nullptr;
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
        ClearFactionList();
    }

    // Registered for the test; borrowed.
    CUnitType* AddUnitType(const char* name, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        // The fields are a list of pairs and not a map because a name may occur twice and each
        // occurrence counts: two "NPCPartyMember" entries give a unit two companions.
        for (const auto& field : fields) {
            type->SetField(field.first, field.second);
        }
        EXPECT_EQ(RegisterUnitType(type), 1);
        m_Types.push_back(type);
        return type;
    }

    // The kind decides what sort of player the faction gets. A null allegiance leaves that setting
    // untouched, and an empty sovereign name means that no unit type is named.
    CFactionConfig* AddFaction(const char* name, int32_t kind, const char* sovereign = "",
                               const char* allegiance = nullptr)
    {
        CFactionConfig* faction = new CFactionConfig();
        faction->SetInternalName(name, 1);
        faction->SetField("DisplayName", name);
        faction->SetField("SovereignUnitType", sovereign);
        faction->SetFactionKind(kind);
        if (allegiance != nullptr) {
            faction->SetAllegiance(allegiance);
        }
        RegisterFaction(faction);
        return faction;
    }

    // The grid becomes the world map (the world takes its own reference).
    void UseMap(const std::vector<std::string>& rows)
    {
        // Each string is a row and each letter a tile, L for land and W for water. {"LLL", "LLL"}
        // is therefore a map three tiles wide and two high.
        m_Grid.Build(rows);
        // The grid member keeps holding the map as well, so without this extra reference the
        // world's release would use up the grid's.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
    }

    static int32_t TileX(const CBasicGameObject* object) { return object->GetTileX(); }

    CTestGrid m_Grid;
    // Supplies the default object names while the fixture lives, so an unnamed unit becomes
    // "Troop" and an unnamed boat "Vessel", each followed by a number.
    CTestTextTables m_Texts{CREATION_TEXTS};
    std::vector<CUnitType*> m_Types;
    CUnitType* m_Soldier = nullptr;
    CUnitType* m_Ship = nullptr;
};

bool Contains(const std::list<CWorldUnit*>& list, const CWorldUnit* unit)
{
    for (const CWorldUnit* listed : list) {
        if (listed == unit) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST_F(WorldCreationTest, UnitIdsFollowTheCounterAndNeverRepeatAnExplicitId)
{
    // Starting from 3, the explicit id 7 moves the counter to 8, the lower id 2 leaves it there,
    // and the automatic unit takes 8 and moves it to 9.
    m_World->NextUnitID = 3;
    CWorldUnit* explicitUnit = m_World->CreateUnit(-1, "", 1, 1, m_Soldier, 1, 7, -1);
    ASSERT_NE(explicitUnit, nullptr);
    EXPECT_EQ(explicitUnit->GetObjectID(), 7);
    EXPECT_EQ(explicitUnit->GetName(), "Troop 3");   // the counter at the call, not the id
    EXPECT_EQ(m_World->NextUnitID, 8);

    CWorldUnit* lowId = m_World->CreateUnit(-1, "Guard", 1, 1, m_Soldier, 1, 2, -1);
    ASSERT_NE(lowId, nullptr);
    // An explicit id below the counter is used as given and must not pull the counter back, or ids
    // already handed out would come up again.
    EXPECT_EQ(lowId->GetObjectID(), 2);
    EXPECT_EQ(m_World->NextUnitID, 8);

    // An id of -1 asks for the next one from the counter.
    CWorldUnit* automatic = m_World->CreateUnit(-1, "Scout", 1, 1, m_Soldier, 1, -1, -1);
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetObjectID(), 8);
    EXPECT_EQ(m_World->NextUnitID, 9);
    EXPECT_EQ(m_World->GetNumUnits(), 3);
    // Only the references returned to the test are given up here; the world's own list still holds
    // the units.
    for (CWorldUnit* unit : {explicitUnit, lowId, automatic}) {
        unit->Release();
    }
}

TEST_F(WorldCreationTest, EachUnitClassIsListedAndOwnedAsItsClassRequires)
{
    m_World->NextUnitID = 0;
    CPlayer* owner = new CPlayer();
    // The first player gets slot 0, which is the owner passed to the creation calls below.
    ASSERT_EQ(m_World->AddPlayer(owner), 0);

    // A boat type asked for as a unit becomes a boat, named from "Boat".
    CWorldUnit* boat = m_World->CreateUnit(0, "", 2, 3, m_Ship, 1, -1, -1);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->GetName(), "Vessel 0");
    EXPECT_TRUE(boat->IsWaterObject());
    EXPECT_TRUE(Contains(m_World->Units, boat));
    EXPECT_TRUE(Contains(m_World->Boats, boat));
    EXPECT_EQ(TileX(boat), 2);
    EXPECT_EQ(boat->GetTileY(), 3);

    // A caravan cannot be a boat: nothing made, no id taken.
    const int32_t counter = m_World->NextUnitID;
    // The refusal has to come before an id is drawn. Otherwise a failed call would leave a gap in
    // the numbering, which the unchanged counter rules out.
    EXPECT_EQ(m_World->CreateCaravan(0, "", 2, 3, m_Ship, 1, -1), nullptr);
    EXPECT_EQ(m_World->NextUnitID, counter);

    // A champion keeps an empty name; a missing one gets the default.
    CWorldUnit* unnamedChampion = m_World->CreateChampion(0, "", 1, 1, 0, m_Soldier, 1, -1, -1, 0);
    // Null and "" are different requests for a champion: null asks for the default name, while ""
    // is a name in its own right.
    CWorldUnit* defaultChampion = m_World->CreateChampion(0, nullptr, 1, 1, 0, m_Soldier, 1, -1, -1, 0);
    ASSERT_NE(unnamedChampion, nullptr);
    ASSERT_NE(defaultChampion, nullptr);
    EXPECT_EQ(unnamedChampion->GetName(), "");
    // With an automatic id the counter at the call is also the unit's id, so name and id agree
    // here, unlike for the explicit id 7 above.
    EXPECT_EQ(defaultChampion->GetName(), "Troop " + std::to_string(defaultChampion->GetObjectID()));
    // Champions are counted twice over, once among the champions and once among all units. Two
    // champions and the boat therefore give 2 and 3.
    EXPECT_EQ(owner->GetNumChampions(), 2u);
    EXPECT_EQ(owner->GetNumUnits(), 3u);   // the boat and the champions

    // The last argument is the roaming radius; the other calls pass -1 there.
    CWorldUnit* roamer = m_World->CreateUnit(0, "Roamer", 4, 4, m_Soldier, 1, -1, 3);
    ASSERT_NE(roamer, nullptr);
    EXPECT_EQ(roamer->GetRoamRadius(), 3);
    EXPECT_EQ(owner->GetNumUnits(), 4u);

    for (CWorldUnit* unit : {boat, unnamedChampion, defaultChampion, roamer}) {
        unit->Release();
    }
}

TEST_F(WorldCreationTest, CreateUnitByClassPicksTheFactoryRaisesLevelZeroAndSetsFacing)
{
    // A boat has no unit class of its own. Its row expects the plain class and is told apart by
    // its place in the world's boat list, even though the Soldier type used here does not move on
    // water.
    struct SCase { const char* name; int32_t unitClass; EUnitClass made; bool boat; };
    const SCase cases[] = {
        {"ordinary", CWorld::UNIT_CLASS_CODE_UNIT, UNIT_CLASS_UNIT, false},
        {"unknown class", 9, UNIT_CLASS_UNIT, false},
        {"caravan", CWorld::UNIT_CLASS_CODE_CARAVAN, UNIT_CLASS_CARAVAN, false},
        {"npc champion", CWorld::UNIT_CLASS_CODE_NPC_CHAMPION, UNIT_CLASS_NPC_CHAMP, false},
        {"champion", CWorld::UNIT_CLASS_CODE_CHAMPION, UNIT_CLASS_CHAMPION, false},
        {"boat", CWorld::UNIT_CLASS_CODE_BOAT, UNIT_CLASS_UNIT, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The level passed is 0 and must come out as 1. The final argument, 5, is the facing read
        // back below.
        CWorldUnit* made = m_World->CreateUnitByClass(c.unitClass, -1, "Unit", 1, 2, m_Soldier, 0, 0, -1, -1, 5);
        ASSERT_NE(made, nullptr);
        CUnit* unit = dynamic_cast<CUnit*>(made);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetUnitClass(), c.made);
        EXPECT_EQ(unit->GetLevel(), 1);
        EXPECT_EQ(unit->GetFacing(), 5);
        EXPECT_EQ(Contains(m_World->Boats, made), c.boat);
        made->Release();
    }
}

TEST_F(WorldCreationTest, CreatePlayerObjectMakesTheClassOfTheKindInTheNextSlot)
{
    // Registration order matters: "Aldmark" comes first, so it is the faction an unknown name
    // falls back to further down.
    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD);
    AddFaction("WildCreatures", CFactionConfig::KIND_CREATURE);

    // The second argument selects the kind of player: 0 makes a human here, while the calls with 1
    // and 6 make the creatures' player and a computer opponent.
    CPlayer* human = m_World->CreatePlayerObject("Aldmark", 0, nullptr, 1);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->IsAI());

    CTestLog log;
    CPlayer* creatures = m_World->CreatePlayerObject("WildCreatures", 1, nullptr, 1);
    ASSERT_NE(creatures, nullptr);
    EXPECT_TRUE(creatures->IsAI());
    EXPECT_EQ(creatures->IsHuman(), 0);
    EXPECT_STREQ(creatures->GetDifficultyName(), "Normal");   // map-settings index 3 without settings
    EXPECT_EQ(m_World->WildCreaturesPlayerIndex, 1);

    // An unknown faction falls back to the first; the named difficulty wins.
    CPlayer* opponent = m_World->CreatePlayerObject("Nowhere", 6, "Hard", 1);
    ASSERT_NE(opponent, nullptr);
    EXPECT_STREQ(opponent->GetDifficultyName(), "Hard");
    EXPECT_NE(log.Read().find("CreatePlayer: Saved faction couldn't be found"), std::string::npos);
    EXPECT_NE(log.Read().find("Player faction Aldmark is set to difficulty Hard"), std::string::npos);

    EXPECT_EQ(human->GetPlayerIndex(), 0);
    EXPECT_EQ(opponent->GetPlayerIndex(), 2);
    // All three players take a slot, but the creatures' player is not a major one, so the two
    // counts differ by one.
    EXPECT_EQ(m_World->PlayerCount, 3);
    EXPECT_EQ(m_World->MajorPlayerCount, 2u);   // the human and the opponent
}

TEST_F(WorldCreationTest, CreatePlayerObjectRefusesWithoutFactionsOrFreeSlots)
{
    CTestLog log;
    // With no faction registered there is not even a fallback, so the call returns null and no
    // slot is used.
    EXPECT_EQ(m_World->CreatePlayerObject("Aldmark", 0, nullptr, 1), nullptr);
    EXPECT_NE(log.Read().find("CreatePlayer: No valid faction config found to create player"), std::string::npos);
    EXPECT_EQ(m_World->PlayerCount, 0);

    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD);
    m_World->IsGameRunning = 1;
    for (int32_t i = 0; i < CWorld::MAX_PLAYERS; ++i) {
        ASSERT_NE(m_World->CreatePlayerObject("Aldmark", 6, nullptr, 1), nullptr);
    }
    // Each slot is taken by now. The call must return null and leave both counts at the maximum.
    EXPECT_EQ(m_World->CreatePlayerObject("Aldmark", 6, nullptr, 1), nullptr);
    EXPECT_EQ(m_World->PlayerCount, CWorld::MAX_PLAYERS);
    EXPECT_EQ(m_World->GetNumPlayers(), CWorld::MAX_PLAYERS);
}

TEST_F(WorldCreationTest, CreatePlayerPlacesTheSovereignOnTheStartTileWithItsResources)
{
    CTestLog log;
    UseMap({"LLLLL", "LLLLL", "LLLLL"});
    // The map's only start location, at column 3 of row 1. The player below is made with tile -1,
    // -1, which has it look here.
    m_Grid.Map().AddStartLocation(3, 1, 0, 0, 0, 0);
    CUnitType* queen = AddUnitType("Queen", {{"DisplayName", "Queen Ysolde"}, {"IsSovereign", "1"}});
    // The sovereign's modifiers ask for resources near the start.
    const std::vector<std::tuple<const char*, const char*, float>> asks = {
        {"StartPositionHasResource", "Iron", 2.0f},
        {"StartPositionHasResource", "Horses", 1.0f},
        {"StartPositionLacksResource", "horses", 0.0f}};
    for (const auto& [attribute, resource, count] : asks) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetKeepAlive(0);
        modifier->Attribute = attribute;
        modifier->StrVal = resource;
        modifier->Value = count;
        queen->AddModifier(modifier.Get());
    }
    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD, "Queen");

    CPlayer* player = m_World->CreatePlayer("Aldmark", nullptr, 1, nullptr, 0, nullptr, -1, -1);
    ASSERT_NE(player, nullptr);
    // The third argument marks the human player of this machine, so its slot becomes the local
    // player index.
    EXPECT_EQ(m_World->LocalPlayerIndex, 0);
    int32_t x = -1;
    int32_t y = -1;
    player->GetStartTile(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(player->IsCreated(), 1);

    CBasicGameObject* sovereign = player->GetSovereign();
    ASSERT_NE(sovereign, nullptr);
    EXPECT_EQ(sovereign->GetName(), "Queen Ysolde");
    EXPECT_EQ(sovereign->GetTileX(), 3);
    EXPECT_EQ(sovereign->GetTileY(), 1);
    // GetSovereign returned a reference, which has to be given back once the checks are done.
    sovereign->Release();
    // A resource the sovereign both has and lacks is not placed; the other
    // goes to the world's own placement, which knows no "Iron" here.
    EXPECT_EQ(log.Count("WARNING: CWorld::PlaceResourceNearTile: no resource type 'Iron'"), 1u);
    EXPECT_EQ(log.Count("WARNING: CWorld::PlaceResourceNearTile: no resource type 'Horses'"), 0u);
}

TEST_F(WorldCreationTest, CreatePlayerWithoutSovereignTypeOrStartTileStillMakesThePlayer)
{
    UseMap({"LL"});
    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD, "Nobody");
    CTestLog log;
    // The tile is given as 1, 0 here, so no start location is needed. The missing sovereign type
    // leads to a warning, not to a failed call.
    CPlayer* player = m_World->CreatePlayer("Aldmark", nullptr, 0, nullptr, 6, nullptr, 1, 0);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(log.Read().find("WARNING: Could not find sovereign unit for player: Aldmark"), std::string::npos);
    EXPECT_EQ(player->GetSovereign(), nullptr);

    // The map has no start location: the next player has no tile.
    CPlayer* second = m_World->CreatePlayer("Aldmark", nullptr, 0, nullptr, 6, nullptr, -1, -1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(log.Read().find("No valid starting point found for Aldmark."), std::string::npos);
    // Neither player got a sovereign: the first lacks the unit type, the second lacks a tile too.
    EXPECT_EQ(m_World->GetNumUnits(), 0);
}

TEST_F(WorldCreationTest, SpecialPlayersTakeTheirIndicesAndSkipMissingFactions)
{
    AddFaction("WildCreatures", CFactionConfig::KIND_CREATURE);
    AddFaction("ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, "", "Empire");

    // The order of these calls decides the slots. The creatures' player takes 0, the wildlands
    // call takes none, and the Empire's NPC player therefore gets 1.
    m_World->CreateWildCreatures();
    m_World->CreateWildlandsPlayer();   // no "WildlandsPlayer" faction: nothing
    m_World->CreateChampNPCPlayers();   // only the Empire's exists

    EXPECT_EQ(m_World->PlayerCount, 2);
    EXPECT_EQ(m_World->WildCreaturesPlayerIndex, 0);
    EXPECT_EQ(m_World->WildlandsPlayerIndex, -1);
    CPlayer* npcs = m_World->GetPlayer(1);
    ASSERT_NE(npcs, nullptr);
    EXPECT_EQ(npcs->GetControllerKind(), CPlayer::CONTROLLER_CHAMP_NPC);
    EXPECT_STREQ(npcs->GetName(), "NPCs");
    // The argument is an allegiance and the result a player index. Here 1 is the Empire, whose
    // player is in slot 1, and allegiance 0 has no player, which gives -1.
    EXPECT_EQ(m_World->FindChampNPCPlayer(1), 1);
    EXPECT_EQ(m_World->FindChampNPCPlayer(0), -1);
    EXPECT_EQ(m_World->MajorPlayerCount, 0u);
}

TEST_F(WorldCreationTest, CreateNPCFallsBackToTheFirstNPCPlayerAndBringsItsParty)
{
    UseMap({"LLL", "LLL"});
    // Only the Empire has an NPC player, so a knight of the Kingdom finds none of its own and goes
    // to the first one there is, in slot 0.
    AddFaction("ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, "", "Empire");
    m_World->CreateChampNPCPlayers();
    // The display name is left empty so that the party member has to fall back to the type's
    // internal name, "Squire".
    AddUnitType("Squire", {{"DisplayName", ""}});
    // Of the two party members, "Squire" can be made and "Missing" cannot. The unknown one is left
    // out and does not stop the rest, so two units exist afterwards.
    AddUnitType("Knight", {{"DisplayName", "Sir Aldo"}, {"Allegiance", "Kingdom"}, {"NPCPartyMember", "Squire"},
                           {"NPCPartyMember", "Missing"}});

    CTestLog log;
    CWorldUnit* knight = m_World->CreateNPC("Knight", 2, 1, 2, -1, -1, 4);
    ASSERT_NE(knight, nullptr);
    EXPECT_NE(log.Read().find("WARNING: NPC Knight has an invalid allegiance Kingdom"), std::string::npos);
    EXPECT_EQ(knight->GetOwner(), 0);
    EXPECT_EQ(knight->GetName(), "Sir Aldo");
    EXPECT_EQ(knight->GetFacing(), -1);
    EXPECT_EQ(dynamic_cast<CUnit*>(knight)->GetUnitClass(), UNIT_CLASS_NPC_CHAMP);
    EXPECT_EQ(m_World->GetNumUnits(), 2);

    // The squire came along as the knight's army.
    CUnit* leader = dynamic_cast<CUnit*>(knight);
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->GetArmyMemberCount(), 1u);
    CUnit* squire = leader->GetArmyMember(0);
    ASSERT_NE(squire, nullptr);
    EXPECT_EQ(squire->GetName(), "Squire");
    EXPECT_EQ(squire->GetArmy(), leader);
    // GetArmyMember also returned a reference, so the squire needs a release just as the knight
    // does.
    squire->Release();
    knight->Release();
    EXPECT_EQ(m_World->CreateNPC("Nobody", 0, 0, 1, -1, -1, -1), nullptr);
}

TEST_F(WorldCreationTest, CreateNPCOnAFullMapGivesUpAtOnce)
{
    UseMap({"LL", "LL"});
    AddFaction("ChampNPCPlayer_Kingdom", CFactionConfig::KIND_CHAMP_NPC, "", "Kingdom");
    m_World->CreateChampNPCPlayers();
    AddUnitType("Knight", {{"DisplayName", "Sir Aldo"}, {"Allegiance", "Kingdom"}});
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            // Three of the four tiles get a blocker and 1, 1 stays free. With a single candidate,
            // the result is the same however the tile is picked.
            if (x == 1 && y == 1) {
                continue;
            }
            m_World->CreateUnit(-1, "Blocker", x, y, m_Soldier, 1, -1, -1)->Release();
        }
    }
    // The one empty tile is always the one found.
    CWorldUnit* knight = m_World->CreateNPC("Knight", -1, -1, 1, -1, -1, -1);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetTileX(), 1);
    EXPECT_EQ(knight->GetTileY(), 1);
    knight->Release();

    CTestLog log;
    // The knight still stands on the last tile, since releasing it gave up only the test's
    // reference. The map is now full, and the call must end with null and an error, not keep
    // searching.
    EXPECT_EQ(m_World->CreateNPC("Knight", -1, -1, 1, -1, -1, -1), nullptr);
    EXPECT_NE(log.Read().find("ERROR: CWorld::CreateNPC: no empty tile for NPC Knight"), std::string::npos);
}

TEST_F(WorldCreationTest, OnlyAComputerPlayersGoldIsScaledByItsDifficulty)
{
    // This local ends with the test body, before TearDown runs. That is why the world is destroyed
    // by hand at the end: its players hold resource types from here.
    CTestPlayerDefinitions definitions;
    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD);
    const std::vector<CResourceQuantity> starting = {
        CResourceQuantity(definitions.AddResource("Gold", {}), 100.0f, 0, 0.0f),
        CResourceQuantity(definitions.AddResource("Materials", {}), 5.0f, 0, 0.0f)};
    // The human gets "Hard" too, so any difference in Gold comes from who controls the player and
    // not from the difficulty.
    CPlayer* human = m_World->CreatePlayer("Aldmark", nullptr, 1, &starting, 0, "Hard", 0, 0);
    CPlayer* computer = m_World->CreatePlayer("Aldmark", nullptr, 0, &starting, 6, "Hard", 0, 0);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_FLOAT_EQ(human->GetResourceAmount("Gold"), 100.0f);
    // Gold is scaled by the ratio, 100 times 2, while the 5 Materials stay as they are.
    EXPECT_FLOAT_EQ(computer->GetResourceAmount("Gold"), 200.0f);
    EXPECT_FLOAT_EQ(computer->GetResourceAmount("Materials"), 5.0f);
    DestroyWorldObject();   // the players let go of the types before they go
}

TEST_F(WorldCreationTest, MinorFactionOnWaterWithoutFoundingTileGetsNoCity)
{
    UseMap({"WWW", "WWW"});
    AddFaction("Fenfolk", CFactionConfig::KIND_MINOR);
    CTestLog log;
    // The given tile 1, 1 is water, like every other tile of this map, so the search for a
    // founding tile has to fail. The player is kept, only without a city.
    CPlayer* minor = m_World->CreatePlayer("Fenfolk", nullptr, 0, nullptr, 3, nullptr, 1, 1);
    ASSERT_NE(minor, nullptr);
    EXPECT_NE(log.Read().find("ERROR (CWorld::CreatePlayer): Unable to find land tile near major race starting "
                              "location (x:1,y:1)"),
              std::string::npos);
    EXPECT_EQ(m_World->GetNumCities(), 0);
    EXPECT_EQ(minor->GetNumCities(), 0u);
}

TEST_F(WorldCreationTest, AnArmySlainBeforeTheGameEndsIsFreedWithTheGame)
{
    using CCaravan = CTestUnitOfClass<UNIT_CLASS_CARAVAN>;
    // The counter is static and lasts across tests, so the case compares with its value at the
    // start and not with zero.
    const int32_t live = CCaravan::s_Live;
    CWorldUnit* leader = m_World->CreateCaravan(-1, "Leader", 1, 1, m_Soldier, 1, -1);
    CWorldUnit* member = m_World->CreateCaravan(-1, "Member", 1, 1, m_Soldier, 1, -1);
    ASSERT_TRUE(leader != nullptr && member != nullptr);
    // Joining makes leader and member hold each other. Such a pair is not freed by dropping
    // outside references alone.
    JoinUnitToArmy(dynamic_cast<CUnit*>(member), dynamic_cast<CUnit*>(leader));
    ASSERT_TRUE(dynamic_cast<CUnit*>(member)->IsInArmy());
    EXPECT_EQ(CCaravan::s_Live, live + 2);
    // Slain in a battle: the object manager lets go of them after its
    // passes, while the world's unit list still holds them.
    for (CWorldUnit* unit : {leader, member}) {
        // Each unit is marked destroyed and unregistered before the test drops its own reference,
        // so afterwards only the game's lists and the army bond keep it.
        unit->SetDestroyed(true, true);
        unit->SetRegistered(false);
        unit->Release();
    }
    for (int pass = 0; pass < 12; ++pass) {
        DeleteDestroyedGameObjects();
    }
    // Clearing the world must both empty its unit list and break the bond between the two. If the
    // bond stayed, the counter would still read live + 2.
    m_World->Clear();
    EXPECT_EQ(CCaravan::s_Live, live) << "the leader and its member, holding each other, were kept";
}

TEST_F(WorldCreationTest, CreatureRecordOfThreeTimesOnePlusTwoIsOneArmyOfNine)
{
    UseMap({"LLLL", "LLLL"});
    AddUnitType("Wolf", {{"DisplayName", "Wolf"}});
    // One spawn of "Pack" makes a leader and two wolves, 3 units. With a spawn count of 3 the
    // record yields 9.
    AddUnitType("Pack", {{"DisplayName", "Pack Leader"}, {"NPCPartyMember", "Wolf"}, {"NPCPartyMember", "Wolf"}});
    SMapStartCreature pack;
    pack.x = 1;
    pack.y = 1;
    pack.unitTypeName = "Pack";
    pack.spawnCount = 3;
    m_World->AddMapStartCreature(pack);
    SMapStartCreature unknown;
    // A record of an unknown unit type makes nothing, yet it must leave the list like the other
    // one.
    unknown.unitTypeName = "NoSuchBeast";
    m_World->AddMapStartCreature(unknown);

    m_World->SpawnMapStartCreatures();
    EXPECT_TRUE(m_World->MapStartCreatures.empty());
    ASSERT_EQ(m_World->GetNumUnits(), 9);
    std::vector<CUnit*> leaders;
    for (CWorldUnit* listed : m_World->Units) {
        CUnit* unit = dynamic_cast<CUnit*>(listed);
        ASSERT_NE(unit, nullptr);
        // A unit outside any army is a leader. Exactly one may be left, so the other eight,
        // including the two further pack leaders, must have joined the first one's army.
        if (!unit->IsInArmy()) {
            leaders.push_back(unit);
        }
    }
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->GetName(), "Pack Leader");
    for (CWorldUnit* listed : m_World->Units) {
        CUnit* unit = dynamic_cast<CUnit*>(listed);
        if (unit != leaders[0]) {
            EXPECT_EQ(unit->GetArmy(), leaders[0]);
        }
    }
}

TEST_F(WorldCreationTest, PendingNPCWaitsForTheWorldsRatingAndAnUnknownNameStays)
{
    UseMap({"LLL", "LLL"});
    AddFaction("ChampNPCPlayer_Kingdom", CFactionConfig::KIND_CHAMP_NPC, "", "Kingdom");
    m_World->CreateChampNPCPlayers();
    AddUnitType("Sage", {{"DisplayName", "Old Sage"}, {"Allegiance", "Kingdom"}, {"SpawnRating", "3"}});
    m_World->NPCNamesToSpawn = {"Sage", "Nobody"};

    // The sage asks for a rating of 3. At 2.5 it waits and the list is untouched; at exactly 3.0
    // it is made, so reaching the rating is enough.
    m_World->NPCSpawnRating = 2.5f;
    m_World->SpawnPendingNPCs();
    EXPECT_EQ(m_World->GetNumUnits(), 0);
    EXPECT_EQ(m_World->NPCNamesToSpawn, (std::vector<std::string>{"Sage", "Nobody"}));

    m_World->NPCSpawnRating = 3.0f;
    m_World->SpawnPendingNPCs();
    EXPECT_EQ(m_World->GetNumUnits(), 1);
    // A name without a unit type is not thrown away; it stays in the list for later calls.
    EXPECT_EQ(m_World->NPCNamesToSpawn, (std::vector<std::string>{"Nobody"}));
}

TEST_F(WorldCreationTest, MapStartImprovementWithoutFootprintOrOwnerPlacesNothing)
{
    UseMap({"LLL"});
    SMapStartImprovement improvement;
    improvement.typeName = "Outpost";
    // Slot 0 is empty in this test, so the owner named here does not exist.
    improvement.owner = 0;
    m_World->AddMapStartImprovement(improvement);
    m_World->AddMapStartImprovement(improvement);
    // Changes only the second of the two records, relying on new ones being added at the back.
    m_World->MapStartImprovements.back().cityName = "Nowhere";   // a city of no player
    m_World->PlaceMapStartImprovements();
    // Records that cannot be placed are dropped as well, so a later call does not try them again.
    EXPECT_TRUE(m_World->MapStartImprovements.empty());
    EXPECT_EQ(m_World->GetNumImprovements(), 0);
    EXPECT_EQ(m_World->GetNumCities(), 0);
}

TEST_F(WorldCreationTest, CreationParamsFileUnitsForTheNextStartEvenInARunningGame)
{
    // Placing turns a world position into a tile through this mapper. It is global, so the test
    // destroys it at the end.
    ASSERT_NE(CreateWorldSectorMapper(100, 4, 2, 2), nullptr);
    AddUnitType("Wolf", {{"DisplayName", "Wolf"}});
    AddUnitType("Sage", {{"DisplayName", "Sage"}, {"IsNPC", "1"}});
    m_World->IsGameRunning = 1;
    CGameObjectCreationParams params;
    params.SetObjectType("Unit");
    params.SetDataTypeName("Wolf");
    params.SetSpawnOption(2);
    params.SetSpawnCount(3);
    params.SetFacing(3);
    // With sectors 100 units wide, 250 and 350 fall into column 2 and row 3, the tile expected
    // below.
    const float position[3] = {250.0f, 350.0f, 0.0f};
    // The angle is two eighths of a full turn. Added to the facing of 3 in the parameters, it
    // gives the expected facing of 5.
    m_World->PlaceObjectFromCreationParams(&params, position, 2.0f * 0.7853982f);
    // The same parameters are used again with another type name. "IsNPC" on the type is what sends
    // this one to the list of NPCs and not to that of the creatures.
    params.SetDataTypeName("Sage");
    m_World->PlaceObjectFromCreationParams(&params, position, 0.0f);
    params.SetDataTypeName("NoSuchUnit");
    m_World->PlaceObjectFromCreationParams(&params, position, 0.0f);
    // Null parameters are accepted and file nothing, as does the unknown type before them.
    m_World->PlaceObjectFromCreationParams(nullptr, position, 0.0f);

    ASSERT_EQ(m_World->MapStartCreatures.size(), 1u);
    const SMapStartCreature& wolves = m_World->MapStartCreatures.front();
    EXPECT_EQ(wolves.x, 2);
    EXPECT_EQ(wolves.y, 3);
    EXPECT_EQ(wolves.spawnCount, 3);
    EXPECT_EQ(wolves.facing, 5);
    ASSERT_EQ(m_World->MapStartNPCs.size(), 1u);
    EXPECT_EQ(m_World->MapStartNPCs.front().unitTypeName, "Sage");
    // Even with the game running, placing only records the units; none is made at once.
    EXPECT_EQ(m_World->GetNumUnits(), 0);
    DestroyWorldSectorMapper();
}

TEST_F(WorldCreationTest, StartingNPCAdvisorTriesTheNextSpawnLevelAndUsesItsType)
{
    UseMap({"LLL", "LLL", "LLL"});
    AddFaction("ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, "", "Empire");
    m_World->CreateChampNPCPlayers();
    // With a spawn rating of 2 the sage is not found at level 1. The search logs that level as
    // empty and succeeds on the next.
    AddUnitType("Sage", {{"DisplayName", "Old Sage"}, {"Allegiance", "Empire"}, {"SpawnRating", "2"},
                         {"NPCSpawnLikelihood", "5"}});
    CPlayer* founder = new CPlayer();
    // AddPlayer returns the slot but the player has to be told its index. The NPC player already
    // holds slot 0, so the founder differs from the advisor's owner.
    founder->SetPlayerIndex(m_World->AddPlayer(founder));
    founder->SetStartTile(1, 1);

    CTestLog log;
    CWorldUnit* advisor = dynamic_cast<CWorldUnit*>(founder->CreateStartingNPCAdvisor());
    ASSERT_NE(advisor, nullptr);
    EXPECT_EQ(log.Count("CPlayer::CreateStartingNPCAdvisor: No available spawn level 1 NPCs"), 1u);
    EXPECT_EQ(log.Count("No available spawn level 2 NPCs"), 0u);
    EXPECT_EQ(advisor->GetName(), "Old Sage");
    EXPECT_EQ(advisor->GetOwner(), 0) << "the first champion-NPC player when none shares the allegiance";
    // Home is 1, 1, and the advisor appears on the diagonal neighbour 0, 0, not on the home tile
    // itself.
    EXPECT_EQ(advisor->GetTileX(), 0) << "beside the home tile";
    EXPECT_EQ(advisor->GetTileY(), 0);
    advisor->Release();

    // The type is used now: nothing is left at any level.
    EXPECT_EQ(founder->CreateStartingNPCAdvisor(), nullptr);
    EXPECT_EQ(log.Count("No available spawn level 3 NPCs"), 1u);
}

// At the turn the game's constants name, each living human sovereign is
// offered its free advisor once: the world's event makes the champion
// beside the sovereign and offers it to the local player. An event for a
// player no type is left for makes nothing and offers nothing.
TEST_F(WorldCreationTest, AHumanSovereignIsOfferedItsFreeAdvisorOnceAtItsTurn)
{
    UseMap({"LLL", "LLL", "LLL"});
    AddFaction("ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, "", "Empire");
    m_World->CreateChampNPCPlayers();
    AddUnitType("Sage", {{"DisplayName", "Old Sage"}, {"Allegiance", "Empire"}, {"SpawnRating", "1"},
                         {"NPCSpawnLikelihood", "5"}});
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    // Sets the turn of the offer to 2, so the loop below can show a turn before it, the turn
    // itself and a repeat.
    defs->TurnToSpawnFreeNPC = 2;
    ASSERT_NE(GetGameEventCenter(), nullptr);
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The offer travels as an event. The world must be listening before the queue is processed, or
    // nothing would make the champion.
    ASSERT_EQ(m_World->CreateWorldListener(), 1);
    CScopedRecordingPresentation recording;
    CPlayer* human = new CPlayer();
    const int32_t index = m_World->AddPlayer(human);
    human->SetPlayerIndex(index);
    human->SetStartTile(1, 1);
    // The popup is shown to the local player, so the human made here has to be that player.
    m_World->LocalPlayerIndex = index;
    const auto offers = [&] {
        std::vector<std::string> found;
        for (const std::string& call : recording.m_Presentation.m_Calls) {
            // rfind with position 0 tests whether the text starts with the name, so calls of other
            // kinds in the recording are ignored.
            if (call.rfind("ShowRecruitNPCChoicePopup", 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    };

    // Turn 1 is too early, the first 2 makes the advisor, and the second 2 must do nothing because
    // the player has already been marked as served.
    for (int32_t turn : {1, 2, 2}) {
        m_World->TurnNumber = turn;
        m_World->OfferFreeNPCAdvisors();
        GetGameEventCenter()->ProcessQueue();
    }
    ASSERT_EQ(m_World->GetNumUnits(), 1) << "one advisor, at turn 2 only";
    CUnit* advisor = dynamic_cast<CUnit*>(m_World->Units.front());
    ASSERT_NE(advisor, nullptr);
    EXPECT_EQ(advisor->GetName(), "Old Sage");
    // A recorded call reads as the popup's name, a space, the advisor's object id, a bar and the
    // player's index.
    EXPECT_EQ(offers(), std::vector<std::string>{"ShowRecruitNPCChoicePopup " + std::to_string(advisor->GetObjectID()) +
                                                 "|" + std::to_string(index)});
    EXPECT_TRUE(human->HasSeenFirstTimeEvent(CWorld::FREE_NPC_ADVISOR_MARK));

    // Posting the event directly goes round the turn and the mark, so only the lack of an unused
    // type can prevent a second advisor here.
    m_World->PostSpawnFreeNPCAdvisor(index);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetNumUnits(), 1) << "the type is used: no second advisor";
    EXPECT_EQ(offers().size(), 1u);
    // Gives back the reference from CreateGlobalDefs, after which the global definitions are let
    // go too, so the changed turn does not reach other tests.
    defs->Release();
    ReleaseGlobalDefs();
}

// Runs without the fixture because it has to start with no world at all, which the first check
// confirms.
TEST(WorldObjectTest, TheGameCameraIsMadeWithTheWorldAndGoesAfterIt)
{
    ASSERT_EQ(GetWorld(), nullptr);
    CreateWorldObject();
    CCamera* camera = GetGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(GetWorld(), nullptr);
    // A second call while the world stands keeps both.
    CreateWorldObject();
    EXPECT_EQ(GetGameCamera(), camera);
    // One call must remove both, the world and the camera that was made along with it.
    DestroyWorldObject();
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(GetGameCamera(), nullptr);
}

namespace
{
// A game of a set-up whose starting resources are the test's.
class CSettingsGameContext : public CTestGameContext
{
public:
    CGameSettings* GetGameSettings() const override { return m_Settings; }

    CGameSettings* m_Settings = nullptr;
};

// The resource "Gold" defined; the definitions outlive the world's players.
class WorldCreationResourcesTest : public WorldCreationTest
{
protected:
    void SetUp() override
    {
        WorldCreationTest::SetUp();
        m_Definitions.AddResource("Gold", {1, 0});
    }

    // As a member it lasts through TearDown, so players can let go of their resource types there
    // without the world being destroyed by hand.
    CTestPlayerDefinitions m_Definitions;
};
} // namespace

// A player that reaches this machine through "Event_CreatePlayer" (the
// record carries no set-up) starts with the starting resources of the game
// played here, and with none without a set-up.
TEST_F(WorldCreationResourcesTest, APlayerCreatedByItsEventTakesTheStartingResourcesOfTheGame)
{
    UseMap({"LL"});
    AddFaction("Aldmark", CFactionConfig::KIND_STANDARD, "Nobody");
    SmartPtr<CGameSettings> settings(new CGameSettings());
    settings->SetResourceQuantity("Gold", 250.0f, 0, 0.0f);
    CSettingsGameContext context;
    SetGameContext(&context);
    // The case without settings runs first; both passes create their player in the same world,
    // each in its own slot.
    for (CGameSettings* setUp : {static_cast<CGameSettings*>(nullptr), settings.Get()}) {
        SCOPED_TRACE(setUp != nullptr ? "with a set-up" : "without a set-up");
        context.m_Settings = setUp;
        // The count before the event is also the slot that the new player will take.
        const int32_t index = m_World->PlayerCount;
        CEventData_CreatePlayer record("Aldmark", "", 0, 0);
        CEvent event(CEventData_CreatePlayer::EVENT_NAME, &record);
        // The event goes straight to the world's listener without passing through the queue, so
        // the player exists as soon as this call returns.
        GetGameEventCenter()->DispatchToListener(uint32_t(m_World->GetListenerID()), event);
        ASSERT_EQ(m_World->PlayerCount, index + 1);
        EXPECT_FLOAT_EQ(m_World->GetPlayer(index)->GetResourceAmount("Gold"), setUp != nullptr ? 250.0f : 0.0f);
    }
    // The context is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    SetGameContext(nullptr);
}
