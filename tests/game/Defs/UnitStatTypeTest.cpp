/*
 * Runs the list of unit stat types through reading, look-up, collecting, saving, loading,
 * resetting and creation from several threads. Most cases feed UNIT_STAT_SAMPLE to ReadXml and
 * then ask the free look-up functions, which all work on one shared list, so the exact counts they
 * expect hold only if a case starts with that list empty. Records of older versions are laid out
 * by hand in OldUnitStatRecord and loaded into single objects beside the list.
 * FinishLoadingAllDefinitions marks the point after which look-ups go another way, and the later
 * cases change the list on both sides of it.
 */
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
class UnitStatTypes : public CDefinitionsTest
{
};

// Keeps the order of the list, so a comparison with the result checks the order of the entries as
// well as which ones are there.
std::vector<std::string> NamesOf(const UnitStatTypeList& list)
{
    std::vector<std::string> names;
    for (const SmartPtr<CUnitStatType>& type : list) {
        names.push_back(type->GetInternalName());
    }
    return names;
}

// Four elements but three stat types, since the last differs from the first only in letter case.
// The flags set them apart for the collectors: Slash is a physical attack, Fire an attack that is
// not physical, Armor a physical defense and hidden. The grouping Nonsense and the field Bogus are
// unknown on purpose and must not stop the reading.
const char* const UNIT_STAT_SAMPLE =
    "<UnitStatTypes>"
    "<UnitStatType InternalName='UnitStat_Slash'><DisplayName>Slash</DisplayName>"
    "<IsAttackStat>1</IsAttackStat><IsPhysicalStat>1</IsPhysicalStat>"
    "<UnitStatGrouping>combatstat</UnitStatGrouping><UnitStatGrouping>Nonsense</UnitStatGrouping>"
    "<Icon>slash.png</Icon><Bogus>1</Bogus></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Fire'><IsAttackStat>1</IsAttackStat>"
    "<CorrespondingResistStat>UnitStat_ResistFire</CorrespondingResistStat>"
    "<UnitStatGrouping>UnitDetailsAttribute</UnitStatGrouping></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Armor'><IsDefenseStat>1</IsDefenseStat>"
    "<IsPhysicalStat>1</IsPhysicalStat><Hidden>1</Hidden><DefaultValue>2.5</DefaultValue>"
    "<UnitStatGrouping>UnitDetailsAttribute</UnitStatGrouping></UnitStatType>"
    // A later element of a known name amends it.
    "<UnitStatType InternalName='unitstat_slash'><DisplayNameShort>Sl</DisplayNameShort>"
    "<UnitStatGrouping>CombatStat</UnitStatGrouping><UnitStatGrouping>AbilityStat</UnitStatGrouping>"
    "</UnitStatType>"
    "</UnitStatTypes>";

// A stat type's record in an older form: the base, five texts, the resist
// text from version 15, the flags, one category before version 38, the
// default value, then from version 38 the category list.
std::vector<uint8_t> OldUnitStatRecord(int32_t version)
{
    CSaveArchive out("old stat", version, TEST_ARCHIVE_BUILD, 1);
    CUnitStatType base;
    base.SetInternalName("UnitStat_Old", 1);
    // The qualified call writes the base part alone, past any override in CUnitStatType, so that
    // the rest can be laid out by hand as the asked version had it.
    base.CDataDefObject::Save(&out);
    for (const char* text : {"Old", "O", "An old stat", "old.png", "UnitStat_Armor"}) {
        out.WriteCString(text);
    }
    if (version >= 15) {
        out.WriteCString("UnitStat_Ward");
    }
    for (int32_t flag : {1, 1, 0, 0, 1}) {
        out.WriteInt32(flag);
    }
    // The category changes both form and place at version 38: before, one bare word ahead of the
    // default value; from then on, a count and its entries after it. Version 37 thus gives {3} and
    // version 38 gives {3, 5}, and a reader that takes the wrong branch also misreads the 4.5.
    if (version < 38) {
        out.WriteInt32(3);
    }
    out.WriteFloat(4.5f);
    if (version >= 38) {
        out.WriteInt32(2);
        out.WriteInt32(3);
        out.WriteInt32(5);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    // Copied out because the archive that owns the buffer ends with this function.
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

// Slash collects its categories in order of arrival over both of its elements: combatstat gives 1,
// Nonsense nothing, CombatStat is 1 again and is dropped, AbilityStat gives 0. The list is
// therefore {1, 0}, neither sorted nor replaced by the amending element.
TEST_F(UnitStatTypes, XmlAmendsByNameAndLookupsIgnoreCase)
{
    ReadXml(UNIT_STAT_SAMPLE);
    ASSERT_EQ(GetUnitStatTypeCount(), 3);
    SmartPtr<CUnitStatType> slash;
    // The look-up hands out a reference that the caller owns; Attach takes it over, so the smart
    // pointer gives it back at the end of the scope.
    slash.Attach(FindUnitStatType("UNITSTAT_SLASH"));
    ASSERT_TRUE(slash);
    EXPECT_EQ(slash->GetDisplayName(), "Slash");
    EXPECT_EQ(slash->GetDisplayNameShort(), "Sl");
    // Groupings added to the earlier ones, each once; an unknown name adds nothing.
    EXPECT_EQ(slash->GetCategories(), (std::vector<int32_t>{1, 0}));
    // SetField answers 1 when it knows the field and 0 when it does not; field names ignore letter
    // case too.
    EXPECT_EQ(slash->SetField("Bogus", "1"), 0);
    EXPECT_EQ(slash->SetField("isphysicalstat", "0"), 1);
    EXPECT_EQ(slash->IsPhysicalStat(), 0);
    slash->SetField("IsPhysicalStat", "1");

    EXPECT_STREQ(GetUnitStatIcon("UnitStat_Slash"), "slash.png");
    // EXPECT_STREQ tells an empty text from a null pointer, so an unknown or null name is held to
    // give "" here and not null.
    EXPECT_STREQ(GetUnitStatIcon("UnitStat_None"), "");
    EXPECT_STREQ(GetUnitStatDisplayName(nullptr), "");
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_Armor"), 2.5f);
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_None"), 0.0f);
    EXPECT_EQ(IsDefenseUnitStat("unitstat_armor"), 1);
    EXPECT_EQ(FindUnitStatType(""), nullptr);
    EXPECT_FALSE(UnitStatTypeExists(nullptr));
    // Three types have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(GetUnitStatTypeByIndex(3), nullptr);
}

TEST_F(UnitStatTypes, CollectorsFilterByRoleCategoryAndHidden)
{
    ReadXml(UNIT_STAT_SAMPLE);
    UnitStatTypeList out;
    GetAttackStatTypes(out);
    GetAttackStatTypes(out);   // emptied first: no entry twice
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"UnitStat_Slash", "UnitStat_Fire"}));
    // Both conditions must hold: Fire is an attack without the physical flag, and Armor is
    // physical but no attack.
    GetPhysicalAttackStatTypes(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"UnitStat_Slash"}));
    GetPhysicalDefenseStatTypes(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"UnitStat_Armor"}));
    // The last argument decides on hidden types: with 0 Armor is left out although it is in the
    // category, with 1 it follows Fire in list order.
    GetUnitStatTypesOfCategory(out, UNIT_STAT_CATEGORY_UNIT_DETAILS_ATTRIBUTE, 0);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"UnitStat_Fire"}));
    GetUnitStatTypesOfCategory(out, UNIT_STAT_CATEGORY_UNIT_DETAILS_ATTRIBUTE, 1);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"UnitStat_Fire", "UnitStat_Armor"}));
}

// The versions sit on the edges of the layout changes: 14 is the last without the resist text, 37
// the last with a single category, 38 the first with the list.
TEST_F(UnitStatTypes, OlderRecordsReadByTheirVersion)
{
    struct SCase
    {
        int32_t version;
        const char* resist;
        std::vector<int32_t> categories;
    };
    const SCase cases[] = {
        {14, "", {3}},
        {37, "UnitStat_Ward", {3}},
        {38, "UnitStat_Ward", {3, 5}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        // A new object for each version, so no value of the case before can pass for one that was
        // read.
        CUnitStatType loaded;
        ASSERT_EQ(LoadFromBytes(loaded, OldUnitStatRecord(c.version)), 1);
        EXPECT_STREQ(loaded.GetInternalName(), "UnitStat_Old");
        EXPECT_EQ(loaded.GetCorrespondingDefenseStat(), "UnitStat_Armor");
        EXPECT_EQ(loaded.GetCorrespondingResistStat(), c.resist);
        EXPECT_EQ(loaded.IsBaseSovereignAttribute(), 1);
        EXPECT_EQ(loaded.GetCategories(), c.categories);
        EXPECT_FLOAT_EQ(loaded.GetDefaultValue(), 4.5f);
    }
}

TEST_F(UnitStatTypes, ImageBlockRoundTripsToTheSameBytes)
{
    ReadXml(UNIT_STAT_SAMPLE);
    const auto save = [](CSaveArchive& out) { SaveUnitStatTypes(&out); };
    std::unique_ptr<CSaveArchive> stream = MakeReadableStream(save);
    // Emptied before the load, so whatever is found afterwards can only come from the stream.
    ReleaseUnitStatTypes();
    ASSERT_EQ(LoadUnitStatTypes(stream.get()), 1);
    ASSERT_EQ(GetUnitStatTypeCount(), 3);
    EXPECT_EQ(IsAttackUnitStat("UnitStat_Fire"), 1);
    SmartPtr<CUnitStatType> fire;
    fire.Attach(FindUnitStatType("UnitStat_Fire"));
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetCorrespondingResistStat(), "UnitStat_ResistFire");

    // Saving what was loaded must give the first stream again byte for byte, which covers the
    // saved fields that are not looked at one by one above.
    std::unique_ptr<CSaveArchive> again = MakeReadableStream(save);
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    size_t firstLength = 0;
    size_t secondLength = 0;
    stream->GetBuffer(&first, &firstLength);
    again->GetBuffer(&second, &secondLength);
    EXPECT_EQ(std::vector<uint8_t>(first, first + firstLength),
              std::vector<uint8_t>(second, second + secondLength));

    // The reset pass keeps the stat types listed, back to their defaults.
    ResetUnitStatTypes();
    EXPECT_EQ(GetUnitStatTypeCount(), 3);
    EXPECT_EQ(IsAttackUnitStat("UnitStat_Fire"), 0);
}

TEST_F(UnitStatTypes, HostileImageCountsAreRefusedWhole)
{
    struct SCase
    {
        const char* name;
        int32_t count;
        int32_t categoryCount;
        size_t padding;
    };
    // Each limit is tested apart from the other. For the caps, zero bytes follow so that lack of
    // room is not the reason: 100 categories of four bytes need the 400 given. For the other two
    // cases nothing follows the one record written.
    const SCase cases[] = {
        {"block count over the bytes left", 1000, 0, 0},
        {"block count over the cap", 70000, 0, 70000 * 96},
        {"category count over the cap", 1, 100, 400},
        {"category count over the bytes left", 1, 1000000, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            out.WriteInt32(c.count);
            CUnitStatType type;
            type.SetInternalName("UnitStat_Bad", 1);
            type.CDataDefObject::Save(&out);
            // Laid out as a record with the category list: six texts, the resist text being one of
            // them, then five flags, the default value and the category count.
            for (int i = 0; i < 6; ++i) {
                out.WriteCString("");
            }
            for (int i = 0; i < 5; ++i) {
                out.WriteInt32(0);
            }
            out.WriteFloat(0.0f);
            out.WriteInt32(c.categoryCount);
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        EXPECT_EQ(LoadUnitStatTypes(stream.get()), 0);
        // Nothing may stay in the list, even where the first record is whole and only the block
        // count is wrong.
        EXPECT_EQ(GetUnitStatTypeCount(), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

// The shared hash is 32 * 65 + 90 = 2170 and 32 * 66 + 58 = 2170. It is asserted first because the
// rest proves nothing about collisions once the hash function changes and the two names no longer
// meet.
TEST_F(UnitStatTypes, NamesOfOneHashAreNotConfused)
{
    // 32 * 'A' + 'Z' == 32 * 'B' + ':': the two names share their hash.
    ASSERT_EQ(HashDefName("UnitStat_AZ"), HashDefName("UnitStat_B:"));
    ReadXml("<UnitStatType InternalName='UnitStat_AZ'><DefaultValue>3</DefaultValue></UnitStatType>");
    EXPECT_FALSE(UnitStatTypeExists("UnitStat_B:"));
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_B:"), 0.0f);
    ReadXml("<UnitStatType InternalName='UnitStat_B:'><DefaultValue>5</DefaultValue></UnitStatType>");
    // Two entries show that the second element was not taken for an amendment of the first.
    EXPECT_EQ(GetUnitStatTypeCount(), 2);
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("unitstat_az"), 3.0f);
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_B:"), 5.0f);
}

// Once the definitions have loaded, the stat types are looked up without
// the list's lock; every change of the list after that is seen at once, and
// names of one hash stay apart there too.
TEST_F(UnitStatTypes, LookupsAfterTheEndOfLoadFollowEveryChange)
{
    ReadXml(UNIT_STAT_SAMPLE);
    ReadXml("<UnitStatType InternalName='UnitStat_AZ'><DefaultValue>3</DefaultValue></UnitStatType>");
    FinishLoadingAllDefinitions();
    EXPECT_TRUE(UnitStatTypeExists("UNITSTAT_FIRE"));
    // Has the hash of UnitStat_AZ, which is in the list, so a look-up that compared hashes alone
    // would say yes.
    EXPECT_FALSE(UnitStatTypeExists("UnitStat_B:"));
    EXPECT_FALSE(UnitStatTypeExists(""));
    EXPECT_FALSE(UnitStatTypeExists(nullptr));
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_Armor"), 2.5f);
    EXPECT_STREQ(GetUnitStatIcon("unitstat_slash"), "slash.png");
    UnitStatTypeList attacks;
    GetAttackStatTypes(attacks);
    EXPECT_EQ(NamesOf(attacks), (std::vector<std::string>{"UnitStat_Slash", "UnitStat_Fire"}));

    // Made after the end of load: found before the next one.
    ReadXml("<UnitStatType InternalName='UnitStat_B:'><DefaultValue>5</DefaultValue></UnitStatType>");
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_B:"), 5.0f);
    FinishLoadingAllDefinitions();
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("unitstat_az"), 3.0f);
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_B:"), 5.0f);

    // A replacement empties the list until it is committed or rolled back.
    IDataDefTypeList* list = GetDataDefTypeListByTag("UnitStatType");
    ASSERT_NE(list, nullptr);
    list->BeginReplace();
    EXPECT_FALSE(UnitStatTypeExists("UnitStat_Fire"));
    list->RollbackReplace();
    EXPECT_TRUE(UnitStatTypeExists("UnitStat_Fire"));
    // Loading is ended again before the reset, and once more before the release, so that each
    // change is made while the look-ups without the lock are in use.
    FinishLoadingAllDefinitions();

    ResetUnitStatTypes();
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue("UnitStat_Armor"), 0.0f);
    FinishLoadingAllDefinitions();
    ReleaseUnitStatTypes();
    EXPECT_FALSE(UnitStatTypeExists("UnitStat_Fire"));
    EXPECT_EQ(GetUnitStatTypeCount(), 0);
}

// Four threads ask for the same 50 names, 200 calls in all, and one entry per name must come of
// it.
TEST_F(UnitStatTypes, FourLoadingThreadsMakeOneStatTypePerName)
{
    constexpr int THREADS = 4;
    constexpr int NAMES = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The lambda captures nothing: NAMES can be read inside only because it is a constexpr
        // whose value alone is used.
        threads.emplace_back([] {
            for (int i = 0; i < NAMES; ++i) {
                const std::string name = "UnitStat_" + std::to_string(i);
                CUnitStatType* type = FindOrCreateUnitStatType(name.c_str());
                if (type != nullptr) {
                    // Gives back the caller's reference only; the list keeps its own, as the count
                    // at the end shows.
                    type->Release();
                }
                // The answer does not matter here. The call makes look-ups run while other threads
                // are still adding to the list.
                UnitStatTypeExists(name.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        // All threads have to be done before the count is taken, and a std::thread destroyed
        // without a join ends the program.
        thread.join();
    }
    EXPECT_EQ(GetUnitStatTypeCount(), NAMES);
}

// Names are remembered by where their text lies: a buffer that spells
// another name, another letter case or no stat at all, and a new load of
// the definitions, each get the answer the look-up itself gives.
TEST_F(UnitStatTypes, RememberedNamesFollowTheTextAndTheLoad)
{
    ReadXml(UNIT_STAT_SAMPLE);
    FinishLoadingAllDefinitions();
    // One buffer serves for every name, so the address stays the same while the text changes. Its
    // 32 bytes hold the longest of them, UnitStat_Nothing, with 16 characters and the end mark.
    char name[32] = "UnitStat_Armor";
    // The second pass asks with the same address and text, when the answer may already be a
    // remembered one.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FLOAT_EQ(GetUnitStatDefaultValue(name), 2.5f);
        EXPECT_EQ(IsDefenseUnitStat(name), 1);
    }
    std::strcpy(name, "UnitStat_Fire");
    EXPECT_EQ(IsAttackUnitStat(name), 1);
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue(name), 0.0f);
    std::strcpy(name, "unitstat_ARMOR");
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue(name), 2.5f);
    std::strcpy(name, "UnitStat_Nothing");
    EXPECT_FALSE(UnitStatTypeExists(name));

    // The same name at the same address now belongs to a new load: 7 must replace 2.5, and the
    // defense flag, which the new element does not set, must be 0.
    ReleaseUnitStatTypes();
    ReadXml("<UnitStatType InternalName='UnitStat_Armor'><DefaultValue>7</DefaultValue></UnitStatType>");
    FinishLoadingAllDefinitions();
    std::strcpy(name, "UnitStat_Armor");
    EXPECT_FLOAT_EQ(GetUnitStatDefaultValue(name), 7.0f);
    EXPECT_EQ(IsDefenseUnitStat(name), 0);
    EXPECT_FALSE(UnitStatTypeExists("UnitStat_Fire"));
}
