/*
 * Checks how champions, recruitable champions and caravans are created, given traits and a
 * strategy, equipped, saved and loaded again. Definitions are loaded from small XML strings or
 * built by hand, objects are then made from them directly or through the factories, and the
 * results are read back through getters or from archive bytes. Reference counts of the loaded
 * traits and strategies are taken before a champion exists and compared after it is gone, so a
 * getter's reference has to be released first. Hand-written records with older version numbers or
 * damaged bytes exercise the readers. A second fixture runs the world's player creation with the
 * real factories.
 */
#include "game/Objects/Champion.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/NPCChamp.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/WorldTestSupport.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Real unit types; the AI traits and military strategies are loaded
// definitions.
class ChampionTest : public CDefinitionsTest
{
protected:
    // The base fixture comes first and the definition seams go on top of it; TearDown undoes this
    // in reverse. The two types are made last, so they exist only while the seams are installed.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        InstallGameDefinitionSeams();
        m_Sovereign = MakeType("Queen", true);
        m_Hero = MakeType("Ranger", false);
    }
    void TearDown() override
    {
        // Keep-alive is cleared before the reference taken in MakeType is given back. This happens
        // while the seams and the base fixture are still up.
        for (CUnitType* type : {m_Sovereign, m_Hero}) {
            type->SetKeepAlive(0);
            type->Release();
        }
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }

    // Held by the test (one reference) and freed in TearDown.
    static CUnitType* MakeType(const char* name, bool sovereign)
    {
        // The type is filled in by hand and not registered here, so a lookup by name does not find
        // it through this method. That lets m_Sovereign share the name "Queen" with the type that
        // LoadLeanings loads.
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        type->SetField("DisplayName", name);
        type->SetField("IsSovereign", sovereign ? "1" : "0");
        type->AddRef();
        return type;
    }

    // Builds one XML document: the tag with an "s" added encloses one element per name, so
    // "AITraitType" with two names gives an AITraitTypes element with two children. An empty list
    // still gives a valid, empty document. Names are inserted without escaping, so they must hold
    // no quotes or angle brackets.
    static std::string DefinitionsXml(const char* tag, const std::vector<std::string>& names)
    {
        std::string xml = std::string("<") + tag + "s>";
        for (const std::string& name : names) {
            xml += std::string("<") + tag + " InternalName='" + name + "'><DisplayName>" + name + "</DisplayName></" +
                   tag + ">";
        }
        return xml + "</" + tag + "s>";
    }

    // The traits and strategies become the loaded ones, and a sovereign
    // type "Queen" is loaded with its possible traits and strategy name.
    static SmartPtr<CUnitType> LoadLeanings(const std::vector<std::string>& traits,
                                            const std::vector<std::string>& strategies,
                                            const std::vector<std::string>& possible = {},
                                            const char* strategyName = "")
    {
        // Earlier definitions are dropped first, so the lists hold just the names passed in. A
        // caller's pointers into the previous set, such as those from Listed, must not be used
        // after this.
        ResetDefinitions();
        ReadXml(DefinitionsXml("AITraitType", traits));
        ReadXml(DefinitionsXml("AIMilitaryStrategyType", strategies));
        std::string type = "<UnitTypes><UnitType InternalName='Queen'><DisplayName>Queen</DisplayName>"
                           "<IsSovereign>1</IsSovereign><AIMilitaryStrategy>" +
                           std::string(strategyName) + "</AIMilitaryStrategy>";
        for (const std::string& name : possible) {
            type += "<PossibleAITrait>" + name + "</PossibleAITrait>";
        }
        ReadXml(type + "</UnitType></UnitTypes>");
        // Finishing comes after all three documents are read, so the queen's traits and strategy
        // name can be matched against loaded definitions. The checks here are EXPECT because
        // googletest's ASSERT macros cannot be used in a function that returns a value; callers
        // assert on the returned pointer instead.
        EXPECT_EQ(FinishLoadingAllDefinitions(), 1);
        SmartPtr<CUnitType> queen;
        // Attach takes over the reference that the lookup hands out, so the smart pointer gives
        // back exactly that one.
        queen.Attach(FindUnitTypeByName("Queen"));
        EXPECT_TRUE(queen);
        return queen;
    }

    // Borrowed; null when not loaded.
    static CDataDefObject* Listed(const char* tag, const char* name)
    {
        // The definition is returned without adding a reference, so callers compare the pointer
        // but do not release it.
        for (CDataDefObject* definition : ListOf(tag)) {
            if (std::string(definition->GetInternalName()) == name) {
                return definition;
            }
        }
        return nullptr;
    }

    // The references held on every loaded trait and strategy, to see that
    // champions hand theirs back.
    static std::vector<int32_t> LeaningRefCounts()
    {
        // Traits come first, then strategies, each in list order. Two results are comparable only
        // while the same definitions stay loaded, so take the first one after LoadLeanings and not
        // before.
        std::vector<int32_t> counts;
        for (const char* tag : {"AITraitType", "AIMilitaryStrategyType"}) {
            for (CDataDefObject* definition : ListOf(tag)) {
                counts.push_back(definition->GetRefCount());
            }
        }
        return counts;
    }

    // Hand-built types, each held through one reference from SetUp to TearDown. They survive a
    // ResetDefinitions in the middle of a test, which is why tests can still use m_Hero after
    // loading other definitions.
    CUnitType* m_Sovereign = nullptr;
    CUnitType* m_Hero = nullptr;
};

// Copies the archive's bytes out, so the result stays valid after the archive is gone. If the call
// fails and leaves its outputs alone, the null pointer and zero length give an empty vector.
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
    LoadLeanings({"Trait_Bold", "Trait_Sly"}, {"Strategy_Siege"});
    // Taken before any champion exists. The sovereign made below may hold traits and a strategy,
    // and the last check of the test needs the counts from before that.
    const std::vector<int32_t> held = LeaningRefCounts();
    // The slots are emptied before registering, so the objects below come from the unit factories
    // and not from a factory left by an earlier test.
    ResetGameObjectFactories();
    RegisterUnitFactories();
    {
        // The third argument, 0, makes a sovereign, while the 1 passed for the wanderer makes an
        // ordinary champion. The last argument is the starting level, which GetLevel returns below
        // as 2.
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
        // A champion shops and trades by itself; it never lays siege so.
        EXPECT_TRUE(asChampion->CanPerformActionByItself(CUnit::ACTION_VISIT_SHOP));
        EXPECT_TRUE(asChampion->CanPerformActionByItself(CUnit::ACTION_TRADE_ITEMS));
        EXPECT_FALSE(asChampion->CanPerformActionByItself(CUnit::ACTION_LAY_SIEGE));

        CNPCChamp* asWanderer = dynamic_cast<CNPCChamp*>(wanderer);
        ASSERT_NE(asWanderer, nullptr);
        EXPECT_EQ(asWanderer->GetUnitClass(), UNIT_CLASS_NPC_CHAMP);
        EXPECT_FALSE(asWanderer->IsSovereign());
        // Not yet recruited, the wanderer may be recruited but may not explore by itself.
        // SaveAndLoadRoundTrip shows both answers reversed once the recruited flag is set.
        EXPECT_TRUE(asWanderer->CanPerformActionByItself(CUnit::ACTION_RECRUIT_CHAMPION));
        EXPECT_FALSE(asWanderer->CanPerformActionByItself(CUnit::ACTION_AUTO_EXPLORE));

        CCaravan* asCaravan = dynamic_cast<CCaravan*>(caravan);
        ASSERT_NE(asCaravan, nullptr);
        EXPECT_EQ(asCaravan->GetUnitClass(), UNIT_CLASS_CARAVAN);
        EXPECT_TRUE(asCaravan->IsCaravan());
        EXPECT_FALSE(asCaravan->IsChampion());
        // No city has been assigned yet, so all three ids hold the NO_CITY marker.
        EXPECT_EQ(asCaravan->GetHomeCityId(), CCaravan::NO_CITY);
        EXPECT_EQ(asCaravan->GetTradeCityId(), CCaravan::NO_CITY);
        EXPECT_EQ(asCaravan->GetTargetCityId(), CCaravan::NO_CITY);

        // The test gives back its one reference to each object before the manager destroys what it
        // still holds. Only after both steps can the trait and strategy counts be back at their
        // starting values.
        champion->Release();
        wanderer->Release();
        caravan->Release();
    }
    DestroyAllGameObjects();
    ResetGameObjectFactories();
    EXPECT_EQ(LeaningRefCounts(), held);
}

// Which traits a sovereign gets from the type's possible traits (P) and all
// traits (A); fewer than two distinct candidates give what there is.
TEST_F(ChampionTest, SovereignTraitsFollowThePossibleTraits)
{
    // All traits are those loaded; the type's possible ones are among them.
    // With two or more possible, all are never drawn from.
    struct SCase
    {
        const char* name;
        std::vector<std::string> possible;
        std::vector<std::string> all;
        // Exact pair, or any two distinct of `from` when empty.
        std::vector<std::string> exact;
        std::vector<std::string> from;
        // The expected trait count, which also picks the last entry of `exact` to compare. With
        // one trait in all, count 1 makes both the first and last name equal exact[0], so the
        // second entry of that pair is not read.
        uint32_t count;
    };
    const std::vector<std::string> three = {"Trait_Bold", "Trait_Sly", "Trait_Pious"};
    const SCase cases[] = {
        {"none possible: two of all", {}, three, {}, three, 2},
        {"one possible, then another", {"Trait_Sly"}, {"Trait_Sly", "Trait_Bold"}, {"Trait_Sly", "Trait_Bold"}, {}, 2},
        {"two possible: exactly those", {"Trait_Pious", "Trait_Bold"}, three, {"Trait_Pious", "Trait_Bold"}, {}, 2},
        {"three possible: two of them", three, three, {}, three, 2},
        {"one trait in all: no endless draw", {}, {"Trait_Bold"}, {"Trait_Bold", "Trait_Bold"}, {}, 1},
        {"no traits at all", {}, {}, {}, {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The strategy list is empty here, so the traits are the only leanings the queen can draw.
        // The smart pointer lives for one pass of the loop and lets go of its type before the next
        // pass resets the definitions.
        SmartPtr<CUnitType> queen = LoadLeanings(c.all, {}, c.possible);
        ASSERT_TRUE(queen);
        for (uint32_t seed : {1u, 7u, 99u}) {
            // The traits are drawn inside the constructor, so the seed has to be set before it.
            // Three seeds show that the rule holds whatever is drawn, and that the exact pairs do
            // not depend on the draw.
            platform::CrtSrand(seed);
            UnitPtr<CChampion> champion(new CChampion(0, queen.Get(), nullptr, nullptr));
            ASSERT_EQ(champion->GetAITraitCount(), c.count);
            if (c.count == 0) {
                // With no traits the name is null, and building a std::string from null is
                // undefined behaviour, so this case leaves the loop before the names are copied.
                EXPECT_EQ(champion->GetFirstAITraitName(), nullptr);
                continue;
            }
            const std::string first = champion->GetFirstAITraitName();
            const std::string last = champion->GetLastAITraitName();
            if (!c.exact.empty()) {
                // The order matters too: for "one possible, then another" the type's own trait
                // Trait_Sly must come first and Trait_Bold, drawn from all traits, last.
                EXPECT_EQ(first, c.exact[0]);
                EXPECT_EQ(last, c.exact[c.count - 1]);
            } else {
                EXPECT_NE(first, last);
                const std::set<std::string> allowed(c.from.begin(), c.from.end());
                EXPECT_TRUE(allowed.count(first) == 1 && allowed.count(last) == 1);
            }
            EXPECT_TRUE(champion->HasAITrait(first.c_str()));
            EXPECT_FALSE(champion->HasAITrait("Trait_Nobody"));
        }
    }
    // An ordinary champion gets no traits and no strategy.
    LoadLeanings({"Trait_Bold", "Trait_Sly"}, {"Strategy_Siege"});
    // Traits and strategies are loaded and available at this point, so a count of zero below comes
    // from the champion being ordinary and not from empty lists.
    const std::vector<int32_t> held = LeaningRefCounts();
    UnitPtr<CChampion> ranger(new CChampion(1, m_Hero, nullptr, nullptr));
    EXPECT_EQ(ranger->GetAITraitCount(), 0u);
    EXPECT_EQ(ranger->GetMilitaryStrategy(), nullptr);
    ranger.reset();
    EXPECT_EQ(LeaningRefCounts(), held);
}

TEST_F(ChampionTest, SovereignStrategyIsTheTypesOrARandomOne)
{
    {
        // Two strategies are loaded, so getting Strategy_Raid shows that the type's name was
        // followed and not simply the only choice taken.
        SmartPtr<CUnitType> queen = LoadLeanings({}, {"Strategy_Siege", "Strategy_Raid"}, {}, "Strategy_Raid");
        ASSERT_TRUE(queen);
        CDataDefObject* raid = Listed("AIMilitaryStrategyType", "Strategy_Raid");
        const std::vector<int32_t> held = LeaningRefCounts();
        {
            UnitPtr<CChampion> named(new CChampion(0, queen.Get(), nullptr, nullptr));
            CDataDefObject* strategy = named->GetMilitaryStrategy();
            EXPECT_EQ(strategy, raid);
            // GetMilitaryStrategy hands out its own reference. Without this release the count of
            // Strategy_Raid would stay one too high and the comparison after the block would fail.
            strategy->Release();
        }
        EXPECT_EQ(LeaningRefCounts(), held);
    }
    // The type names a strategy that is not loaded, so the champion falls back to one of the
    // loaded two. No seed is set, so the check below accepts either.
    SmartPtr<CUnitType> queen = LoadLeanings({}, {"Strategy_Siege", "Strategy_Raid"}, {}, "Strategy_Unknown");
    ASSERT_TRUE(queen);
    const std::vector<int32_t> held = LeaningRefCounts();
    {
        UnitPtr<CChampion> fallback(new CChampion(0, queen.Get(), nullptr, nullptr));
        CDataDefObject* strategy = fallback->GetMilitaryStrategy();
        EXPECT_TRUE(strategy == Listed("AIMilitaryStrategyType", "Strategy_Siege") ||
                    strategy == Listed("AIMilitaryStrategyType", "Strategy_Raid"));
        strategy->Release();
    }
    EXPECT_EQ(LeaningRefCounts(), held);
}

TEST_F(ChampionTest, SaveAndLoadRoundTrip)
{
    // The only loaded strategy is also the one the type names, so the champion's strategy is
    // certain and can be compared by pointer after loading.
    SmartPtr<CUnitType> queen = LoadLeanings({}, {"Strategy_Raid"}, {}, "Strategy_Raid");
    ASSERT_TRUE(queen);
    CDataDefObject* raid = Listed("AIMilitaryStrategyType", "Strategy_Raid");
    const std::vector<int32_t> held = LeaningRefCounts();
    {
        UnitPtr<CChampion> champion(new CChampion(0, queen.Get(), nullptr, nullptr));
        champion->SetCreationValue(CChampion::WORLD_CREATION_VALUE);
        champion->SetPersonalModelScale(1.25f);
        champion->SetPermanentDeath(1);
        champion->SetLevel(3, 1);
        champion->SetCustomName("The Grey Queen");
        const std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);

        // The target is built as an ordinary champion, which has neither sovereignty nor a
        // strategy. Both must therefore come from the record when they are checked below.
        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_TRUE(loaded->IsSovereign());
        EXPECT_EQ(loaded->GetCreationValue(), CChampion::WORLD_CREATION_VALUE);
        // 1.25 has an exact binary form, so saving and loading it as a float loses nothing.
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
        // The target is left unrecruited, so the flag and the two changed action answers can only
        // come from the record.
        UnitPtr<CNPCChamp> wandererLoaded(new CNPCChamp(1, m_Hero, nullptr, nullptr));
        ASSERT_EQ(LoadFromBytes(*wandererLoaded, wandererBytes), 1);
        EXPECT_TRUE(wandererLoaded->IsRecruited());
        EXPECT_FALSE(wandererLoaded->CanPerformActionByItself(CUnit::ACTION_RECRUIT_CHAMPION));
        EXPECT_TRUE(wandererLoaded->CanPerformActionByItself(CUnit::ACTION_AUTO_EXPLORE));
    }
    // The champions are destroyed at the end of the block above. Counting earlier would include
    // the strategy references they still hold.
    EXPECT_EQ(LeaningRefCounts(), held);
}

// A record cut short, or holding an item record this build cannot rebuild,
// is refused with an "ERROR: " line and leaves the champion's fields alone.
TEST_F(ChampionTest, DamagedRecordIsRefused)
{
    // An ordinary champion without items is used because its record then ends in a fixed layout:
    // two zero list counts and a zero for no strategy. The sizes computed below depend on that.
    UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
    champion->SetCreationValue(CChampion::WORLD_CREATION_VALUE);
    const std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);

    // The champion's tail: fields (5 words), two empty lists, no strategy.
    const size_t tail = 4 * (5 + 1 + 1 + 1);
    ASSERT_GT(bytes.size(), tail);
    // Cuts off the last 12 bytes, the two list counts and the strategy word, so that 20 bytes of
    // fields remain and other words can follow them.
    std::vector<uint8_t> withItem(bytes.begin(), bytes.end() - std::ptrdiff_t(4 * 3));
    for (int32_t word : {1, 1, 0, 0}) {   // one equipped item, present; no accessory; no strategy
        // The words are appended as the host's own four bytes, which relies on the archive storing
        // integers in the same byte order.
        const auto* raw = reinterpret_cast<const uint8_t*>(&word);
        withItem.insert(withItem.end(), raw, raw + 4);
    }
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first case drops a single byte, leaving three of the last word's four. The second drops
    // 32 - 6 = 26 bytes, which leaves the sovereign word and half of the creation value.
    const SCase cases[] = {
        {"last word missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"cut inside the fields", std::vector<uint8_t>(bytes.begin(), bytes.end() - std::ptrdiff_t(tail - 6))},
        {"present item record", withItem},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so that an error line from one case cannot satisfy the check of
        // the next.
        CTestLog log;
        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        EXPECT_EQ(LoadFromBytes(*loaded, c.bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // In the first case the creation value itself is complete in the stream and only the end
        // is damaged. It must still read 0, so fields may be stored in the champion only after the
        // whole record has been read.
        EXPECT_EQ(loaded->GetCreationValue(), 0);
    }
}

// An old campaign state record carries the marked spells' names after the
// item lists instead of the strategy.
TEST_F(ChampionTest, OldStateRecordHandsTraitNamesToMarkedSpells)
{
    UnitPtr<CChampion> source(new CChampion(1, m_Hero, nullptr, nullptr));
    CSaveArchive state("state", 150, 1, 1);
    // Only the unit's part is written by the class itself. The champion's part follows by hand,
    // because the current writer would not produce the old layout.
    ASSERT_EQ(source->CUnit::WriteState(&state), 1);
    // Unlike the full record in OldRecordsLoadBelowEachVersionChange, the state record has no
    // sovereign word before the creation value.
    for (int32_t word : {1000, 0}) {   // creation value, equipped weight
        state.WriteInt32(word);
    }
    state.WriteFloat(2.0f);
    state.WriteInt32(1);   // permanent death
    state.WriteInt32(0);   // equipped items
    state.WriteInt32(0);   // accessories
    // The count of marked spell names, followed by that many strings. At version 150 they are
    // expected here, since names leave the record only with 196.
    state.WriteInt32(1);
    state.WriteCString("Spell_Ward");
    const std::vector<uint8_t> bytes = BufferBytes(state);

    // The reader must be opened with the version used for writing, because the version decides
    // which layout is expected after the item lists.
    CSaveArchive reader("state", 150, 1, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
    ASSERT_EQ(loaded->ReadState(&reader), 1);
    EXPECT_EQ(loaded->GetCreationValue(), 1000);
    EXPECT_FLOAT_EQ(loaded->GetPersonalModelScale(), 2.0f);
    EXPECT_TRUE(loaded->HasPermanentDeath());
    // The record holds the name, while the champion is asked by the name's hash, so loading has to
    // convert one into the other.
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
    // Only the home city was set before saving, so this shows that an unset city survives as
    // NO_CITY and does not turn into a real id such as 0.
    EXPECT_EQ(loaded->GetTradeCityId(), CCaravan::NO_CITY);
    EXPECT_FLOAT_EQ(loaded->GetTradedAmount("Gold"), 3.5f);
    // A resource that was not traded reads as zero. Asking for it must not add an entry either:
    // the names collected just below, after this call, are still only Gold and Wine.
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
    // Gives the record a real home city, so that NO_CITY after the refused load shows that nothing
    // read before the bad count was kept.
    empty->SetHomeCityId(5);
    std::vector<uint8_t> hostile = SaveToBytes(*empty, TEST_ARCHIVE_VERSION);
    // An empty caravan's record ends with the four-byte count of its last table. Those bytes are
    // removed and replaced by 2147483647, the largest signed 32-bit value, with no entries behind
    // it.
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
    // The world goes first, because its champion still uses the queen type. The types, factions,
    // factories and seams that the world relied on are taken away after it.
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

    // A member and not a local of the test, so the map is still there when TearDown takes the
    // world down.
    CTestGrid m_Grid;
    // Types the test has registered itself; TearDown removes each from the registry so that later
    // tests do not find them.
    std::vector<CUnitType*> m_Types;
};

TEST_F(ChampionWorldTest, CreatePlayerPlacesTheSovereignChampion)
{
    m_Grid.Build({"LLLL", "LLLL", "LLLL"});
    // Adds a reference for the world's MapData pointer, separate from the grid's own hold on the
    // map.
    m_Grid.Map().AddRef();
    m_World->MapData = &m_Grid.Map();
    // The start tile is column 2, row 1 of a map four wide and three high. The two coordinates
    // differ, so swapping them anywhere on the way would fail the tile checks below.
    m_Grid.Map().AddStartLocation(2, 1, 0, 0, 0, 0);

    CUnitType* queen = new CUnitType();
    queen->SetInternalName("Queen", 1);
    queen->SetField("DisplayName", "Queen Ysolde");
    queen->SetField("IsSovereign", "1");
    // The type must be registered before the player is created, since the faction refers to it
    // only by the name "Queen".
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
    // GetSovereign hands out one reference. The dynamic_cast adds none, so a single release
    // through either pointer is enough.
    held->Release();
}

namespace
{
// Item types of the test: a sword (weapon, weight 4), a great sword
// (weapon and defence, 9), a shield (defence, 3), a level-5 helm, two
// rings (accessories) and a trinket with no slot at all.
constexpr const char* CHAMPION_ITEMS_XML =
    "<GameItemTypes>"
    "<GameItemType InternalName='Sword'><Type>Weapon</Type><Weight>4</Weight></GameItemType>"
    "<GameItemType InternalName='GreatSword'><Type>Weapon</Type><Type>Defense</Type><Weight>9</Weight>"
    "</GameItemType>"
    "<GameItemType InternalName='Shield'><Type>Defense</Type><Weight>3</Weight></GameItemType>"
    "<GameItemType InternalName='Helm'><Type>Head</Type><Prereq><Type>UnitStat_Level</Type>"
    "<Attribute>5</Attribute></Prereq></GameItemType>"
    "<GameItemType InternalName='RingA'><Type>Accessory</Type></GameItemType>"
    "<GameItemType InternalName='RingB'><Type>Accessory</Type></GameItemType>"
    "<GameItemType InternalName='Trinket'><DisplayName>Trinket</DisplayName><Weight>1</Weight></GameItemType>"
    "</GameItemTypes>";

// A free item of the loaded type, one reference for the caller.
SmartPtr<CGameItem> MakeChampionItem(const char* typeName)
{
    // The item definitions must already be loaded, or the lookup finds nothing. Attach adopts the
    // lookup's reference, which is given back when this function returns.
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(typeName, 0));
    EXPECT_TRUE(type) << typeName;
    return SmartPtr<CGameItem>(new CGameItem(type.Get()));
}
} // namespace

// Each refusal of CanEquip with its reason; the accessory limit -1 allows
// any number of different accessories but never two of one type.
TEST_F(ChampionTest, CanEquipGivesTheReason)
{
    ResetDefinitions();
    ReadXml(CHAMPION_ITEMS_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
    // Built without a unit type, which is the only way among these cases to reach reason 3; the
    // same sword is accepted for the other champion.
    UnitPtr<CChampion> typeless(new CChampion(1, nullptr, nullptr, nullptr));
    SmartPtr<CGameItem> ring = MakeChampionItem("RingA");
    champion->AddPersonalItem(ring.Get());
    // RingA is worn before the cases run. That is what separates the last two: RingB is allowed
    // while a further RingA gives reason 7.
    ASSERT_EQ(champion->EquipAccessory(ring.Get()), 1);

    struct SCase
    {
        const char* name;
        CChampion* champion;
        const char* itemType;
        // 0 means the item may be equipped and goes with a return value of 1; the other reasons go
        // with 0.
        int32_t reason;
    };
    const SCase cases[] = {
        {"a sword", champion.get(), "Sword", 0},
        {"no item type", champion.get(), nullptr, 1},
        {"no slot", champion.get(), "Trinket", 2},
        {"no unit type", typeless.get(), "Sword", 3},
        {"level too low", champion.get(), "Helm", 5},
        {"another ring", champion.get(), "RingB", 0},
        {"the same ring", champion.get(), "RingA", 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> type;
        if (c.itemType != nullptr) {
            type.Attach(FindGameItemType(c.itemType, 0));
            ASSERT_TRUE(type);
        }
        // Starts at -1, which is no expected reason, so CanEquip has to write 0 on success as well
        // and not only fill in refusals.
        int32_t reason = -1;
        EXPECT_EQ(c.champion->CanEquip(type.Get(), &reason), c.reason == 0 ? 1 : 0);
        EXPECT_EQ(reason, c.reason);
    }
    // Without constants there is no accessory limit; a second ring of the
    // same type is still refused, with its log line.
    SmartPtr<CGameItem> other = MakeChampionItem("RingB");
    // A different object of the same type as the worn ring, so the refusal goes by type and not by
    // item identity.
    SmartPtr<CGameItem> twin = MakeChampionItem("RingA");
    CTestLog log;
    EXPECT_EQ(champion->EquipAccessory(other.Get()), 1);
    EXPECT_EQ(champion->EquipAccessory(twin.Get()), 0);
    EXPECT_EQ(log.Count("no stacking of accessories"), 1u);
    // RingA and RingB are worn; the refused twin must not have been added.
    EXPECT_EQ(champion->GetAccessoryCount(), 2u);
}

// Wearing an item takes off whatever covers one of its slot kinds: the
// worn weight stays the sum of the worn items, and what comes off goes
// back among the personal items.
TEST_F(ChampionTest, EquipItemReplacesTheSlotsItCovers)
{
    ResetDefinitions();
    ReadXml(CHAMPION_ITEMS_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
    SmartPtr<CGameItem> sword = MakeChampionItem("Sword");
    SmartPtr<CGameItem> shield = MakeChampionItem("Shield");
    SmartPtr<CGameItem> great = MakeChampionItem("GreatSword");
    for (CGameItem* item : {sword.Get(), shield.Get(), great.Get()}) {
        champion->AddPersonalItem(item);
    }

    ASSERT_EQ(champion->EquipItem(CChampion::SLOT_KIND_WEAPON, sword.Get()), 1);
    // 8 is the slot kind of the shield, a Defense item. With the sword the worn weight is 4 + 3 =
    // 7, and of the three personal items only the great sword is left.
    ASSERT_EQ(champion->EquipItem(8, shield.Get()), 1);
    EXPECT_EQ(champion->GetEquippedWeight(), 7);
    EXPECT_EQ(champion->GetPersonalItemCount(), 1u);

    // The great sword covers both weapon and defence, so sword and shield both come off: 7 - 4 - 3
    // + 9 = 9. The personal items go from 1 to 0 as it is put on, then to 2 as the others return.
    ASSERT_EQ(champion->EquipItem(CChampion::SLOT_KIND_WEAPON, great.Get()), 1);
    EXPECT_EQ(champion->GetEquippedWeight(), 9);
    // An item that covers two slot kinds still counts as one worn item, and its weight is added
    // once.
    EXPECT_EQ(champion->GetEquippedItemCount(), 1u);
    EXPECT_FALSE(champion->IsItemEquipped(sword.Get()));
    EXPECT_FALSE(champion->IsItemEquipped(shield.Get()));
    EXPECT_EQ(champion->GetPersonalItemCount(), 2u);
    // Asked by the defence slot although it was put on as a weapon, so the lookup must find the
    // item under each kind it covers. The returned pointer carries a reference, hence the release
    // below.
    CGameItem* worn = champion->GetEquippedItem(8);
    EXPECT_EQ(worn, great.Get());
    if (worn != nullptr) {
        worn->Release();
    }
    // The stats see the worn item's type.
    std::vector<CGameItemType*> types;
    champion->GetEquippedItemTypes(types);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], great->PeekItemType());
    // The vector holds raw pointers that each carry a reference, so the caller has to release
    // every entry.
    types[0]->Release();

    SmartPtr<CGameItemType> defence;
    defence.Attach(champion->GetEquippedItemType(8, 0));
    EXPECT_EQ(defence.Get(), great->PeekItemType());
    EXPECT_FALSE(champion->HasMountEquipped());

    // Emptying the defence slot takes the whole great sword off, its weapon side too, which brings
    // the weight to 0. A second call finds nothing to remove and returns 0.
    EXPECT_EQ(champion->UnequipSlot(8), 1);
    EXPECT_EQ(champion->GetEquippedWeight(), 0);
    EXPECT_EQ(champion->UnequipSlot(8), 0);
    EXPECT_EQ(champion->EquipItem(CChampion::SLOT_KIND_NONE, sword.Get()), 0);
    // Sword, shield and great sword are all back. The refused call with no slot kind has not taken
    // the sword away.
    EXPECT_EQ(champion->GetPersonalItemCount(), 3u);
}

namespace
{
// Reads the champion's own fields alone, as its record follows the unit's.
class CChampionFieldsProbe : public CChampion
{
public:
    // The using-declaration below makes the inherited reader callable from a test, so a record can
    // be fed to it without the unit's part in front.
    explicit CChampionFieldsProbe(CUnitType* type) : CChampion(1, type, nullptr, nullptr) {}
    using CChampion::ReadChampionFields;
};
} // namespace

// A champion record of each version just below a change: permanent death
// arrives with 129, the marked spell names and learned spell ids leave with
// 196 (the ids came with 90), the military strategy arrived with 51.
TEST_F(ChampionTest, OldRecordsLoadBelowEachVersionChange)
{
    // The strategy has to be loaded because the records below carry only its name.
    SmartPtr<CUnitType> queen = LoadLeanings({}, {"Strategy_Raid"});
    ASSERT_TRUE(queen);
    struct SCase
    {
        int32_t version;
        bool permanentDeath;
        bool markedNames;
        bool learnedIds;
        bool strategy;
    };
    const SCase cases[] = {
        {50, false, true, false, false},
        {89, false, true, false, true},
        {128, false, true, true, true},
        {195, true, true, true, true},
        {TEST_ARCHIVE_VERSION, true, false, false, true},
    };
    // The version decides which blocks are present. For version 89 that means the marked names and
    // the strategy, but no permanent death word and no learned ids; a reader that expected either
    // would take the following words for it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CSaveArchive writer("old champion", c.version, 1, 1);
        // The sovereign word 0 means sovereign, matching the constructor's first argument. The
        // probe is built with 1, so IsSovereign turns true below only through this word.
        for (int32_t word : {0, 1000, 6}) {   // sovereign, creation value, worn weight
            writer.WriteInt32(word);
        }
        writer.WriteFloat(1.5f);
        if (c.permanentDeath) {
            writer.WriteInt32(1);
        }
        writer.WriteInt32(0);   // worn items
        writer.WriteInt32(0);   // accessories
        if (c.markedNames) {
            writer.WriteInt32(1);
            writer.WriteCString("Spell_Ward");
        }
        if (c.learnedIds) {
            // Two ids are announced but only 77 may be kept. The 0 must still be read from the
            // stream, or the words after it would be taken for the wrong fields.
            writer.WriteInt32(2);
            writer.WriteInt32(0);   // 0 is never a spell
            writer.WriteInt32(77);
        }
        if (c.strategy) {
            writer.WriteInt32(1);
            writer.WriteCString("Strategy_Raid");
        }
        // A marker directly behind the record. If the reader stops early or reads too far for its
        // version, the next word read is not this one.
        writer.WriteInt32(0x5A5A5A5A);   // what follows the record
        const std::vector<uint8_t> bytes = BufferBytes(writer);

        CSaveArchive reader("old champion", c.version, 1, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        // An ordinary type gives the probe no strategy of its own, so whether one is present
        // afterwards depends on the record alone.
        UnitPtr<CChampionFieldsProbe> loaded(new CChampionFieldsProbe(m_Hero));
        ASSERT_EQ(loaded->ReadChampionFields(reader, true, false), 1);
        EXPECT_EQ(reader.ReadInt32(), 0x5A5A5A5A) << "the record was read to its end, no further";
        EXPECT_TRUE(loaded->IsSovereign());
        EXPECT_EQ(loaded->GetCreationValue(), 1000);
        EXPECT_EQ(loaded->GetEquippedWeight(), 6);
        EXPECT_FLOAT_EQ(loaded->GetPersonalModelScale(), 1.5f);
        EXPECT_EQ(loaded->HasPermanentDeath(), c.permanentDeath);
        EXPECT_EQ(loaded->HasMarkedSpell(int32_t(HashName("Spell_Ward"))), c.markedNames);
        EXPECT_EQ(loaded->HasLearnedSpell(77), c.learnedIds);
        EXPECT_FALSE(loaded->HasLearnedSpell(0));
        CDataDefObject* strategy = loaded->GetMilitaryStrategy();
        EXPECT_EQ(strategy != nullptr, c.strategy);
        if (strategy != nullptr) {
            strategy->Release();
        }
    }
}

// Worn items and accessories come back with their types and ids, and the
// loaded champion writes the same bytes again.
TEST_F(ChampionTest, RecordWithWornItemsRoundTripsByteForByte)
{
    ResetDefinitions();
    ReadXml(CHAMPION_ITEMS_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
    SmartPtr<CGameItem> sword = MakeChampionItem("Sword");
    SmartPtr<CGameItem> ring = MakeChampionItem("RingA");
    // Distinct ids, set by hand, let the loaded items be told apart. The lowest id over worn items
    // and accessories must then be 41.
    sword->SetItemID(41);
    ring->SetItemID(42);
    // Neither item was added to the personal items first; both calls accept an item that comes
    // from outside.
    ASSERT_EQ(champion->EquipItem(CChampion::SLOT_KIND_WEAPON, sword.Get()), 1);
    ASSERT_EQ(champion->EquipAccessory(ring.Get()), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);

    UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    // The weight is the sword's 4 alone, since the ring's definition gives no weight.
    EXPECT_EQ(loaded->GetEquippedWeight(), 4);
    CGameItem* worn = loaded->GetEquippedItem(CChampion::SLOT_KIND_WEAPON);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->GetTypeName(), "Sword");
    EXPECT_EQ(worn->GetItemID(), 41);
    worn->Release();
    EXPECT_TRUE(loaded->HasAccessoryNamed("RingA"));
    EXPECT_EQ(loaded->GetLowestItemId(), 41);
    // Comparing all the bytes also catches fields that have no getter check above, as well as any
    // change in the order of the items.
    EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes);
}
