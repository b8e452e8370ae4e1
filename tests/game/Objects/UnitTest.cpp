#include "game/Objects/Unit.h"

#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/GameObjectRef.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/IUnitDefinitions.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t WORLD_PLAYER = 0;

// A unit type as the test definitions know it; handed to the unit as an
// opaque CUnitType pointer.
struct STestUnitType
{
    std::string internalName = "Unit_Archer";
    std::string groupingName;
    std::string soundPack;
    int32_t hasWages = 0;
    int32_t hasEssence = 0;
    int32_t perksOnLevelUp = 0;
    std::vector<std::string> nameRecords;
    // The type's own game modifiers, not held.
    std::vector<COrvaneGameModifier*> modifiers;
    // Stats by level; level 1 is used for every level not listed.
    std::map<int32_t, std::map<std::string, float>> levelStats;
};

struct STestGrouping
{
    std::string name;
    int32_t id = 0;
    int32_t troopCount = 1;
};

struct STestFormation
{
    int32_t troopCount = 0;
};

CUnitType* AsType(STestUnitType& type)
{
    return reinterpret_cast<CUnitType*>(&type);
}

const STestUnitType& FromType(const CUnitType* type)
{
    return *reinterpret_cast<const STestUnitType*>(type);
}

// The definitions of the tests: two groupings (id 1 "Single", id 2
// "Squad" of 4), a formation per troop count, sound packs and item types by
// name. Counts the references held on each opaque definition.
class CTestUnitDefinitions : public IUnitDefinitions
{
public:
    CTestUnitDefinitions()
    {
        m_Groupings.push_back({"Single", 1, 1});
        m_Groupings.push_back({"Squad", 2, 4});
        // The stat calculation reads a grouping's troops and names itself:
        // the groupings handed out are real ones.
        for (const STestGrouping& grouping : m_Groupings) {
            m_RealGroupings.push_back(MakeRealGrouping(grouping.name.c_str(), grouping.troopCount));
        }
        m_Formations[1].troopCount = 1;
        m_Formations[3].troopCount = 3;
        m_Formations[4].troopCount = 4;
        for (const char* name : {"SoundPack_Archer", "Item_Bow", "Perk_Tough"}) {
            auto definition = std::make_unique<CUnknownDataDefObject>();
            definition->SetInternalName(name, 1);
            m_Named[name] = std::move(definition);
        }
        SetUnitDefinitions(this);
    }
    ~CTestUnitDefinitions() override { SetUnitDefinitions(nullptr); }

    void AddRefUnitType(CUnitType* type) const override { ++m_Refs[type]; }
    void ReleaseUnitType(CUnitType* type) const override { --m_Refs[type]; }
    void AddRefGroupingType(CUnitGroupingType* type) const override { ++m_Refs[type]; }
    void ReleaseGroupingType(CUnitGroupingType* type) const override { --m_Refs[type]; }
    void AddRefFormation(CUnitFormation* formation) const override { ++m_Refs[formation]; }
    void ReleaseFormation(CUnitFormation* formation) const override { --m_Refs[formation]; }

    const char* GetUnitTypeInternalName(const CUnitType* type) const override
    {
        return FromType(type).internalName.c_str();
    }
    const char* GetUnitTypeText(const CUnitType* type, const char* name) const override
    {
        const STestUnitType& unitType = FromType(type);
        if (std::string(name) == "GroupingType") {
            return unitType.groupingName.c_str();
        }
        if (std::string(name) == "SoundPack") {
            return unitType.soundPack.c_str();
        }
        if (std::string(name) == "ModelName") {
            return "Model_Archer";
        }
        return "";
    }
    int32_t GetUnitTypeFlag(const CUnitType* type, const char* name) const override
    {
        const STestUnitType& unitType = FromType(type);
        const std::string flag = name;
        return flag == "HasWages" ? unitType.hasWages
               : flag == "HasEssence" ? unitType.hasEssence
               : flag == "GetPerksOnLevelUp" ? unitType.perksOnLevelUp
                                             : 0;
    }
    void WriteUnitTypeLevelStats(const CUnitType* type, int32_t level,
                                 std::map<std::string, float>& stats) const override
    {
        const STestUnitType& unitType = FromType(type);
        auto found = unitType.levelStats.find(level);
        if (found == unitType.levelStats.end()) {
            found = unitType.levelStats.find(1);
        }
        if (found != unitType.levelStats.end()) {
            for (const auto& stat : found->second) {
                stats[stat.first] = stat.second;
            }
        }
    }
    bool IsUnitStatName(const char* name) const override { return std::string(name).rfind("UnitStat_", 0) == 0; }
    void CollectUnitTypeModifiers(const CUnitType* type, std::vector<COrvaneGameModifier*>& out) const override
    {
        if (type == nullptr) {
            return;
        }
        for (COrvaneGameModifier* modifier : FromType(type).modifiers) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
    void GetUnitTypeNameRecords(const CUnitType* type, std::vector<std::string>& names) const override
    {
        const STestUnitType& unitType = FromType(type);
        names.insert(names.end(), unitType.nameRecords.begin(), unitType.nameRecords.end());
    }

    CUnitGroupingType* FindUnitGroupingType(const char* name) const override
    {
        for (size_t i = 0; i < m_Groupings.size(); ++i) {
            if (m_Groupings[i].name == name) {
                return Handed(m_RealGroupings[i].Get());
            }
        }
        return nullptr;
    }
    CUnitGroupingType* FindUnitGroupingTypeById(int32_t id) const override
    {
        for (size_t i = 0; i < m_Groupings.size(); ++i) {
            if (m_Groupings[i].id == id) {
                return Handed(m_RealGroupings[i].Get());
            }
        }
        return nullptr;
    }
    int32_t GetTroopCount(const CUnitGroupingType* type) const override { return type->GetTroopCount(); }
    // A grouping held by the test alone (keep-alive cleared).
    static SmartPtr<CUnitGroupingType> MakeRealGrouping(const char* name, int32_t troops)
    {
        SmartPtr<CUnitGroupingType> grouping(new CUnitGroupingType());
        grouping->SetKeepAlive(0);
        grouping->SetInternalName(name, 1);
        grouping->SetField("TroopCount", std::to_string(troops).c_str());
        return grouping;
    }
    CUnitFormation* FindUnitFormationForTroopCount(int32_t troopCount, int32_t) const override
    {
        auto found = m_Formations.find(troopCount);
        return found == m_Formations.end() ? nullptr
                                           : Handed(reinterpret_cast<CUnitFormation*>(&found->second));
    }
    CDataDefObject* FindSoundPackByName(const char* name) const override { return FindNamed(name); }
    CDataDefObject* FindGameItemType(const char* name) const override { return FindNamed(name); }
    CDataDefObject* FindAbilityBonusOption(const char* name) const override { return FindNamed(name); }
    int32_t GetTreasureWeight(const CDataDefObject* treasure) const override
    {
        auto found = m_Weights.find(treasure);
        return found != m_Weights.end() ? found->second : 100;
    }

    // Every opaque definition's references back at 0, and every named one's.
    bool AllReleased() const
    {
        for (const auto& held : m_Refs) {
            if (held.second != 0) {
                return false;
            }
        }
        for (const auto& named : m_Named) {
            if (named.second->GetRefCount() != 0) {
                return false;
            }
        }
        return true;
    }
    int32_t RefsOn(const void* definition) const
    {
        auto found = m_Refs.find(definition);
        return found != m_Refs.end() ? found->second : 0;
    }
    CDataDefObject* Named(const char* name) const { return m_Named.at(name).get(); }

    mutable std::vector<STestGrouping> m_Groupings;
    std::vector<SmartPtr<CUnitGroupingType>> m_RealGroupings;   // one per m_Groupings entry
    mutable std::map<int32_t, STestFormation> m_Formations;
    std::map<const CDataDefObject*, int32_t> m_Weights;

private:
    template <typename T>
    T* Handed(T* definition) const
    {
        ++m_Refs[definition];
        return definition;
    }
    CDataDefObject* FindNamed(const char* name) const
    {
        auto found = m_Named.find(name);
        if (found == m_Named.end()) {
            return nullptr;
        }
        found->second->AddRef();
        return found->second.get();
    }

    mutable std::map<const void*, int32_t> m_Refs;
    std::map<std::string, std::unique_ptr<CUnknownDataDefObject>> m_Named;
};

// The game's kind for the units: a campaign or not.
class CUnitTestGameContext : public IGameContext
{
public:
    CUnitTestGameContext() { SetGameContext(this); }
    ~CUnitTestGameContext() override { SetGameContext(nullptr); }
    int32_t GetGameType() const override { return m_Campaign ? GAME_CAMPAIGN : GAME_STANDARD; }

    bool m_Campaign = false;
};

class CIgnoringListener : public CEventListener
{
public:
    explicit CIgnoringListener(const char* name) : CEventListener(name) {}
    void OnEvent(CEvent&) override {}
};

CEventListener* MakeIgnoringListener(const char* name, CUnit*)
{
    return new CIgnoringListener(name);
}

class UnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Archer.groupingName = "Squad";
        m_Archer.soundPack = "SoundPack_Archer";
        m_Archer.hasWages = 1;
        m_Archer.nameRecords = {"Archer", "Bowman"};
        m_Archer.levelStats[1] = {{"UnitStat_HitPoints", 20.0f},
                                  {"UnitStat_Moves", 2.0f},
                                  {"UnitStat_Sight", 2.0f},
                                  {"UnitStat_MaxCounterAttack", 1.9f}};
        m_Archer.levelStats[2] = {{"UnitStat_HitPoints", 26.0f}, {"UnitStat_Moves", 3.0f}};
        m_Archer.levelStats[3] = {{"UnitStat_HitPoints", 30.0f}, {"UnitStat_Sight", 3.0f}};
        // A world of one player (WORLD_PLAYER).
        CreateWorldObject();
        m_World = GetWorld();
        m_Player = new CPlayer();
        m_Player->SetPlayerIndex(m_World->AddPlayer(m_Player));
        ASSERT_EQ(m_Player->GetPlayerIndex(), WORLD_PLAYER);
    }

    void TearDown() override { DestroyWorldObject(); }

    UnitPtr<CUnit> MakeUnit(STestUnitType* type = nullptr)
    {
        UnitPtr<CUnit> unit(new CUnit(type != nullptr ? AsType(*type) : nullptr, nullptr, nullptr));
        unit->SetOwner(WORLD_PLAYER);
        return unit;
    }

    // The stats the tests' unit type stores; units compute only these.
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves", "UnitStat_Sight",
                                   "UnitStat_MaxCounterAttack", "UnitStat_ExpBonus", "UnitStat_Accuracy"};
    CTestUnitDefinitions m_Definitions;
    CUnitTestGameContext m_Context;
    CWorld* m_World = nullptr;
    CPlayer* m_Player = nullptr;   // the world's
    STestUnitType m_Archer;
};
} // namespace

TEST_F(UnitTest, ConstructionTakesTypeGroupingAndFormation)
{
    SmartPtr<CUnitGroupingType> given = CTestUnitDefinitions::MakeRealGrouping("Given", 6);
    STestFormation givenFormation{6};
    struct SCase
    {
        const char* name;
        std::string groupingName;
        CUnitGroupingType* groupingArg;
        CUnitFormation* formationArg;
        bool campaign;
        int32_t troops;
        const void* grouping;
        const void* formation;
        bool action26;
    };
    const SCase cases[] = {
        {"named grouping", "Squad", nullptr, nullptr, false, 4, m_Definitions.m_RealGroupings[1].Get(),
         &m_Definitions.m_Formations[4], true},
        {"no name takes id 1", "", nullptr, nullptr, false, 1, m_Definitions.m_RealGroupings[0].Get(),
         &m_Definitions.m_Formations[1], true},
        {"unknown name groups nothing", "Horde", nullptr, nullptr, true, 1, nullptr, nullptr, false},
        {"given grouping and formation", "Squad", given.Get(), reinterpret_cast<CUnitFormation*>(&givenFormation),
         true, 6, given.Get(), &givenFormation, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_Campaign = c.campaign;
        m_Archer.groupingName = c.groupingName;
        {
            UnitPtr<CUnit> unit(new CUnit(AsType(m_Archer), c.groupingArg, c.formationArg));
            EXPECT_EQ(unit->GetTroopCount(), c.troops);
            EXPECT_EQ(static_cast<const void*>(unit->GetGroupingType()), c.grouping);
            EXPECT_EQ(static_cast<const void*>(unit->GetFormation()), c.formation);
            EXPECT_EQ(static_cast<const void*>(unit->GetFormation3()), &m_Definitions.m_Formations[3]);
            EXPECT_EQ(unit->CanPerformActionByItself(CUnit::ACTION_OUTSIDE_CAMPAIGN), c.action26);
            for (int32_t action : {6, 16, 18, 19, 25, 27}) {
                EXPECT_TRUE(unit->CanPerformActionByItself(action)) << action;
            }
            EXPECT_EQ(m_Definitions.RefsOn(&m_Archer), 1);

            EXPECT_EQ(unit->GetKind(), CUnit::OBJECT_KIND_UNIT);
            EXPECT_EQ(unit->GetKeepAlive(), 1);
            EXPECT_EQ(unit->GetLevel(), 1);
            EXPECT_EQ(unit->GetExperience(), 0);
            EXPECT_EQ(unit->GetNextLevelExperience(), 10);
            // 20 stored and 2 of level 1, for each troop of the grouping.
            EXPECT_EQ(unit->GetMaxHitPoints(), 22 * c.troops);
            EXPECT_EQ(unit->GetHitPoints(), 22 * c.troops);
            EXPECT_EQ(unit->GetMovesPerTurn(), 16);
            EXPECT_EQ(unit->GetMovesLeft(), 16);
            EXPECT_EQ(unit->GetCounterAttacksLeft(), 1);
            EXPECT_TRUE(unit->HasWages());
            EXPECT_EQ(unit->GetModelName(), "Model_Archer");
            EXPECT_EQ(unit->GetSoundPack(), m_Definitions.Named("SoundPack_Archer"));
            EXPECT_EQ(unit->GetNameRecords(), (std::vector<std::string>{"Archer", "Bowman"}));
        }
        EXPECT_TRUE(m_Definitions.AllReleased());
    }
}

TEST_F(UnitTest, UnitWithoutTypeKeepsInitialValues)
{
    {
        UnitPtr<CUnit> unit = MakeUnit();
        EXPECT_EQ(unit->GetUnitType(), nullptr);
        EXPECT_EQ(unit->GetLevel(), 1);
        EXPECT_EQ(unit->GetNextLevelExperience(), 10);
        EXPECT_EQ(unit->GetMovesPerTurn(), 0);
        EXPECT_EQ(unit->CalculateMaxMoves(), 0);
        EXPECT_EQ(unit->GetTroopCount(), 1);   // grouping id 1
        EXPECT_EQ(unit->GetSoundPack(), nullptr);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(UnitTest, SetLevelRefreshesLevelValues)
{
    UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
    unit->SetHitPoints(5);

    unit->SetLevel(2, 0);
    EXPECT_EQ(unit->GetLevel(), 2);
    // (26 stored + 2 x level 2) x 4 troops.
    EXPECT_EQ(unit->GetMaxHitPoints(), 120);
    EXPECT_EQ(unit->GetHitPoints(), 5) << "a wounded unit stays wounded";
    EXPECT_EQ(unit->GetMovesPerTurn(), 24);
    // 2^2 x 10 + 18 with the default constants.
    EXPECT_EQ(unit->GetNextLevelExperience(), 58);

    unit->SetLevel(3, 1);
    EXPECT_EQ(unit->GetHitPoints(), 144) << "restore fills the hit points";
    EXPECT_EQ(unit->GetMovesLeft(), 24);
    EXPECT_EQ(unit->GetSightRadius(), 3);

    unit->SetLevel(-4, 0);
    EXPECT_EQ(unit->GetLevel(), 1);
    EXPECT_EQ(CUnit::ComputeNextLevelExperience(1), 19);
}

TEST_F(UnitTest, GainExperienceTakesEachCompletedLevel)
{
    m_Archer.perksOnLevelUp = 1;
    struct SCase
    {
        const char* name;
        int32_t owner;
        int32_t amount;
        int32_t gained;
        int32_t level;
        int32_t experience;
    };
    // Thresholds: 10 from level 1 (as constructed), then 58 from level 2.
    const SCase cases[] = {
        {"short of the threshold", WORLD_PLAYER, 9, 0, 1, 9},
        {"exactly one level", WORLD_PLAYER, 10, 1, 2, 0},
        {"two levels at once", WORLD_PLAYER, 70, 1, 3, 2},
        {"no owner player", 5, 70, 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        unit->SetOwner(c.owner);
        EXPECT_EQ(unit->GainExperience(c.amount, 0, nullptr), c.gained);
        EXPECT_EQ(unit->GetLevel(), c.level);
        EXPECT_EQ(unit->GetExperience(), c.experience);
        EXPECT_EQ(unit->GetPendingLevelUps(), c.level - 1);
    }
}

TEST_F(UnitTest, AdjustExperienceGainScalesDesignedUnits)
{
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    defs->ExpMultiplierOnDesignedUnits = 0.1f;
    UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
    unit->SetStoredStat("UnitStat_ExpBonus", 100.0f);
    CUnit source(nullptr, nullptr, nullptr);
    struct SCase
    {
        const char* name;
        int32_t amount;
        int32_t noBonus;
        const CBasicGameObject* source;
        int32_t expected;
    };
    const SCase cases[] = {
        {"bonus doubles, multiplier tenths", 50, 0, nullptr, 10},
        {"no bonus", 50, 1, nullptr, 5},
        {"a positive amount yields at least 1", 3, 1, nullptr, 1},
        {"nothing stays nothing", 0, 1, nullptr, 0},
        {"a source takes the amount as it is", 50, 0, &source, 50},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->AdjustExperienceGain(c.amount, c.noBonus, c.source), c.expected);
    }
    defs->Release();
    ReleaseGlobalDefs();
    source.SetKeepAlive(0);
}

// The stat reads that used to call each other without end answer from the
// float value.
TEST_F(UnitTest, PropertyBucketAnswersLiveValues)
{
    // The owner's mana and shards: the shard kinds air .. death hold 1 .. 6.
    // The world goes before its resource types do.
    CScopedResourceTypes resourceTypes{"Mana", "AirMana", "EarthMana", "FireMana", "WaterMana", "LifeMana",
                                       "DeathMana"};
    m_Player->SetResourceAmount("Mana", 40.0f, 1);
    float shards = 1.0f;
    for (const char* element : {"AirMana", "EarthMana", "FireMana", "WaterMana", "LifeMana", "DeathMana"}) {
        m_Player->SetResourceAmount(element, shards++, 1);
    }
    UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
    unit->SetLevel(3, 1);
    unit->SetStoredStat("UnitStat_Accuracy", 7.9f);
    struct SCase
    {
        const char* name;
        int32_t type;
        double floatValue;
        int32_t intValue;
        const char* text;
    };
    const SCase cases[] = {
        {"unit_getlevel", CUnit::VALUE_TYPE_FLOAT, 3.0, 3, "3"},
        {"Unit_GetHPCurrent", CUnit::VALUE_TYPE_FLOAT, 144.0, 144, "144"},
        {"Unit_GetTroopCount", CUnit::VALUE_TYPE_FLOAT, 4.0, 4, "4"},
        {"UnitOwner_GetMana", CUnit::VALUE_TYPE_FLOAT, 40.0, 40, "40"},
        {"UnitOwner_GetNumFireShards", CUnit::VALUE_TYPE_FLOAT, 3.0, 3, "3"},
        {"UnitOwner_GetNumAllShards", CUnit::VALUE_TYPE_FLOAT, 21.0, 21, "21"},
        {"UnitStat_Accuracy", CUnit::VALUE_TYPE_INT, double(7.9f), 7, "7"},
        {"Nothing_Here", CUnit::VALUE_TYPE_NONE, -1.0, -1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->GetValueType(c.name), c.type);
        EXPECT_EQ(unit->HasValue(c.name), c.type != CUnit::VALUE_TYPE_NONE);
        EXPECT_DOUBLE_EQ(unit->GetFloatValue(c.name, -1.0), c.floatValue);
        EXPECT_EQ(unit->GetIntValue(c.name, -1), c.intValue);
        EXPECT_EQ(unit->GetInt64Value(c.name, -1), int64_t(c.intValue));
        std::string text;
        unit->GetValueAsText(c.name, text);
        EXPECT_EQ(text, c.text);
    }
    unit.reset();
    DestroyWorldObject();
}

TEST_F(UnitTest, PickTreasureFollowsTheWeights)
{
    UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
    EXPECT_EQ(unit->PickTreasure(), nullptr);

    CUnknownDataDefObject light;
    CUnknownDataDefObject heavy;
    m_Definitions.m_Weights[&light] = 1;
    m_Definitions.m_Weights[&heavy] = 3;
    unit->AddTreasure(&light);
    unit->AddTreasure(&heavy);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        platform::CrtSrand(seed);
        const int32_t roll = platform::CrtRand() % 4;
        platform::CrtSrand(seed);
        CDataDefObject* picked = unit->PickTreasure();
        EXPECT_EQ(picked, roll == 0 ? static_cast<CDataDefObject*>(&light) : &heavy) << "roll " << roll;
        if (picked != nullptr) {
            picked->Release();
        }
    }
    m_Definitions.m_Weights[&light] = 0;
    m_Definitions.m_Weights[&heavy] = 0;
    EXPECT_EQ(unit->PickTreasure(), nullptr) << "weights summing to 0";
    unit.reset();
    EXPECT_EQ(light.GetRefCount(), 0);
    EXPECT_EQ(heavy.GetRefCount(), 0);
}

TEST_F(UnitTest, DestroyTakesTheUnitOutOfPlayOnce)
{
    CreateGameEventCenter();
    SetUnitListenerMaker(&MakeIgnoringListener);
    CCity* city = new CCity(3);
    city->AddRef();
    {
        UnitPtr<CUnit> leader = MakeUnit(&m_Archer);
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        unit->SetObjectID(42);
        ASSERT_EQ(unit->CreateListener(), 1);
        const uint32_t listenerId = unit->GetListenerId();
        EXPECT_EQ(listenerId, MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 42}));
        EXPECT_NE(GetGameEventCenter()->FindListener(listenerId), nullptr);

        unit->SetCity(city);
        ASSERT_EQ(leader->AddToGroup(unit.get()), 1);
        unit->SetArmy(leader.get());
        unit->SetGuardedObjectId(9);
        unit->SetCountedInOwnerTally(1);
        unit->AddLearnedSpell(77);
        m_World->TurnNumber = 12;
        m_Player->AdjustUnitTypeCount("Unit_Archer", 1);
        m_Player->SetPowerRatingStale(0);

        CTestLog log;
        unit->Destroy(0, 0);
        EXPECT_FALSE(unit->IsDestroyed()) << "destroyed 0 does nothing";

        unit->Destroy(1, 0);
        EXPECT_TRUE(unit->IsDestroyed());
        EXPECT_EQ(unit->GetHitPoints(), 0);
        EXPECT_EQ(unit->GetCity(), nullptr);
        EXPECT_EQ(unit->GetArmy(), nullptr);
        EXPECT_EQ(unit->GetArmyId(), -1);
        EXPECT_EQ(leader->GetGroupedObjectCount(), 0u);
        EXPECT_FALSE(unit->HasLearnedSpell(77));
        EXPECT_EQ(unit->GetDestroyedTurn(), 12);
        EXPECT_EQ(unit->GetListenerId(), 0u);
        EXPECT_EQ(GetGameEventCenter()->FindListener(listenerId), nullptr);
        EXPECT_EQ(m_Player->GetLimitedUnitCount("Unit_Archer"), 0);
        EXPECT_NE(m_Player->IsPowerRatingStale(), 0) << "the owner rates its strength again";

        m_World->TurnNumber = 13;
        m_Player->SetPowerRatingStale(0);
        unit->Destroy(1, 0);
        EXPECT_EQ(m_Player->IsPowerRatingStale(), 0) << "a second destroy changes nothing";
        EXPECT_EQ(unit->GetDestroyedTurn(), 12);
        EXPECT_EQ(m_Player->GetLimitedUnitCount("Unit_Archer"), 0);
    }
    EXPECT_EQ(city->GetRefCount(), 1);
    city->Release();
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(UnitTest, DestroyingAnArmyLeaderFreesItsMembers)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(&m_Archer);
        UnitPtr<CUnit> member = MakeUnit(&m_Archer);
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        EXPECT_TRUE(leader->IsArmy());
        leader->Destroy(1, 0);
        EXPECT_EQ(member->GetArmy(), nullptr);
        EXPECT_EQ(leader->GetGroupedObjectCount(), 0u);
        EXPECT_EQ(leader->GetRefCount(), 0);
        EXPECT_EQ(member->GetRefCount(), 0);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(UnitTest, AnArmyCastsWhileAMemberDoesAndHoldsNoExtraReference)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(&m_Archer);
        UnitPtr<CUnit> member = MakeUnit(&m_Archer);
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        const int32_t held = member->GetRefCount();
        EXPECT_EQ(leader->IsCasting(), 0);
        member->SetCasting(1);
        EXPECT_EQ(leader->IsCasting(), 1);
        EXPECT_EQ(member->GetRefCount(), held);
        member->SetCasting(0);
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(UnitTest, ProductionIsTheModifiersYieldsLessTheUpkeepButWages)
{
    auto makeModifier = [](const char* modType, const char* attribute, const char* strVal, const char* value,
                           const char* perTurn) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", strVal);
        modifier->SetField("Value", value);
        modifier->SetField("PerTurn", perTurn);
        return modifier;
    };
    SmartPtr<COrvaneGameModifier> mana = makeModifier("unit", "ProduceResource", "Mana", "3", "0");
    SmartPtr<COrvaneGameModifier> stone = makeModifier("Resource", "Stone", "", "1.5", "1");
    SmartPtr<COrvaneGameModifier> oneOff = makeModifier("Resource", "Stone", "", "7", "0");
    m_Archer.modifiers = {mana.Get(), stone.Get(), oneOff.Get()};
    {
        // The archer draws wages: its gold upkeep is charged as wages, not
        // as production.
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        unit->SetResourceUpkeep(std::map<std::string, float>{{"Gold", 2.0f}, {"Mana", 1.0f}});
        unit->RecalculateResourceProduction();
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Mana"), 2.0f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Stone"), 1.5f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Gold"), 0.0f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("mana"), 0.0f);
        EXPECT_FLOAT_EQ(unit->GetGoldUpkeep(), 2.0f);
        m_Archer.hasWages = 0;
        UnitPtr<CUnit> unpaid = MakeUnit(&m_Archer);
        unpaid->SetResourceUpkeep(std::map<std::string, float>{{"Gold", 2.0f}});
        unpaid->RecalculateResourceProduction();
        EXPECT_FLOAT_EQ(unpaid->GetResourceProduction("Gold"), -2.0f);
        EXPECT_FLOAT_EQ(unpaid->GetGoldUpkeep(), 0.0f);
    }
    m_Archer.modifiers.clear();
    EXPECT_EQ(mana->GetRefCount(), 1);
}

TEST_F(UnitTest, SaveAndLoadRoundTripMidPath)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
    mapper.SetPathCostFactors(10, 10, 8, 8, 8);
    ASSERT_EQ(mapper.CreatePathFinders(2), S_OK);
    {
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        unit->SetSectorMapper(&mapper);
        unit->SetTilePosition(0, 5, 0.0f, 0.0f, false);
        ASSERT_EQ(unit->SetDestinationTile(6, 5), 1);
        const size_t pathLength = unit->GetPath().size();
        ASSERT_GT(pathLength, 0u);

        unit->SetLevel(2, 0);
        unit->SetHitPoints(11);
        unit->SetCustomName("Grey Company");
        unit->SetStoredStat("UnitStat_Accuracy", 12.5f);
        unit->SetOrderFlag(16, 1);
        unit->SetResourceUpkeep("Gold", 2.5f);
        unit->SetSpellCooldown("Spell_Fireball", 3);
        unit->SetSpellCooldown("Spell_Heal", -1);
        unit->AddLearnedSpell(5);
        unit->AddMarkedSpell(8);
        unit->SetTacticalSlotEntry(2, 40, "Spell_Heal");
        unit->SetSummonSourceId(31);
        unit->SetGuardedObjectId(17);
        unit->SetHealLimit(4);
        unit->SetCityGuardian(1);
        unit->SetAnimationStatus(CUnit::ANIMATION_DYING);

        const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
        UnitPtr<CUnit> loaded = MakeUnit(&m_Archer);
        loaded->SetSectorMapper(&mapper);
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);

        EXPECT_EQ(loaded->GetDestination(), CGridPoint(6, 5));
        EXPECT_EQ(loaded->GetPath().size(), pathLength) << "the path is planned again";
        EXPECT_EQ(loaded->GetLevel(), 2);
        EXPECT_EQ(loaded->GetHitPoints(), 11);
        EXPECT_EQ(loaded->GetNextLevelExperience(), unit->GetNextLevelExperience());
        EXPECT_EQ(loaded->GetCustomName(), "Grey Company");
        EXPECT_EQ(loaded->GetStoredStats(), unit->GetStoredStats());
        EXPECT_EQ(loaded->GetOrderFlag(16), 1);
        EXPECT_EQ(loaded->GetResourceUpkeep(), unit->GetResourceUpkeep());
        EXPECT_EQ(loaded->GetSpellCooldowns(), unit->GetSpellCooldowns());
        EXPECT_EQ(loaded->GetLearnedSpells(), std::set<int32_t>{5});
        EXPECT_EQ(loaded->GetMarkedSpells(), std::set<int32_t>{8});
        EXPECT_EQ(loaded->GetTacticalSlotEntries(), unit->GetTacticalSlotEntries());
        EXPECT_EQ(loaded->GetSummonSourceId(), 31);
        EXPECT_EQ(loaded->GetGuardedObjectId(), 17);
        EXPECT_EQ(loaded->GetHealLimit(), 4);
        EXPECT_TRUE(loaded->IsCityGuardian());
        EXPECT_TRUE(loaded->HasWages());
        EXPECT_EQ(loaded->GetAnimationStatus(), 0) << "no death animation survives a load";

        // The campaign's state record carries the level-bound values alone.
        CSaveArchive state("state", TEST_ARCHIVE_VERSION, 1, 1);
        ASSERT_EQ(unit->WriteState(&state), 1);
        const uint8_t* stateBytes = nullptr;
        size_t stateLength = 0;
        ASSERT_EQ(state.GetBuffer(&stateBytes, &stateLength), 1);
        CSaveArchive reader("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(reader.OpenFromMemory(stateBytes, stateLength, 0, 1), 1);
        UnitPtr<CUnit> carried = MakeUnit(&m_Archer);
        ASSERT_EQ(carried->ReadState(&reader), 1);
        EXPECT_EQ(carried->GetLevel(), 2);
        EXPECT_EQ(carried->GetHitPoints(), 11);
        EXPECT_EQ(carried->GetStoredStats(), unit->GetStoredStats());
        EXPECT_TRUE(carried->IsCityGuardian());
    }
    mapper.ClearAllObjects();
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// Names of item types and ability options that no longer exist are
// dropped; those found are held until the unit goes.
TEST_F(UnitTest, StateRecordResolvesDefinitionsByName)
{
    CSaveArchive state("state", TEST_ARCHIVE_VERSION, 1, 1);
    for (int32_t value : {4, 0, 1, 12, 117, 0, 0, 25}) {   // level .. hit points
        state.WriteInt32(value);
    }
    state.WriteBool(true);   // wages
    state.WriteInt32(0);     // not a guardian
    state.WriteInt32(0);     // stored stats
    state.WriteInt32(2);
    state.WriteCString("Item_Bow");
    state.WriteCString("Item_Gone");
    state.WriteInt32(0);     // personal items
    state.WriteInt32(0);     // upkeep
    state.WriteInt32(1);
    state.WriteCString("Perk_Tough");
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(state.GetBuffer(&bytes, &length), 1);
    {
        CSaveArchive reader("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        ASSERT_EQ(unit->ReadState(&reader), 1);
        EXPECT_EQ(unit->GetLevel(), 4);
        EXPECT_EQ(unit->GetExperience(), 12);
        EXPECT_EQ(unit->GetHitPoints(), 25);
        EXPECT_EQ(m_Definitions.Named("Item_Bow")->GetRefCount(), 1);
        EXPECT_EQ(m_Definitions.Named("Perk_Tough")->GetRefCount(), 1);

        // Read again: the held ones are released before the new ones come.
        CSaveArchive again("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(again.OpenFromMemory(bytes, length, 0, 1), 1);
        ASSERT_EQ(unit->ReadState(&again), 1);
        EXPECT_EQ(m_Definitions.Named("Item_Bow")->GetRefCount(), 1);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// A record cut short or holding what this build cannot read fails with an
// "ERROR: " line and never crashes.
TEST_F(UnitTest, DamagedRecordFailsTheLoad)
{
    UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
    unit->SetStoredStat("UnitStat_Accuracy", 3.0f);
    unit->SetTacticalSlotEntry(1, 2, "x");
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    ASSERT_GT(bytes.size(), 40u);

    for (size_t cut : {bytes.size() - 1, bytes.size() - 20, bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        CTestLog log;
        UnitPtr<CUnit> loaded = MakeUnit(&m_Archer);
        std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(LoadFromBytes(*loaded, shortBytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
}

TEST_F(UnitTest, ManagerCreatesUnitsThroughTheFactory)
{
    ResetGameObjectFactories();
    RegisterUnitFactories();
    CreateGameEventCenter();
    SetUnitListenerMaker(&MakeIgnoringListener);
    {
        CMobileGameObject* object = CreateUnitObject(7, "Archers", AsType(m_Archer), nullptr, nullptr, 3);
        ASSERT_NE(object, nullptr);
        CUnit* unit = dynamic_cast<CUnit*>(object);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetObjectID(), 7);
        EXPECT_EQ(unit->GetLevel(), 3);
        EXPECT_EQ(unit->GetHitPoints(), 144);
        EXPECT_EQ(unit->GetListenerId(), MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 7}));
        object->Release();
    }
    DestroyAllGameObjects();
    ResetGameObjectFactories();
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(UnitTest, TimedModifiersStackTravelAndExpire)
{
    auto makeInstance = [](const char* attribute, const char* key, const char* value, const char* duration) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("AttackStat", key);
        modifier->SetField("Value", value);
        modifier->SetField("Duration", duration);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    };
    {
        UnitPtr<CUnit> unit = MakeUnit(&m_Archer);
        SmartPtr<COrvaneGameModifierInstance> ward = makeInstance("DeathWard", "", "1", "1");
        SmartPtr<COrvaneGameModifierInstance> weak = makeInstance("AdjustUnitStat", "Frost", "3", "4");
        SmartPtr<COrvaneGameModifierInstance> strong = makeInstance("AdjustUnitStat", "Frost", "5", "4");
        SmartPtr<COrvaneGameModifierInstance> weaker = makeInstance("AdjustUnitStat", "Frost", "2", "4");
        EXPECT_EQ(unit->AddTemporaryModifier(ward.Get()), 1);
        EXPECT_EQ(unit->HasDeathWard(), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(weak.Get()), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(strong.Get()), 1) << "a stronger one pushes the weaker out";
        EXPECT_EQ(unit->AddTemporaryModifier(weaker.Get()), 0) << "a weaker one is refused";
        EXPECT_EQ(weak->GetRefCount(), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(nullptr), 0);

        UnitPtr<CUnit> loaded = MakeUnit(&m_Archer);
        ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*unit, TEST_ARCHIVE_VERSION)), 1);
        std::vector<COrvaneGameModifierInstance*> instances = loaded->GetModifierInstances();
        ASSERT_EQ(instances.size(), 2u);
        EXPECT_EQ(instances[0]->GetName(), ward->GetName());
        EXPECT_EQ(instances[1]->GetName(), strong->GetName());
        EXPECT_FLOAT_EQ(instances[1]->GetRolledValue(), 5.0f);
        for (COrvaneGameModifierInstance* instance : instances) {
            instance->Release();
        }
        SmartPtr<COrvaneGameModifierInstance> found;
        found.Attach(loaded->FindModifierInstance(strong->GetName().c_str()));
        EXPECT_NE(found.Get(), nullptr);

        unit->UpdateTemporaryModifiers();
        EXPECT_EQ(unit->HasDeathWard(), 0) << "the ward's one turn is up";
        instances = unit->GetModifierInstances();
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(instances[0], strong.Get());
        instances[0]->Release();
        unit->RemoveTemporaryModifier(strong.Get());
        EXPECT_EQ(strong->GetRefCount(), 1);
        unit->Destroy(1, 0);
        loaded->Destroy(1, 0);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// An army moves at its slowest member's pace unless its leader carries the
// "Organized" ability; then it keeps the leader's moves.
TEST_F(UnitTest, ArmyMovesAtTheSlowestPaceUnlessOrganized)
{
    struct SCase
    {
        const char* name;
        bool organized;
        int32_t moves;
    };
    const SCase cases[] = {
        {"plain army", false, 16},
        {"organized leader", true, 24},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> leader = MakeUnit(&m_Archer);
        UnitPtr<CUnit> member = MakeUnit(&m_Archer);
        leader->SetLevel(2, 1);
        EXPECT_EQ(leader->CalculateMaxMoves(), 24) << "3 moves in eighths";
        SmartPtr<COrvaneGameModifierInstance> instance;
        if (c.organized) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "unit");
            modifier->SetField("Attribute", "unlockunitability");
            modifier->SetField("StrVal", "ORGANIZED");
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            ASSERT_EQ(leader->AddTemporaryModifier(instance.Get()), 1);
        }
        EXPECT_EQ(leader->HasOrganizedAbility(), c.organized);
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        EXPECT_EQ(leader->CalculateMaxMoves(), c.moves);
        EXPECT_EQ(leader->GetMovesPerTurn(), c.moves);
        if (c.organized) {
            leader->RemoveTemporaryModifier(instance.Get());
        }
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// After a battle the members left without hit points leave the army and
// die; the others stay.
TEST_F(UnitTest, DeadMembersLeaveTheArmyAndDie)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(&m_Archer);
        UnitPtr<CUnit> fallen = MakeUnit(&m_Archer);
        UnitPtr<CUnit> standing = MakeUnit(&m_Archer);
        for (CUnit* member : {fallen.get(), standing.get()}) {
            ASSERT_EQ(leader->AddToGroup(member), 1);
            member->SetArmy(leader.get());
        }
        fallen->SetHitPoints(0);
        leader->RemoveDeadArmyMembers();
        EXPECT_EQ(fallen->GetArmy(), nullptr);
        EXPECT_TRUE(fallen->IsDestroyed());
        EXPECT_EQ(standing->GetArmy(), leader.get());
        EXPECT_FALSE(standing->IsDestroyed());
        EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}
