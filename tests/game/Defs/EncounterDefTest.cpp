/*
 * Checks what an encounter definition holds, which binary records it accepts and which units it
 * spawns. The plain tests work on bare definition objects, filled field by field or loaded from
 * records that are partly written by hand to imitate older or damaged streams. The spawn tests
 * share a fixture that sets up factories, factions and unit types around a test world and takes
 * them down again, since these live in registries outside the fixture. A spawn hands back the
 * army's leader, and the other units are reached through its grouped objects, each held by a smart
 * pointer while it is examined.
 */
#include "game/Defs/EncounterDef.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitInstanceDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Unit.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// One unit instance made as the XML reader makes it, with the fields given.
CUnitInstanceDef* AddEncounterInstance(CEncounterDef& encounter,
                                       const std::vector<std::pair<const char*, const char*>>& fields)
{
    // CreateChild hands over a reference. The fields are set before AddChild, so the encounter
    // receives a finished instance.
    CDataDefObject* child = encounter.CreateChild("unitinstance", nullptr);
    EXPECT_NE(child, nullptr);
    for (const auto& field : fields) {
        EXPECT_EQ(child->SetField(field.first, field.second), 1) << field.first;
    }
    EXPECT_EQ(encounter.AddChild(child), 1);
    // The encounter keeps its own reference, so the returned pointer is a borrowed one: it stays
    // usable as long as the encounter holds the child, and the caller must not release it.
    child->Release();
    return static_cast<CUnitInstanceDef*>(child);
}

// A unit whose class is fixed by the template argument, so a test can tell from GetUnitClass which
// factory entry made it. Any class other than UNIT_CLASS_UNIT counts as a champion.
template <EUnitClass Class>
class CEncounterTestUnit : public CUnit
{
public:
    explicit CEncounterTestUnit(const SUnitConstruction& args) : CUnit(args.unitType, args.groupingType, args.formation)
    {
    }
    EUnitClass GetUnitClass() const override { return Class; }
    bool IsChampion() const override { return Class != UNIT_CLASS_UNIT; }
};

// Each instantiation is a plain function, which is what the factory table's constructUnit entries
// point to. The new unit belongs to the caller.
template <EUnitClass Class>
CMobileGameObject* ConstructEncounterTestUnit(const SUnitConstruction& args)
{
    return new CEncounterTestUnit<Class>(args);
}

// A world with the wild creatures (player 0) and the Empire's NPC
// champions (player 1), and the unit types an encounter names.
class EncounterSpawnTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides the world. The factions are registered
        // before the world creates the players that stand for them, and the wild creatures are
        // created first, which makes them player 0 and the Empire's champions player 1.
        WorldTest::SetUp();
        SGameObjectFactories& factories = GetGameObjectFactories();
        factories.constructUnit[UNIT_CLASS_NPC_CHAMP] = &ConstructEncounterTestUnit<UNIT_CLASS_NPC_CHAMP>;
        factories.constructUnit[UNIT_CLASS_CHAMPION] = &ConstructEncounterTestUnit<UNIT_CLASS_CHAMPION>;
        AddFaction("WildCreatures", CFactionConfig::KIND_CREATURE, nullptr);
        AddFaction("ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, "Empire");
        m_World->CreateWildCreatures();
        m_World->CreateChampNPCPlayers();
        AddUnitType("Squire", {{"UnitDisplayName", "Squire"}, {"IsChampion", "1"}});
        AddUnitType("Wolf", {{"UnitDisplayName", "Grey Wolf"}});
        // The spawn tests see each of these fields again: DisplayName as the unit's name,
        // Allegiance as the choice of player 1, SpawnRating 3 as the squire's level, and
        // NPCPartyMember as the extra unit in the knight's army.
        AddUnitType("Knight", {{"DisplayName", "Sir Bren"}, {"Allegiance", "Empire"}, {"IsChampion", "1"},
                               {"SpawnRating", "3"}, {"NPCPartyMember", "Squire"}});
    }

    void TearDown() override
    {
        // The world is taken down while the unit types are still registered, so its units do not
        // outlive the types they were made from.
        WorldTest::TearDown();
        SGameObjectFactories& factories = GetGameObjectFactories();
        // The factory table is shared, so the entries set in SetUp go back to null and later tests
        // do not build these test units.
        factories.constructUnit[UNIT_CLASS_NPC_CHAMP] = nullptr;
        factories.constructUnit[UNIT_CLASS_CHAMPION] = nullptr;
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
        ClearFactionList();
    }

    void AddUnitType(const char* name, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        for (const auto& field : fields) {
            type->SetField(field.first, field.second);
        }
        EXPECT_EQ(RegisterUnitType(type), 1);
        // Remembered so that TearDown can take exactly these types out of the registry again.
        m_Types.push_back(type);
    }

    static void AddFaction(const char* name, int32_t kind, const char* allegiance)
    {
        CFactionConfig* faction = new CFactionConfig();
        faction->SetInternalName(name, 1);
        faction->SetField("DisplayName", name);
        faction->SetFactionKind(kind);
        // A null allegiance leaves the faction's default in place, as for the wild creatures.
        if (allegiance != nullptr) {
            faction->SetAllegiance(allegiance);
        }
        RegisterFaction(faction);
    }

    std::vector<CUnitType*> m_Types;
};
} // namespace

TEST(EncounterDef, MissingFieldsKeepTheirDefaultsAndTheTagIsSpelledLiklihood)
{
    CEncounterDef encounter;
    // SetField answers 1 for a field it knows and 0 for one it does not. The usual spelling on the
    // next line is refused, so the value stays 7 and does not become 9.
    EXPECT_EQ(encounter.SetField("liklihood", "7"), 1);
    EXPECT_EQ(encounter.SetField("Likelihood", "9"), 0);
    // A repeated EnemyTroop adds to the list and keeps the order of the calls; it does not replace
    // the earlier name.
    EXPECT_EQ(encounter.SetField("EnemyTroop", "Wolf"), 1);
    EXPECT_EQ(encounter.SetField("EnemyTroop", "Bear"), 1);
    EXPECT_EQ(encounter.GetLikelihood(), 7);
    EXPECT_EQ(encounter.GetRespawnChance(), 50);
    EXPECT_EQ(encounter.ForcesTacticalBattle(), 1);
    EXPECT_EQ(encounter.WillRespawn(), 1);
    EXPECT_EQ(encounter.GetRespawnDelay(), 1);
    EXPECT_EQ(encounter.GetEnemyTroops(), (std::vector<std::string>{"Wolf", "Bear"}));

    CUnitInstanceDef instance;
    EXPECT_EQ(instance.GetLevel(), 1);
    EXPECT_EQ(instance.GetRandomNPCSpawnRating(), 1);
    // An unknown subclass name is still accepted as a field, but the instance stays a plain unit.
    EXPECT_EQ(instance.SetField("UnitSubclassType", "Dragon"), 1);
    EXPECT_EQ(instance.GetUnitClass(), CUnitInstanceDef::CLASS_UNIT);
    // An instance has no likelihood of its own; the field is refused here in this spelling as
    // well.
    EXPECT_EQ(instance.SetField("Likelihood", "1"), 0);
}

TEST(EncounterDef, ChampionQueriesAnswerForTheFirstChampionInListOrder)
{
    CEncounterDef encounter;
    EXPECT_FALSE(encounter.HasNPCChampion());
    // With no champion in the list the rating is -1.
    EXPECT_EQ(encounter.GetNPCChampionSpawnRating(), -1);
    // The first instance is no champion, so its rating of 9 must not show up in any of the
    // champion queries.
    AddEncounterInstance(encounter, {{"UnitType", "Wolf"}, {"RandomNPCSpawnRating", "9"}});
    AddEncounterInstance(encounter, {{"UnitSubclassType", "NPCChamp"},
                                     {"RandomNPCSpawnRating", "2"},
                                     {"RandomNPCAllegiance", "Kingdom"}});
    // The lower-case name has to count as the same subclass.
    AddEncounterInstance(encounter, {{"UnitSubclassType", "npcchamp"},
                                     {"RandomNPCSpawnRating", "4"},
                                     {"RandomNPCAllegiance", "Empire"}});
    EXPECT_TRUE(encounter.HasNPCChampion());
    EXPECT_EQ(encounter.GetNPCChampionSpawnRating(), 2);
    EXPECT_EQ(encounter.GetNPCChampionAllegiance(), 0);
    // This query looks past the first champion: rating 4 with allegiance 1, the Empire, fits the
    // second one, while the first has rating 2 and allegiance 0. Rating 9 finds nothing, because
    // just the wolf has it.
    EXPECT_TRUE(encounter.HasNPCChampionFor(4, 1));
    EXPECT_FALSE(encounter.HasNPCChampionFor(9, -1));
    // The start value -5 is not an allegiance used here, so reading 0 afterwards proves that the
    // call wrote it. The null first argument shows that a caller may leave out a result it does
    // not need.
    int32_t allegiance = -5;
    EXPECT_TRUE(encounter.GetNPCChampionInfo(nullptr, &allegiance));
    EXPECT_EQ(allegiance, 0);
}

TEST(EncounterDef, OlderRecordsLeaveOutBattleIdentifierAndHunter)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        const char* identifier;
        int32_t hunter;
    };
    // The identifier enters the record at version 6 and the hunter flag at version 102. A record
    // without one of them must load with the default, an empty text or 0.
    const SCase cases[] = {
        {"version 5: neither", 5, "", 0},
        {"version 101: no hunter", 101, "Ambush", 0},
        {"version 102: both", 102, "Ambush", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = MakeReadableStream(
            [&c](CSaveArchive& archive) {
                // The qualified Save call writes just the base class part of the record. The
                // encounter's own fields then follow by hand, which lets the test leave out what
                // an older version did not have.
                CEncounterDef base;
                base.SetTagName(CEncounterDef::TAG);
                base.SetTypeID(CEncounterDef::TYPE_ID);
                base.CDataDefObject::Save(&archive);
                // The second text is the enemy leader and the third the tactical map.
                for (const char* text : {"Pack", "Wolf", "Forest"}) {
                    archive.WriteString(text);
                }
                if (c.version >= 6) {
                    archive.WriteString("Ambush");
                }
                // The fifth number, 75, is the respawn chance. It differs from the default of 50,
                // so the check below would notice numbers read from the wrong place.
                for (int32_t number : {10, 20, 30, 2, 75, 3, 0, 1, 0, 1}) {
                    archive.WriteInt32(number);
                }
                // The flag stands between the fixed numbers and the troop list. Reading it from a
                // version 101 record would swallow the start of that list.
                if (c.version >= 102) {
                    archive.WriteInt32(1);
                }
                archive.WriteStringVector({"Wolf"});
                archive.WriteInt32(0);   // no unit instances
            },
            c.version);
        CTestLog log;
        CEncounterDef encounter;
        ASSERT_EQ(encounter.Load(reader.get()), 1);
        // Nothing left over means that the loader read exactly the fields this version has.
        EXPECT_EQ(reader->GetRemaining(), 0u);
        EXPECT_EQ(encounter.GetBattleIdentifier(), c.identifier);
        EXPECT_EQ(encounter.IsHunter(), c.hunter);
        EXPECT_EQ(encounter.GetRespawnChance(), 75);
        EXPECT_EQ(encounter.ForcesLeaderOnly(), 1);
        EXPECT_EQ(encounter.GetTacticalMap(), "Forest");
        // A leader without unit instances is worth a message in the log but does not fail the
        // load.
        EXPECT_NE(log.Read().find("Encounter def with enemy leader Wolf does not have unit instances"),
                  std::string::npos);
    }
}

TEST(EncounterDef, ShortOrHostileRecordFailsTheLoad)
{
    CEncounterDef full;
    full.SetField("EnemyLeader", "Wolf");
    AddEncounterInstance(full, {{"UnitType", "Wolf"}});
    CSaveArchive writer("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    ASSERT_EQ(full.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);

    // The uncut record is loaded first, so the failure further down can be put down to the missing
    // bytes and not to a bad record.
    CSaveArchive whole("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(whole.OpenFromMemory(bytes, length, 0, 1), 1);
    CEncounterDef read;
    ASSERT_EQ(read.Load(&whole), 1);
    ASSERT_EQ(read.GetUnitInstances().size(), 1u);
    EXPECT_EQ(read.GetUnitInstances()[0]->GetUnitTypeName(), "Wolf");

    CSaveArchive cut("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    // The unit instances come last in the record, so dropping six bytes cuts into the one
    // instance, after the encounter's own fields have been read.
    ASSERT_EQ(cut.OpenFromMemory(bytes, length - 6, 0, 1), 1);
    CEncounterDef shortRead;
    EXPECT_EQ(shortRead.Load(&cut), 0);

    // Unit instance counts past the bytes left or past the cap (with room
    // for that many empty records behind it).
    for (const auto& [instances, padding] : {std::pair<int32_t, size_t>{0x7FFFFFFF, 0},
                                             std::pair<int32_t, size_t>{300, 300 * 100}}) {
        // The first case has no bytes at all behind its count. The second has 300 * 100 = 30000
        // zero bytes, enough for 300 empty records, so a check against the remaining length would
        // let it through and the cap has to refuse it.
        SCOPED_TRACE(instances);
        auto hostile = MakeReadableStream([instances, padding](CSaveArchive& archive) {
            CEncounterDef base;
            base.SetTagName(CEncounterDef::TAG);
            base.SetTypeID(CEncounterDef::TYPE_ID);
            base.CDataDefObject::Save(&archive);
            archive.WriteString("");
            archive.WriteString("Wolf");   // enemy leader
            for (int i = 0; i < 2; ++i) {
                archive.WriteString("");
            }
            // Eleven numbers are the ten fixed ones plus the hunter flag, as in a record of
            // version 102 or later.
            for (int i = 0; i < 11; ++i) {
                archive.WriteInt32(0);
            }
            archive.WriteInt32(0);           // troops
            archive.WriteInt32(instances);   // unit instances
            for (size_t i = 0; i < padding; ++i) {
                archive.WriteUInt8(0);
            }
        });
        CTestLog log;
        CEncounterDef hostileRead;
        EXPECT_EQ(hostileRead.Load(hostile.get()), 0);
        // The leader "Wolf" stands in the record before the bad count, yet the encounter shows
        // none of it: a failed load must not leave a half-filled definition.
        EXPECT_TRUE(hostileRead.GetUnitInstances().empty());
        EXPECT_EQ(hostileRead.GetEnemyLeader(), "");
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

TEST_F(EncounterSpawnTest, ChampionLeadsTheArmyOfItsPartyAndTheOtherUnits)
{
    CEncounterDef encounter;
    encounter.SetField("BattleIdentifier", "Ambush");
    AddEncounterInstance(encounter, {{"UnitType", "Knight"}, {"UnitSubclassType", "NPCChamp"}, {"Level", "4"}});
    CUnitInstanceDef* wolf = AddEncounterInstance(encounter, {{"UnitType", "Wolf"}});
    // The instance holds the treasure after AddChild, so the pointer stays valid past the release
    // and can be compared with what the wolf carries at the end.
    CDataDefObject* pelt = wolf->CreateChild("Treasure", nullptr);
    ASSERT_EQ(wolf->AddChild(pelt), 1);
    pelt->Release();
    AddEncounterInstance(encounter, {{"UnitType", "NoSuchType"}});

    SmartPtr<CMobileGameObject> leader;
    // Spawn returns a reference for the caller, and Attach takes it over without adding another.
    leader.Attach(encounter.Spawn(3, 2, 0, nullptr));
    ASSERT_TRUE(leader);
    auto* knight = dynamic_cast<CUnit*>(leader.Get());
    ASSERT_NE(knight, nullptr);
    // The first instance is a champion of the Empire, so the whole army belongs to player 1, the
    // wolf included.
    EXPECT_EQ(knight->GetOwner(), 1);
    EXPECT_EQ(knight->GetUnitClass(), UNIT_CLASS_NPC_CHAMP);
    EXPECT_EQ(knight->GetName(), "Sir Bren");
    EXPECT_EQ(knight->GetLevel(), 4);
    EXPECT_EQ(knight->GetAnimationStatus(), CEncounterDef::SPAWNED_ANIMATION_STATUS);
    EXPECT_FALSE(knight->IsHunter());
    // The squire of the knight's party and the wolf; the missing type is
    // passed over.
    EXPECT_EQ(m_World->GetNumUnits(), 3);
    // The champion's party comes before the units of the other instances: the squire is at 0 and
    // the wolf at 1.
    ASSERT_EQ(knight->GetGroupedObjectCount(), 2u);
    SmartPtr<CBasicGameObject> first;
    first.Attach(knight->GetGroupedObject(0));
    SmartPtr<CBasicGameObject> second;
    second.Attach(knight->GetGroupedObject(1));
    auto* squire = dynamic_cast<CUnit*>(first.Get());
    auto* wolfUnit = dynamic_cast<CUnit*>(second.Get());
    ASSERT_NE(squire, nullptr);
    ASSERT_NE(wolfUnit, nullptr);
    EXPECT_EQ(squire->GetUnitClass(), UNIT_CLASS_CHAMPION);
    EXPECT_EQ(squire->GetLevel(), 3);   // the knight's spawn rating
    EXPECT_EQ(wolfUnit->GetName(), "Grey Wolf");
    for (CUnit* unit : {squire, wolfUnit}) {
        EXPECT_EQ(unit->GetOwner(), 1);
        EXPECT_EQ(unit->GetArmy(), knight);
        EXPECT_EQ(unit->GetAnimationStatus(), CEncounterDef::SPAWNED_ANIMATION_STATUS);
    }
    SmartPtr<CDataDefObject> carried;
    // With a single treasure the pick cannot vary. The unit hands out the very object the
    // definition holds, not a copy.
    carried.Attach(wolfUnit->PickTreasure());
    EXPECT_EQ(carried.Get(), pelt);
}

// The owner follows the first instance; every instance's unit of a
// "Hunter" encounter hunts, a champion's party member does not.
TEST_F(EncounterSpawnTest, FirstInstanceDecidesTheOwnerAndNothingFoundSpawnsNothing)
{
    CEncounterDef encounter;
    encounter.SetField("Hunter", "1");
    AddEncounterInstance(encounter, {{"UnitType", "Wolf"}});
    AddEncounterInstance(encounter, {{"UnitType", "Knight"}, {"UnitSubclassType", "NPCChamp"}});
    SmartPtr<CMobileGameObject> leader;
    leader.Attach(encounter.Spawn(1, 1, 0, "Given"));
    ASSERT_TRUE(leader);
    // The wolf comes first, so the wild creatures own the army, and the knight further down goes
    // to them too in spite of its Empire allegiance.
    EXPECT_EQ(leader->GetOwner(), m_World->WildCreaturesPlayerIndex);
    // The knight joins the wolf's army; its squire stays in the knight's.
    EXPECT_EQ(m_World->GetNumUnits(), 3);
    ASSERT_EQ(dynamic_cast<CUnit*>(leader.Get())->GetGroupedObjectCount(), 1u);
    SmartPtr<CBasicGameObject> member;
    member.Attach(dynamic_cast<CUnit*>(leader.Get())->GetGroupedObject(0));
    auto* knight = dynamic_cast<CUnit*>(member.Get());
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetOwner(), m_World->WildCreaturesPlayerIndex);
    // Three units in the world but one in the leader's group: the squire hangs one level deeper,
    // under the knight.
    EXPECT_EQ(knight->GetGroupedObjectCount(), 1u);
    EXPECT_TRUE(dynamic_cast<CUnit*>(leader.Get())->IsHunter());
    EXPECT_TRUE(knight->IsHunter());
    SmartPtr<CBasicGameObject> squire;
    squire.Attach(knight->GetGroupedObject(0));
    ASSERT_NE(dynamic_cast<CUnit*>(squire.Get()), nullptr);
    EXPECT_FALSE(dynamic_cast<CUnit*>(squire.Get())->IsHunter());

    CEncounterDef empty;
    AddEncounterInstance(empty, {{"UnitType", "NoSuchType"}});
    // When no instance yields a unit there is no leader to return, so the result is null.
    EXPECT_EQ(empty.Spawn(1, 1, 0, nullptr), nullptr);
}

TEST(EncounterDef, TreasureRecordBeforeVersion148HoldsNoDisabledFlag)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        int32_t disabled;
    };
    // Version 148 adds the flag. The older record must load as not disabled.
    const SCase cases[] = {
        {"version 147", 147, 0},
        {"version 148", 148, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = MakeReadableStream(
            [&c](CSaveArchive& archive) {
                CTreasureDef base;
                base.SetTagName(CTreasureDef::TAG);
                base.SetTypeID(CTreasureDef::TYPE_ID);
                base.CDataDefObject::Save(&archive);
                for (const char* text : {"Coins", "A purse", "Purse.png", "Clink"}) {
                    archive.WriteString(text);
                }
                archive.WriteInt32(40);                       // Liklihood
                // A count of zero, so no modifier records follow and the trophy list comes next.
                archive.WriteInt32(0);                        // modifiers
                archive.WriteStringVector({"Trophy_Head"});   // City_Trophy
                // The flag is the last field. A loader that expected it in a version 147 record
                // would run past the end.
                if (c.version >= 148) {
                    archive.WriteInt32(1);
                }
            },
            c.version);
        CTreasureDef treasure;
        ASSERT_EQ(treasure.Load(reader.get()), 1);
        EXPECT_EQ(reader->GetRemaining(), 0u);
        EXPECT_EQ(treasure.GetLikelihood(), 40);
        EXPECT_EQ(treasure.GetImage(), "Purse.png");
        EXPECT_STREQ(treasure.GetCityTrophy(0), "Trophy_Head");
        // An index past the last trophy gives an empty text, not null.
        EXPECT_STREQ(treasure.GetCityTrophy(1), "");
        EXPECT_EQ(treasure.IsDisabled(), c.disabled);
    }
}

// The colour index the holder gives turns every instance's unit that way
// (a champion's party member is made without one); -1 leaves each facing
// as the unit came. Every instance's unit asks for the encounter's map.
TEST_F(EncounterSpawnTest, ColourIndexAndBattleMapReachTheUnits)
{
    CEncounterDef encounter;
    encounter.SetField("TacticalMap", "T_Bog");
    AddEncounterInstance(encounter, {{"UnitType", "Knight"}, {"UnitSubclassType", "NPCChamp"}});
    AddEncounterInstance(encounter, {{"UnitType", "Wolf"}});
    // One encounter is spawned twice, which also shows that a spawn does not use up the
    // definition.
    for (int32_t colourIndex : {6, -1}) {
        SCOPED_TRACE(colourIndex);
        SmartPtr<CMobileGameObject> leader;
        leader.Attach(encounter.Spawn(2, 2, colourIndex, nullptr));
        auto* knight = dynamic_cast<CUnit*>(leader.Get());
        ASSERT_NE(knight, nullptr);
        ASSERT_EQ(knight->GetGroupedObjectCount(), 2u);
        SmartPtr<CBasicGameObject> squire;
        squire.Attach(knight->GetGroupedObject(0));
        SmartPtr<CBasicGameObject> wolf;
        wolf.Attach(knight->GetGroupedObject(1));
        auto* squireUnit = dynamic_cast<CUnit*>(squire.Get());
        auto* wolfUnit = dynamic_cast<CUnit*>(wolf.Get());
        ASSERT_TRUE(squireUnit != nullptr && wolfUnit != nullptr);
        // The squire is made without a colour index, so its facing serves as the measure of an
        // unturned unit in both rounds.
        const int32_t unturned = squireUnit->GetFacing();
        EXPECT_EQ(knight->GetFacing(), colourIndex == -1 ? unturned : colourIndex);
        EXPECT_EQ(wolfUnit->GetFacing(), colourIndex == -1 ? unturned : colourIndex);
        // If units came facing 6 anyway, the first round would pass without any turning.
        EXPECT_NE(unturned, 6);
        EXPECT_EQ(knight->GetTacticalMapName(), "T_Bog");
        EXPECT_EQ(wolfUnit->GetTacticalMapName(), "T_Bog");
    }
}
