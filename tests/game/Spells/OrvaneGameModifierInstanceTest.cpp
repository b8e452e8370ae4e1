/*
 * Checks how a game modifier instance expires, rolls its value, and is saved, loaded and aged as
 * part of a list. MakeInstanceOf builds the instances from text fields, and the state that belongs
 * to the instance and not to its modifier, such as the seed, the turn count and the on-unit flag,
 * is set afterwards. SaveInstanceList and LoadInstanceList pass a list through bytes in memory and
 * must be given the same archive version. A list holds plain pointers, so references are added and
 * released by hand wherever a list is to own its entries.
 */
#include "game/Spells/OrvaneGameModifierInstance.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An instance of a modifier with the given fields, one reference held.
SmartPtr<COrvaneGameModifierInstance> MakeInstanceOf(const std::vector<std::pair<const char*, const char*>>& fields)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Mod", 1);
    for (const auto& [tag, text] : fields) {
        modifier->SetField(tag, text);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    // Attach takes over the reference the factory returns without adding one. The ageing test
    // relies on this when it expects a count of 1.
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    return instance;
}

std::vector<uint8_t> SaveInstanceList(const GameModifierInstanceList& instances, int32_t version)
{
    CSaveArchive archive("instances", version, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(SaveModifierInstanceList(&archive, instances), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // The bytes are reached through a pointer obtained from the archive, so they are copied out
    // while it is still alive.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Returns 0 both when the bytes cannot be opened and when the list is refused; the logged line,
// which quotes "test holder", tells the two apart.
int LoadInstanceList(const std::vector<uint8_t>& bytes, int32_t version, GameModifierInstanceList& instances)
{
    CSaveArchive archive("instances", version, TEST_ARCHIVE_BUILD, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return 0;
    }
    return LoadModifierInstanceList(&archive, instances, "test holder");
}
} // namespace

// The limit is Duration plus xActions, or DurationOnTile for a modifier that applies to the tile
// and is not on a unit. An instance expires once its turns reach the limit: 2 turns plus 1 action
// make 3, so after 2 turns 1 remains and after 3 it is over. Durations 0 and -1 do not run out,
// but -1 is also reported as the remaining turns.
TEST(OrvaneGameModifierInstance, ExpiresByItsEffectiveDuration)
{
    struct SCase
    {
        const char* name;
        const char* duration;
        const char* durationOnTile;
        const char* applyToTile;
        const char* actions;
        int32_t onUnit;
        int32_t turns;
        bool expired;
        int32_t remaining;
    };
    const SCase cases[] = {
        {"no limit", "0", "0", "0", "0", 0, 50, false, 0},
        {"unlimited", "-1", "0", "0", "0", 0, 50, false, -1},
        {"two turns, one run", "2", "0", "0", "0", 0, 1, false, 1},
        {"two turns run", "2", "0", "0", "0", 0, 2, true, 0},
        {"actions add a turn", "2", "0", "0", "1", 0, 2, false, 1},
        {"actions add a turn, run", "2", "0", "0", "1", 0, 3, true, 0},
        {"on the tile", "5", "1", "1", "0", 0, 1, true, 0},
        {"on a unit", "5", "1", "1", "0", 1, 1, false, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<COrvaneGameModifierInstance> instance =
            MakeInstanceOf({{"Duration", c.duration}, {"DurationOnTile", c.durationOnTile},
                            {"ApplyToTile", c.applyToTile}, {"xActions", c.actions}});
        // The last two cases share one modifier and differ only in this flag: the limit is 1 off a
        // unit and 5 on one.
        instance->SetOnUnit(c.onUnit);
        for (int32_t turn = 0; turn < c.turns; ++turn) {
            instance->IncrementTurnCount();
        }
        EXPECT_EQ(instance->HasExpired(), c.expired);
        EXPECT_EQ(instance->GetRemainingTurns(), c.remaining);
    }

    COrvaneGameModifierInstance empty(nullptr);
    EXPECT_NE(empty.PeekModifier(), nullptr) << "a null source gives an empty modifier";
    EXPECT_FALSE(empty.HasExpired());
    // Without a duration no number of turns would end it; the ended flag does so on its own.
    empty.SetEnded(1);
    EXPECT_TRUE(empty.HasExpired());
}

// A Value other than 0 is used as it is. Otherwise the roll is the minimum plus the seed modulo
// the whole-number spread: 2 to 6 with seed 7 gives 2 + 7 % 4 = 5, and 32767 % 4 is 3 as well.
// From 4 to 4.5 the spread is 0 in whole numbers, and the minimum comes back without a division. A
// minimum of 0, or bounds of opposite signs, gives 0.
TEST(OrvaneGameModifierInstance, RolledValueIsFixedBySeed)
{
    struct SCase
    {
        const char* name;
        const char* value;
        const char* minValue;
        const char* maxValue;
        int32_t seed;
        float rolled;
    };
    const SCase cases[] = {
        {"value wins", "3", "2", "6", 7, 3.0f},
        {"2 + seed % 4", "0", "2", "6", 7, 5.0f},
        {"2 + seed % 4, other seed", "0", "2", "6", 32767, 5.0f},
        {"no spread", "0", "4", "4.5", 9, 4.0f},
        {"min zero", "0", "0", "6", 7, 0.0f},
        {"min above max", "0", "6", "2", 7, 9.0f},    // 6 + 7 % -4
        {"both negative", "0", "-2", "-6", 7, -5.0f},  // -2 - 7 % 4
        {"opposite signs", "0", "-2", "6", 7, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<COrvaneGameModifierInstance> instance =
            MakeInstanceOf({{"Value", c.value}, {"MinValue", c.minValue}, {"MaxValue", c.maxValue}});
        instance->SetRollSeed(c.seed);
        EXPECT_FLOAT_EQ(instance->GetRolledValue(), c.rolled);
        EXPECT_FLOAT_EQ(instance->GetRolledValue(), c.rolled) << "the same every time";
    }
}

// Saves one list at four archive versions and loads each at the same version. A field that is
// newer than the version comes back as its default: 172 loses the name hash and the on-unit flag,
// 163 also the cast id, 44 also the image.
TEST(OrvaneGameModifierInstance, RecordRoundTripsWithItsVersionGates)
{
    SmartPtr<COrvaneGameModifierInstance> source =
        MakeInstanceOf({{"ModType", "unit"}, {"MinValue", "2"}, {"MaxValue", "6"}, {"Duration", "4"}});
    source->SetSourceName("Spell_Haste");
    source->SetSourceDisplayName("Haste");
    source->SetSourceImage("haste.png");
    source->SetSourceType(55);
    source->SetTargetTile(3, 9);
    source->SetCastID(12);
    source->SetCreatedUnitID(40);
    source->SetRollSeed(1001);
    source->SetOnUnit(1);
    source->SetNamedValue("Caster", "Level", 3.0f);
    source->IncrementTurnCount();
    // Borrowed pointers: source keeps the only reference, so this list must not be passed to
    // ReleaseModifierInstances.
    GameModifierInstanceList list = {source.Get(), nullptr};

    struct SCase
    {
        int32_t version;
        const char* image;
        int32_t castID;
        int32_t hash;
        int32_t onUnit;
    };
    const SCase cases[] = {
        {230, "haste.png", 12, source->GetSourceNameHash(), 1},
        {172, "haste.png", 12, -1, 0},
        {163, "haste.png", -1, -1, 0},
        {44, "", -1, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        GameModifierInstanceList loaded;
        ASSERT_EQ(LoadInstanceList(SaveInstanceList(list, c.version), c.version, loaded), 1);
        ASSERT_EQ(loaded.size(), 1u) << "the empty slot is not kept";
        COrvaneGameModifierInstance& instance = *loaded[0];
        EXPECT_EQ(instance.GetName(), source->GetName());
        EXPECT_EQ(instance.GetSourceName(), "Spell_Haste");
        EXPECT_EQ(instance.GetSourceDisplayName(), "Haste");
        EXPECT_EQ(instance.GetSourceImage(), c.image);
        EXPECT_EQ(instance.GetSourceType(), 55);
        EXPECT_EQ(instance.GetCastID(), c.castID);
        EXPECT_EQ(instance.GetSourceNameHash(), c.hash);
        EXPECT_EQ(instance.IsOnUnit(), c.onUnit);
        EXPECT_EQ(instance.GetTargetTileX(), 3);
        EXPECT_EQ(instance.GetCreatedUnitID(), 40);
        EXPECT_EQ(instance.GetTurnCount(), 1);
        EXPECT_EQ(instance.GetRemainingTurns(), 3);
        // With seed 1001 the roll is 2 + 1001 % 4 = 3, which matches only if the seed and both
        // bounds came through.
        EXPECT_FLOAT_EQ(instance.GetRolledValue(), source->GetRolledValue());
        // The loaded list owns its instances, and a vector of plain pointers would not release
        // them when it goes.
        ReleaseModifierInstances(loaded);
    }
}

TEST(OrvaneGameModifierInstance, BadListsAreRefusedWhole)
{
    SmartPtr<COrvaneGameModifierInstance> source = MakeInstanceOf({{"ModType", "unit"}});
    GameModifierInstanceList list = {source.Get()};
    const std::vector<uint8_t> bytes = SaveInstanceList(list, TEST_ARCHIVE_VERSION);
    const size_t header = 8;   // the version and the build number
    // Returns a copy of the valid bytes with one 32-bit word replaced, lowest byte first, so that
    // 7 becomes 07 00 00 00.
    auto patched = [&bytes](size_t at, uint32_t word) {
        std::vector<uint8_t> copy = bytes;
        for (int i = 0; i < 4; ++i) {
            copy[at + size_t(i)] = uint8_t(word >> (8 * i));
        }
        return copy;
    };
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The list starts at offset 8 with its count, followed by the first entry's present flag at 12
    // and its modifier flag at 16. Each case spoils one thing in an otherwise valid image.
    const SCase cases[] = {
        {"hostile count", patched(header, 0x7FFFFFF0)},
        {"count above the cap", patched(header, MAX_SAVED_MODIFIER_INSTANCES + 1)},
        {"bad present flag", patched(header + 4, 7)},
        {"bad modifier flag", patched(header + 8, 2)},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 5)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        GameModifierInstanceList loaded;
        EXPECT_EQ(LoadInstanceList(c.bytes, TEST_ARCHIVE_VERSION, loaded), 0);
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(log.Count("ERROR: game modifier instances of test holder unreadable"), 1u);
    }
}

TEST(OrvaneGameModifierInstance, AgeingDropsExpiredAndNullEntries)
{
    SmartPtr<COrvaneGameModifierInstance> shortLived = MakeInstanceOf({{"Duration", "1"}});
    SmartPtr<COrvaneGameModifierInstance> lasting = MakeInstanceOf({{"Duration", "0"}});
    GameModifierInstanceList list = {shortLived.Get(), nullptr, lasting.Get()};
    // Ageing releases the reference of an entry it drops. Without these extra ones it would free
    // shortLived while the test still holds it.
    shortLived->AddRef();
    lasting->AddRef();
    CTestLog log;
    // One step takes shortLived to its limit of 1 turn, while a duration of 0 sets none. The null
    // entry counts as removed too, which makes 2.
    EXPECT_EQ(AgeModifierInstances(list, "holder"), 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], lasting.Get());
    EXPECT_EQ(shortLived->GetRefCount(), 1) << "the list's reference went with the entry";
    EXPECT_EQ(log.Count("WARNING: holder has a null temporary modifier effect"), 1u);
    ReleaseModifierInstances(list);
}
