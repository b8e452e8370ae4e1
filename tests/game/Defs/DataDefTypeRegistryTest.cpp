/*
 * Checks how tags map to type ids and what CreateDataDefByTag does with them: refuse, find, clear,
 * replace, or create anew. Two tests walk the fixed type table row by row; the rest use the
 * definitions fixture and look at the results through CountOf, ListOf and the creation counters.
 * Lists and counters are shared by type across calls, and the expected sequence numbers hold only
 * if the counters stand at zero when a test begins. The factory's caller owns a reference to what
 * it gets, and gives it back here through SHeld or Release.
 */
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeList.h"
#include "game/Defs/ItemModType.h"
#include "game/Defs/TreatyType.h"
#include "game/TileDesigns/TileDesign.h"

#include "engine/Data/UnknownDataDefObject.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using DataDefTypeRegistry = CGenericListedDefinitionsTest;

// Releases the caller's reference of a factory result at the end of a scope.
struct SHeld
{
    // May be null when the factory refused. The destructor allows for that, but operator-> does
    // not, so tests assert the pointer first.
    CDataDefObject* definition;
    explicit SHeld(CDataDefObject* held) : definition(held) {}
    ~SHeld()
    {
        if (definition != nullptr) {
            definition->Release();
        }
    }
    // A copy would release the same reference a second time.
    SHeld(const SHeld&) = delete;
    SHeld& operator=(const SHeld&) = delete;
    CDataDefObject* operator->() const { return definition; }
};
} // namespace

TEST(DataDefTypeTable, HoldsTheOneHundredEightyTwoTagsInByteOrderWithUniqueIds)
{
    // Ids run from 1 to 184 without 14 and 15, which leaves 182 values. With 182 distinct ids
    // inside that range, none of the others can be unused.
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    std::set<int32_t> ids;
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        SCOPED_TRACE(rows[i].tag);
        EXPECT_GE(rows[i].typeID, 1);
        EXPECT_LE(rows[i].typeID, 184);
        EXPECT_NE(rows[i].typeID, 14);
        EXPECT_NE(rows[i].typeID, 15);
        EXPECT_TRUE(ids.insert(rows[i].typeID).second) << "id used twice";
        if (i > 0) {
            // The comparison is strict, so it rules out a repeated tag as well as a wrong order.
            // Byte order puts capital letters before small ones.
            EXPECT_LT(std::strcmp(rows[i - 1].tag, rows[i].tag), 0) << "not in byte order";
        }
        // Compares addresses: the lookup has to return the row of the table itself, not a copy of
        // it.
        EXPECT_EQ(FindDataDefTypeRowByID(rows[i].typeID), &rows[i]);
    }
    EXPECT_EQ(ids.size(), 182u);
    // Null is the answer for the two gaps and for the first value beyond either end.
    EXPECT_EQ(FindDataDefTypeRowByID(14), nullptr);
    EXPECT_EQ(FindDataDefTypeRowByID(15), nullptr);
    EXPECT_EQ(FindDataDefTypeRowByID(0), nullptr);
    EXPECT_EQ(FindDataDefTypeRowByID(185), nullptr);
}

TEST(DataDefTypeTable, ListedTypesAreExactlyThoseWithABlockAndTheirPassesFollowTheTable)
{
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    size_t blocks = 0;
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        const SDataDefTypeRow& row = rows[i];
        SCOPED_TRACE(row.tag);
        const bool block = (row.flags & DATADEF_TYPE_BLOCK) != 0;
        blocks += block ? 1 : 0;
        // The kind and the block flag say the same thing in two places, and a new row has to set
        // both in agreement. A type without a block has no part in the clear or destroy pass
        // either.
        EXPECT_EQ(IsListedDataDefKind(row.kind), block);
        if (!block) {
            EXPECT_EQ(row.flags & (DATADEF_CLEAR_PASS | DATADEF_DESTROY_PASS), 0u);
        }
    }
    EXPECT_EQ(blocks, 74u);

    struct SCase { const char* tag; bool clear; bool destroy; };
    // The samples cover types in neither pass, in the destroy pass alone and in both.
    const SCase cases[] = {
        {"WildlandsType", false, false}, {"OrvaneDefs", false, false},     {"EffectSequencer", false, true},
        {"AnimationPack", false, true},  {"AnimationSubPack", false, true}, {"Animation", false, true},
        {"FlavorText", false, true},     {"TerrainType", true, true},       {"TileDesignObject", true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        const SDataDefTypeRow* row = FindDataDefTypeRow(c.tag);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ((row->flags & DATADEF_CLEAR_PASS) != 0, c.clear);
        EXPECT_EQ((row->flags & DATADEF_DESTROY_PASS) != 0, c.destroy);
    }
}

TEST_F(DataDefTypeRegistry, MapsTagsToTheirIdsExactly)
{
    struct SCase { const char* tag; int32_t id; };
    // The match is exact, and 0 stands for "no such tag", including an empty or null one. This
    // works because no row uses 0 as its id.
    const SCase cases[] = {
        {"GameItemType", 1},
        {"OrvaneDefs", 13},
        {"AbilityBonus", 16},
        {"TerrainType", 18},
        {"EnvironmentProp", 31},
        {"MapType", 96},
        {"MapStyle", 97},
        {"Calculate", 108},
        {"AIUnitBehavior_WaveTowardsTarget", 163},
        {"CityResourceEffectDef", 180},
        {"ValueCalcWrapper", 182},
        {"unittype", 0},        // letter case counts
        {"UnitTypes", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag != nullptr ? c.tag : "(null)");
        EXPECT_EQ(GetDataDefTypeIDByTag(c.tag), c.id);
    }
    EXPECT_STREQ(GetDataDefTagByTypeID(10), "UnitType");
    EXPECT_EQ(GetDataDefTagByTypeID(14), nullptr);
}

TEST_F(DataDefTypeRegistry, FactoryRefusesWhatCannotBeADefinition)
{
    SHeld parent(CreateDataDefByTag("UnitType", "Unit_Parent", nullptr));
    ASSERT_NE(parent.definition, nullptr);
    struct SCase { const char* what; const char* tag; const char* name; CDataDefObject* parent; };
    // A tag in the wrong letter case counts as unregistered, and an unregistered tag needs a name
    // to become a definition. Having an id is not enough to be created: EnvironmentProp has one
    // and is still refused, even with a name and a parent.
    const SCase cases[] = {
        {"null tag", nullptr, "X", nullptr},
        {"empty tag", "", "X", nullptr},
        {"unregistered tag without a name", "Bogus", nullptr, nullptr},
        {"registered tag in other case, no name", "unittype", "", nullptr},
        {"ignored tag", "EnvironmentProp", "Prop", parent.definition},
        {"child tag without a parent", "Room", "Room_A", nullptr},
        {"map tile without a parent", "MapTile", "Tile", nullptr},
        {"decal outside an environment type", "EnvironmentDecal", "Decal", parent.definition},
        {"music layer under a nameless parent", "MusicLayer", "Layer", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreateDataDefByTag(c.tag, c.name, c.parent), nullptr);
    }
}

TEST_F(DataDefTypeRegistry, NamesNamelessDefinitionsAfterTagAndSequenceNumber)
{
    SHeld parent(CreateDataDefByTag("AnimationPack", "Quest_Cellar", nullptr));
    // The named room takes number 0 from the counter although its name does not show it. The
    // nameless ones therefore start at "Room 1", and an empty name is treated like a null one.
    SHeld first(CreateDataDefByTag("Room", "Room_Named", parent.definition));
    SHeld second(CreateDataDefByTag("Room", nullptr, parent.definition));
    SHeld third(CreateDataDefByTag("Room", "", parent.definition));
    ASSERT_NE(third.definition, nullptr);
    EXPECT_STREQ(second->GetInternalName(), "Room 1");
    EXPECT_STREQ(third->GetInternalName(), "Room 2");
    EXPECT_EQ(third->GetSequenceNumber(), 2);
    EXPECT_EQ(third->GetTypeID(), 66);
    EXPECT_STREQ(third->GetTagName(), "Room");
    // The hash belongs to the generated name, so a nameless definition can be looked up by it like
    // a named one.
    EXPECT_EQ(third->GetNameHash(), HashDefName("Room 2"));
    // The parent holds its children, in order.
    auto* quest = dynamic_cast<CGenericDataDef*>(parent.definition);
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->GetEntries().size(), 3u);
    // The entry points to the very object the factory returned, not to a copy.
    EXPECT_EQ(quest->GetEntries()[1].child, second.definition);
}

// A stream may hold the largest number (a damaged save did): the counter
// raised past it stays at the largest number, and the definitions made
// after it neither overflow nor wrap to negative numbers.
TEST_F(DataDefTypeRegistry, ACounterRaisedToTheLargestNumberStaysThere)
{
    const int32_t roomType = 66;
    // One past INT32_MAX - 1 is INT32_MAX, the highest value the counter can hold. The second call
    // would need one more and has to leave it unchanged.
    RaiseDataDefCreationCounterPast(roomType, INT32_MAX - 1);
    EXPECT_EQ(GetDataDefCreationCounters()[roomType], INT32_MAX);
    RaiseDataDefCreationCounterPast(roomType, INT32_MAX);
    EXPECT_EQ(GetDataDefCreationCounters()[roomType], INT32_MAX);
    SHeld parent(CreateDataDefByTag("AnimationPack", "Quest_Cellar", nullptr));
    SHeld first(CreateDataDefByTag("Room", "Room_A", parent.definition));
    SHeld second(CreateDataDefByTag("Room", "Room_B", parent.definition));
    ASSERT_NE(second.definition, nullptr);
    // At the limit sequence numbers stop being unique: both rooms get the same one, so they cannot
    // tell such definitions apart.
    EXPECT_EQ(first->GetSequenceNumber(), INT32_MAX);
    EXPECT_EQ(second->GetSequenceNumber(), INT32_MAX);
    EXPECT_EQ(GetDataDefCreationCounters()[roomType], INT32_MAX);
}

// An unknown definition is identified by its name and not by its tag: the two spellings give one
// object with type id 0, and nothing is added to the UnitType list.
TEST_F(DataDefTypeRegistry, UnregisteredAndMiscasedTagsBecomeOneUnknownDefinitionPerName)
{
    // The count is compared as a difference, so unknown definitions that exist already do not
    // disturb it.
    const size_t before = GetUnknownDataDefObjectCount();
    SHeld lower(CreateDataDefByTag("unittype", "Unit_Odd", nullptr));
    SHeld upper(CreateDataDefByTag("UNITTYPE", "Unit_Odd", nullptr));
    ASSERT_NE(lower.definition, nullptr);
    EXPECT_EQ(lower.definition, upper.definition);
    EXPECT_NE(dynamic_cast<CUnknownDataDefObject*>(lower.definition), nullptr);
    EXPECT_EQ(lower->GetTypeID(), 0);
    EXPECT_EQ(GetUnknownDataDefObjectCount(), before + 1);
    EXPECT_EQ(CountOf("UnitType"), 0u);
}

TEST_F(DataDefTypeRegistry, FoundDefinitionsAreClearedKeptOrDuplicatedByKind)
{
    // Each name comes twice with different contents, so what is left in the list shows which rule
    // its type follows.
    ReadXml("<Defs>"
            "<Treaty InternalName='Treaty_Peace'><Duration>10</Duration><DisplayName>Peace</DisplayName></Treaty>"
            "<Treaty InternalName='Treaty_Peace'><Duration>20</Duration></Treaty>"
            "<TechDef InternalName='Tech_Smithing'><Cost>40</Cost></TechDef>"
            "<TechDef InternalName='Tech_Smithing'><Cost>50</Cost></TechDef>"
            "<ItemModifierType InternalName='Mod_Keen'><DisplayName>1</DisplayName></ItemModifierType>"
            "<ItemModifierType InternalName='Mod_Keen'><DisplayName>2</DisplayName></ItemModifierType>"
            "</Defs>");

    // Cleared when found: the second element replaces the first in the same
    // object. Every tag of that kind has a class of its own now, so the rule
    // is shown on a list of generic definitions made for the test.
    const SDataDefTypeRow clearRow = {"ClearFoundSample", 161, DATADEF_KIND_CLEAR_FOUND, DATADEF_TYPE_BLOCK};
    CDataDefTypeList clearList(clearRow, &CreateGenericDataDef, &ReleaseGenericDataDefChildren);
    SHeld first(clearList.Obtain("Item_Spear"));
    ASSERT_NE(first.definition, nullptr);
    first->SetField("Attack", "3");
    first->SetField("Defense", "2");
    // The list finds the name again and returns the same object, but emptied. Attack then holds
    // the new 4, and Defense, which is not set again, is gone.
    SHeld second(clearList.Obtain("Item_Spear"));
    ASSERT_EQ(second.definition, first.definition);
    second->SetField("Attack", "4");
    ASSERT_EQ(clearList.GetCount(), 1u);
    auto* spear = dynamic_cast<CGenericDataDef*>(second.definition);
    ASSERT_NE(spear, nullptr);
    EXPECT_STREQ(spear->FindFieldValue("Attack"), "4");
    EXPECT_EQ(spear->FindFieldValue("Defense"), nullptr);

    // Reused as found: the first element's fields stay where the second sets none.
    ASSERT_EQ(CountOf("Treaty"), 1u);
    const auto* peace = dynamic_cast<const CTreatyType*>(ListOf("Treaty")[0]);
    ASSERT_NE(peace, nullptr);
    // The second element has no DisplayName, so "Peace" survives from the first, while the
    // duration goes from 10 to 20.
    EXPECT_EQ(peace->GetDisplayName(), "Peace");
    EXPECT_EQ(peace->GetDuration(), 20);

    // Always new: two definitions of one name.
    EXPECT_EQ(CountOf("TechDef"), 2u);

    // Name-keyed map: the later one takes the place of the earlier.
    ASSERT_EQ(CountOf("ItemModifierType"), 1u);
    const auto* keen = dynamic_cast<const CItemModType*>(ListOf("ItemModifierType")[0]);
    ASSERT_NE(keen, nullptr);
    EXPECT_EQ(keen->GetDisplayName(), "2");
}

TEST_F(DataDefTypeRegistry, TileDesignPartsAreListedUnderTheirParentsName)
{
    ReadXml("<TileDesign InternalName='Design_Well'>"
            "<TileDesignObject InternalName='Bucket'><Model>bucket.x</Model></TileDesignObject>"
            "</TileDesign>");
    ASSERT_EQ(CountOf("TileDesignObject"), 1u);
    // The listed name is the parent's name followed directly by the part's own: Design_Well and
    // Bucket give Design_WellBucket. Parts called Bucket in differently named designs thus stay
    // apart.
    EXPECT_STREQ(ListOf("TileDesignObject")[0]->GetInternalName(), "Design_WellBucket");
    // Listed parts are saved by their own list, never by the parent as well:
    // the design lists only the copies linking makes.
    ASSERT_EQ(CountOf("TileDesign"), 1u);
    const auto* design = dynamic_cast<const CTileDesign*>(ListOf("TileDesign")[0]);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetObjectCount(), 0u);
}

TEST_F(DataDefTypeRegistry, FourThreadsCreatingAtOnceGetUniqueSequenceNumbers)
{
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 300;
    // Sized before the threads start, and each thread appends to its own inner vector alone, so
    // the vectors need no lock.
    std::vector<std::vector<int32_t>> numbers(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &numbers] {
            for (int i = 0; i < PER_THREAD; ++i) {
                // Always new, so every call creates: the counter is contended.
                CDataDefObject* tech = CreateDataDefByTag("TechDef", "Tech_Shared", nullptr);
                // Found by name half the time: a found definition takes a number too.
                const std::string unit =
                    "Unit_" + std::to_string(t) + "_" + std::to_string(i % (PER_THREAD / 2));
                CDataDefObject* found = CreateDataDefByTag("UnitType", unit.c_str(), nullptr);
                // The number is read before the reference is given back. The definition itself
                // stays in its list after that, as the counts at the end require.
                numbers[t].push_back(tech->GetSequenceNumber());
                tech->Release();
                found->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<int32_t> all;
    for (const std::vector<int32_t>& list : numbers) {
        all.insert(list.begin(), list.end());
    }
    // 4 threads times 300 make 1200 numbers. With 1200 different values from 0 to 1199, none was
    // skipped or given out twice.
    EXPECT_EQ(all.size(), size_t(THREADS * PER_THREAD));
    EXPECT_EQ(*all.begin(), 0);
    EXPECT_EQ(*all.rbegin(), THREADS * PER_THREAD - 1);
    EXPECT_EQ(CountOf("TechDef"), size_t(THREADS * PER_THREAD));
    // Each thread uses 150 unit names twice, so 600 units are listed, while the counter of type
    // 10, UnitType, has moved on by all 1200 calls.
    EXPECT_EQ(CountOf("UnitType"), size_t(THREADS * PER_THREAD / 2));
    EXPECT_EQ(GetDataDefCreationCounters()[10], THREADS * PER_THREAD);
}
