#include "game/Objects/Champion.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/IChampionDefinitions.h"
#include "game/Objects/NPCChamp.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/WorldTestSupport.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Traits and strategies by name, and per-type possible traits and strategy
// names; counts nothing, the definitions live as long as the double.
class CTestChampionDefinitions : public IChampionDefinitions
{
public:
    CTestChampionDefinitions() { SetChampionDefinitions(this); }
    ~CTestChampionDefinitions() override { SetChampionDefinitions(nullptr); }

    CDataDefObject* Add(const char* name)
    {
        auto definition = std::make_unique<CUnknownDataDefObject>();
        definition->SetInternalName(name, 1);
        definition->SetKeepAlive(1);
        CDataDefObject* raw = definition.get();
        m_Owned.push_back(std::move(definition));
        return raw;
    }

    void CollectAITraits(std::vector<CDataDefObject*>& out) const override { AppendHeld(traits, out); }
    void CollectPossibleAITraits(const CUnitType*, std::vector<CDataDefObject*>& out) const override
    {
        AppendHeld(possible, out);
    }
    void CollectMilitaryStrategies(std::vector<CDataDefObject*>& out) const override
    {
        AppendHeld(strategies, out);
    }
    CDataDefObject* FindMilitaryStrategy(const char* name) const override
    {
        for (CDataDefObject* strategy : strategies) {
            if (name != nullptr && std::string(strategy->GetInternalName()) == name) {
                strategy->AddRef();
                return strategy;
            }
        }
        return nullptr;
    }
    const char* GetUnitTypeMilitaryStrategyName(const CUnitType*) const override { return typeStrategy.c_str(); }

    // Every reference handed out came back.
    bool AllReleased() const
    {
        for (const auto& definition : m_Owned) {
            if (definition->GetRefCount() != 0) {
                return false;
            }
        }
        return true;
    }

    std::vector<CDataDefObject*> traits;
    std::vector<CDataDefObject*> possible;
    std::vector<CDataDefObject*> strategies;
    std::string typeStrategy;

private:
    static void AppendHeld(const std::vector<CDataDefObject*>& from, std::vector<CDataDefObject*>& out)
    {
        for (CDataDefObject* definition : from) {
            definition->AddRef();
            out.push_back(definition);
        }
    }

    std::vector<std::unique_ptr<CUnknownDataDefObject>> m_Owned;
};

// Real unit types read through the installed definition seams.
class ChampionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallGameDefinitionSeams();
        m_Sovereign = MakeType("Queen", true);
        m_Hero = MakeType("Ranger", false);
    }
    void TearDown() override
    {
        for (CUnitType* type : {m_Sovereign, m_Hero}) {
            type->SetKeepAlive(0);
            type->Release();
        }
        UninstallGameDefinitionSeams();
    }

    // Held by the test (one reference) and freed in TearDown.
    static CUnitType* MakeType(const char* name, bool sovereign)
    {
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        type->SetField("DisplayName", name);
        type->SetField("IsSovereign", sovereign ? "1" : "0");
        type->AddRef();
        return type;
    }

    CTestChampionDefinitions m_Definitions;
    CUnitType* m_Sovereign = nullptr;
    CUnitType* m_Hero = nullptr;
};

std::vector<uint8_t> BufferBytes(CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(ChampionTest, FactorySlotsMakeEachClass)
{
    ResetGameObjectFactories();
    RegisterUnitFactories();
    {
        CMobileGameObject* champion = CreateChampionObject(4, "Ysolde", 0, m_Sovereign, nullptr, nullptr, 2);
        CMobileGameObject* wanderer = CreateNPCChampObject(5, "Bran", 1, m_Hero, nullptr, nullptr, 1);
        CMobileGameObject* caravan = CreateCaravanObject(6, "Mules", m_Hero, nullptr, nullptr, 1);
        ASSERT_NE(champion, nullptr);
        ASSERT_NE(wanderer, nullptr);
        ASSERT_NE(caravan, nullptr);

        CChampion* asChampion = dynamic_cast<CChampion*>(champion);
        ASSERT_NE(asChampion, nullptr);
        EXPECT_EQ(asChampion->GetUnitClass(), UNIT_CLASS_CHAMPION);
        EXPECT_TRUE(asChampion->IsChampion());
        EXPECT_TRUE(asChampion->IsSovereign());
        EXPECT_EQ(asChampion->GetLevel(), 2);
        for (int32_t removed : {4, 5, 14}) {
            EXPECT_FALSE(asChampion->CanPerformActionByItself(removed)) << removed;
        }

        CNPCChamp* asWanderer = dynamic_cast<CNPCChamp*>(wanderer);
        ASSERT_NE(asWanderer, nullptr);
        EXPECT_EQ(asWanderer->GetUnitClass(), UNIT_CLASS_NPC_CHAMP);
        EXPECT_FALSE(asWanderer->IsSovereign());
        EXPECT_TRUE(asWanderer->CanPerformActionByItself(CNPCChamp::ACTION_RECRUIT));
        EXPECT_FALSE(asWanderer->CanPerformActionByItself(CNPCChamp::ACTION_DISMISS));

        CCaravan* asCaravan = dynamic_cast<CCaravan*>(caravan);
        ASSERT_NE(asCaravan, nullptr);
        EXPECT_EQ(asCaravan->GetUnitClass(), UNIT_CLASS_CARAVAN);
        EXPECT_TRUE(asCaravan->IsCaravan());
        EXPECT_FALSE(asCaravan->IsChampion());
        EXPECT_EQ(asCaravan->GetHomeCityId(), CCaravan::NO_CITY);
        EXPECT_EQ(asCaravan->GetTradeCityId(), CCaravan::NO_CITY);
        EXPECT_EQ(asCaravan->GetTargetCityId(), CCaravan::NO_CITY);

        champion->Release();
        wanderer->Release();
        caravan->Release();
    }
    DestroyAllGameObjects();
    ResetGameObjectFactories();
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// Which traits a sovereign gets from the type's possible traits (P) and all
// traits (A); fewer than two distinct candidates give what there is.
TEST_F(ChampionTest, SovereignTraitsFollowThePossibleTraits)
{
    CDataDefObject* bold = m_Definitions.Add("Trait_Bold");
    CDataDefObject* sly = m_Definitions.Add("Trait_Sly");
    CDataDefObject* pious = m_Definitions.Add("Trait_Pious");
    struct SCase
    {
        const char* name;
        std::vector<CDataDefObject*> possible;
        std::vector<CDataDefObject*> all;
        // Exact pair, or any two distinct of `from` when empty.
        std::vector<std::string> exact;
        std::vector<CDataDefObject*> from;
        uint32_t count;
    };
    const SCase cases[] = {
        {"none possible: two of all", {}, {bold, sly, pious}, {}, {bold, sly, pious}, 2},
        {"one possible, then another", {sly}, {sly, bold}, {"Trait_Sly", "Trait_Bold"}, {}, 2},
        {"two possible: exactly those", {pious, bold}, {sly}, {"Trait_Pious", "Trait_Bold"}, {}, 2},
        {"three possible: two of them", {bold, sly, pious}, {}, {}, {bold, sly, pious}, 2},
        {"one trait in all: no endless draw", {}, {bold}, {"Trait_Bold", "Trait_Bold"}, {}, 1},
        {"no traits at all", {}, {}, {}, {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Definitions.possible = c.possible;
        m_Definitions.traits = c.all;
        for (uint32_t seed : {1u, 7u, 99u}) {
            platform::CrtSrand(seed);
            UnitPtr<CChampion> champion(new CChampion(0, m_Sovereign, nullptr, nullptr));
            ASSERT_EQ(champion->GetAITraitCount(), c.count);
            if (c.count == 0) {
                EXPECT_EQ(champion->GetFirstAITraitName(), nullptr);
                continue;
            }
            const std::string first = champion->GetFirstAITraitName();
            const std::string last = champion->GetLastAITraitName();
            if (!c.exact.empty()) {
                EXPECT_EQ(first, c.exact[0]);
                EXPECT_EQ(last, c.exact[c.count - 1]);
            } else {
                EXPECT_NE(first, last);
                std::set<std::string> allowed;
                for (const CDataDefObject* trait : c.from) {
                    allowed.insert(trait->GetInternalName());
                }
                EXPECT_TRUE(allowed.count(first) == 1 && allowed.count(last) == 1);
            }
            EXPECT_TRUE(champion->HasAITrait(first.c_str()));
            EXPECT_FALSE(champion->HasAITrait("Trait_Nobody"));
        }
    }
    // An ordinary champion gets no traits and no strategy.
    m_Definitions.traits = {bold, sly};
    m_Definitions.strategies = {m_Definitions.Add("Strategy_Siege")};
    UnitPtr<CChampion> ranger(new CChampion(1, m_Hero, nullptr, nullptr));
    EXPECT_EQ(ranger->GetAITraitCount(), 0u);
    EXPECT_EQ(ranger->GetMilitaryStrategy(), nullptr);
    ranger.reset();
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(ChampionTest, SovereignStrategyIsTheTypesOrARandomOne)
{
    CDataDefObject* siege = m_Definitions.Add("Strategy_Siege");
    CDataDefObject* raid = m_Definitions.Add("Strategy_Raid");
    m_Definitions.strategies = {siege, raid};
    {
        m_Definitions.typeStrategy = "Strategy_Raid";
        UnitPtr<CChampion> named(new CChampion(0, m_Sovereign, nullptr, nullptr));
        CDataDefObject* strategy = named->GetMilitaryStrategy();
        EXPECT_EQ(strategy, raid);
        strategy->Release();

        m_Definitions.typeStrategy = "Strategy_Unknown";
        UnitPtr<CChampion> fallback(new CChampion(0, m_Sovereign, nullptr, nullptr));
        strategy = fallback->GetMilitaryStrategy();
        EXPECT_TRUE(strategy == siege || strategy == raid);
        strategy->Release();
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

TEST_F(ChampionTest, SaveAndLoadRoundTrip)
{
    CDataDefObject* raid = m_Definitions.Add("Strategy_Raid");
    m_Definitions.strategies = {raid};
    m_Definitions.typeStrategy = "Strategy_Raid";
    {
        UnitPtr<CChampion> champion(new CChampion(0, m_Sovereign, nullptr, nullptr));
        champion->SetCreationValue(CChampion::WORLD_CREATION_VALUE);
        champion->SetPersonalModelScale(1.25f);
        champion->SetPermanentDeath(1);
        champion->SetLevel(3, 1);
        champion->SetCustomName("The Grey Queen");
        const std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);

        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_TRUE(loaded->IsSovereign());
        EXPECT_EQ(loaded->GetCreationValue(), CChampion::WORLD_CREATION_VALUE);
        EXPECT_FLOAT_EQ(loaded->GetPersonalModelScale(), 1.25f);
        EXPECT_TRUE(loaded->HasPermanentDeath());
        EXPECT_EQ(loaded->GetLevel(), 3);
        EXPECT_EQ(loaded->GetCustomName(), "The Grey Queen");
        CDataDefObject* strategy = loaded->GetMilitaryStrategy();
        EXPECT_EQ(strategy, raid);
        if (strategy != nullptr) {
            strategy->Release();
        }

        // A recruitable champion carries its recruited word after it.
        UnitPtr<CNPCChamp> wanderer(new CNPCChamp(1, m_Hero, nullptr, nullptr));
        wanderer->SetRecruited(1);
        const std::vector<uint8_t> wandererBytes = SaveToBytes(*wanderer, TEST_ARCHIVE_VERSION);
        UnitPtr<CNPCChamp> wandererLoaded(new CNPCChamp(1, m_Hero, nullptr, nullptr));
        ASSERT_EQ(LoadFromBytes(*wandererLoaded, wandererBytes), 1);
        EXPECT_TRUE(wandererLoaded->IsRecruited());
        EXPECT_FALSE(wandererLoaded->CanPerformActionByItself(CNPCChamp::ACTION_RECRUIT));
        EXPECT_TRUE(wandererLoaded->CanPerformActionByItself(CNPCChamp::ACTION_DISMISS));
    }
    EXPECT_TRUE(m_Definitions.AllReleased());
}

// A record cut short, or holding an item record this build cannot rebuild,
// is refused with an "ERROR: " line and leaves the champion's fields alone.
TEST_F(ChampionTest, DamagedRecordIsRefused)
{
    UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
    champion->SetCreationValue(CChampion::WORLD_CREATION_VALUE);
    const std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);

    // The champion's tail: fields (5 words), two empty lists, no strategy.
    const size_t tail = 4 * (5 + 1 + 1 + 1);
    ASSERT_GT(bytes.size(), tail);
    std::vector<uint8_t> withItem(bytes.begin(), bytes.end() - std::ptrdiff_t(4 * 3));
    for (int32_t word : {1, 1, 0, 0}) {   // one equipped item, present; no accessory; no strategy
        const auto* raw = reinterpret_cast<const uint8_t*>(&word);
        withItem.insert(withItem.end(), raw, raw + 4);
    }
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase cases[] = {
        {"last word missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"cut inside the fields", std::vector<uint8_t>(bytes.begin(), bytes.end() - std::ptrdiff_t(tail - 6))},
        {"present item record", withItem},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        EXPECT_EQ(LoadFromBytes(*loaded, c.bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(loaded->GetCreationValue(), 0);
    }
}

// An old campaign state record carries the marked spells' names after the
// item lists instead of the strategy.
TEST_F(ChampionTest, OldStateRecordHandsTraitNamesToMarkedSpells)
{
    UnitPtr<CChampion> source(new CChampion(1, m_Hero, nullptr, nullptr));
    CSaveArchive state("state", 150, 1, 1);
    ASSERT_EQ(source->CUnit::WriteState(&state), 1);
    for (int32_t word : {1000, 0}) {   // creation value, equipped weight
        state.WriteInt32(word);
    }
    state.WriteFloat(2.0f);
    state.WriteInt32(1);   // permanent death
    state.WriteInt32(0);   // equipped items
    state.WriteInt32(0);   // accessories
    state.WriteInt32(1);
    state.WriteCString("Spell_Ward");
    const std::vector<uint8_t> bytes = BufferBytes(state);

    CSaveArchive reader("state", 150, 1, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
    ASSERT_EQ(loaded->ReadState(&reader), 1);
    EXPECT_EQ(loaded->GetCreationValue(), 1000);
    EXPECT_FLOAT_EQ(loaded->GetPersonalModelScale(), 2.0f);
    EXPECT_TRUE(loaded->HasPermanentDeath());
    EXPECT_TRUE(loaded->HasMarkedSpell(int32_t(HashName("Spell_Ward"))));
}

TEST_F(ChampionTest, CaravanRecordKeepsCitiesAndTradedResources)
{
    UnitPtr<CCaravan> caravan(new CCaravan(m_Hero, nullptr, nullptr));
    caravan->SetHomeCityId(12);
    caravan->SetTradedAmount("Gold", 3.5f);
    caravan->SetTradedAmount("Wine", 1.0f);
    const std::vector<uint8_t> bytes = SaveToBytes(*caravan, TEST_ARCHIVE_VERSION);

    UnitPtr<CCaravan> loaded(new CCaravan(m_Hero, nullptr, nullptr));
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetHomeCityId(), 12);
    EXPECT_EQ(loaded->GetTradeCityId(), CCaravan::NO_CITY);
    EXPECT_FLOAT_EQ(loaded->GetTradedAmount("Gold"), 3.5f);
    EXPECT_FLOAT_EQ(loaded->GetTradedAmount("Iron"), 0.0f);
    std::set<std::string> names;
    loaded->CollectTradedResourceNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"Gold", "Wine"}));
    for (int32_t action : {6, 16, 18, 27}) {
        EXPECT_TRUE(loaded->CanPerformActionByItself(action)) << action;
    }

    // A count larger than the stream holds is refused before anything is
    // allocated: the last table's count of an empty caravan is replaced.
    UnitPtr<CCaravan> empty(new CCaravan(m_Hero, nullptr, nullptr));
    empty->SetHomeCityId(5);
    std::vector<uint8_t> hostile = SaveToBytes(*empty, TEST_ARCHIVE_VERSION);
    hostile.resize(hostile.size() - 4);
    const int32_t huge = 0x7FFFFFFF;
    const auto* raw = reinterpret_cast<const uint8_t*>(&huge);
    hostile.insert(hostile.end(), raw, raw + 4);
    CTestLog log;
    UnitPtr<CCaravan> refused(new CCaravan(m_Hero, nullptr, nullptr));
    EXPECT_EQ(LoadFromBytes(*refused, hostile), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(refused->GetHomeCityId(), CCaravan::NO_CITY);
}

// The world's player creation, with the real unit factories, places the
// sovereign champion on the start tile and the player holds it.
class ChampionWorldTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        InstallGameDefinitionSeams();
        RegisterUnitFactories();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
        ClearFactionList();
        ResetGameObjectFactories();
        UninstallGameDefinitionSeams();
    }

    CTestGrid m_Grid;
    std::vector<CUnitType*> m_Types;
};

TEST_F(ChampionWorldTest, CreatePlayerPlacesTheSovereignChampion)
{
    m_Grid.Build({"LLLL", "LLLL", "LLLL"});
    m_Grid.Map().AddRef();
    m_World->MapData = &m_Grid.Map();
    m_Grid.Map().AddStartLocation(2, 1, 0, 0, 0, 0);

    CUnitType* queen = new CUnitType();
    queen->SetInternalName("Queen", 1);
    queen->SetField("DisplayName", "Queen Ysolde");
    queen->SetField("IsSovereign", "1");
    ASSERT_EQ(RegisterUnitType(queen), 1);
    m_Types.push_back(queen);
    CFactionConfig* faction = new CFactionConfig();
    faction->SetInternalName("Aldmark", 1);
    faction->SetField("DisplayName", "Aldmark");
    faction->SetField("SovereignUnitType", "Queen");
    faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
    RegisterFaction(faction);

    CPlayer* player = m_World->CreatePlayer("Aldmark", nullptr, 1, nullptr, 0, nullptr, -1, -1);
    ASSERT_NE(player, nullptr);
    CBasicGameObject* held = player->GetSovereign();
    ASSERT_NE(held, nullptr);
    CChampion* sovereign = dynamic_cast<CChampion*>(held);
    ASSERT_NE(sovereign, nullptr);
    EXPECT_TRUE(sovereign->IsSovereign());
    EXPECT_EQ(sovereign->GetUnitType(), queen);
    EXPECT_EQ(sovereign->GetTileX(), 2);
    EXPECT_EQ(sovereign->GetTileY(), 1);
    EXPECT_EQ(sovereign->GetOwner(), player->GetPlayerIndex());
    EXPECT_EQ(player->GetNumChampions(), 1u);
    held->Release();
}
