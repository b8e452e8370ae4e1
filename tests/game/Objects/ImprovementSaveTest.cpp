#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Improvement.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// An improvement without type or world, freed with its last reference.
SmartPtr<CImprovement> MakeBareImprovement()
{
    CImprovement* improvement = new CImprovement(nullptr);
    improvement->SetKeepAlive(0);
    return SmartPtr<CImprovement>(improvement);
}

// What a test record holds beyond the base record; every value differs
// from the constructor's default.
struct SImprovementRecordShape
{
    int32_t complete = 0;
    int32_t costSet = 1;
    std::string limitedUnit = "Unit_Wolf";
    int32_t attachedCount = 2;
    // Only the count is written when set: a hostile count.
    bool countOnly = false;
    // The pioneer mark, the linked improvement, the link's pioneer mark.
    int32_t pioneerWords[3] = {0, 0, 0};
};

// The improvement's record, written field by field in the layout of the
// version: the base record of a fresh improvement, then distinct values.
std::vector<uint8_t> WriteTestImprovementRecord(int32_t version, const SImprovementRecordShape& shape)
{
    CSaveArchive archive("test archive", version, TEST_ARCHIVE_BUILD, 1);
    SmartPtr<CImprovement> base = MakeBareImprovement();
    EXPECT_EQ(base->CSelectableObject::Save(&archive), 1);
    for (const char* text : {"Style", "Tile", "TileBuild", "Icon", "IconBuild", "IconGuard", "Thumb", "Hoard",
                             "IconNow", "IconGuardNow"}) {
        archive.WriteString(text);
    }
    for (int32_t word : shape.pioneerWords) {
        archive.WriteInt32(word);
    }
    archive.WriteFloat(12.5f);   // design depth
    archive.WriteFloat(7.25f);   // design width
    // Both copies of the progress alike, so that writing it again gives the
    // same bytes; the later copy is the one read.
    archive.WriteFloat(shape.complete == 0 ? 6.5f : 3.0f);
    archive.WriteInt32(2);       // rotation
    archive.WriteInt32(4);       // zone turn counter
    archive.WriteInt32(11);      // owner city
    archive.WriteInt32(12);      // served city
    if (version >= CImprovement::VERSION_UPGRADE_FROM) {
        archive.WriteInt32(21);
    }
    if (version >= CImprovement::VERSION_QUEUED_IN_CITY) {
        archive.WriteInt32(22);
    }
    if (version >= CImprovement::VERSION_ATTACHED_UPGRADES) {
        archive.WriteInt32(23);
    }
    archive.WriteInt32(1);   // city hub
    archive.WriteInt32(1);   // icon shown
    archive.WriteInt32(1);   // icon hidden
    if (version >= CImprovement::VERSION_BEING_REPLACED) {
        archive.WriteInt32(1);
    }
    archive.WriteInt32(shape.complete);
    if (shape.complete == 0) {
        archive.WriteInt32(shape.costSet);
        if (shape.costSet != 0) {
            archive.WriteFloat(6.5f);   // progress (kept copy)
            archive.WriteFloat(40.0f);  // cost
            if (version >= CImprovement::VERSION_BUILD_TURNS) {
                archive.WriteInt32(5);
            }
            archive.WriteInt32(1);
            archive.WriteString("A");
            archive.WriteInt32(31);
            archive.WriteInt32(2);
            archive.WriteString("B");
            archive.WriteInt32(32);
            archive.WriteString("C");
            archive.WriteInt32(33);
            archive.WriteInt32(9);   // reserved value
        }
    }
    if (version >= CImprovement::VERSION_LIMITED_UNIT) {
        archive.WriteString(shape.limitedUnit);
        if (!shape.limitedUnit.empty()) {
            archive.WriteInt32(3);
            archive.WriteInt32(8);
        }
    }
    if (version >= CImprovement::VERSION_ATTACHED_UPGRADES) {
        archive.WriteInt32(shape.attachedCount);
        for (int32_t i = 0; i < shape.attachedCount && !shape.countOnly; ++i) {
            archive.WriteInt32(100 + i);
        }
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(ImprovementSave, EveryFieldComesBackAndIsWrittenAgainTheSame)
{
    for (const int32_t complete : {0, 1}) {
        SCOPED_TRACE(complete != 0 ? "finished" : "under construction");
        SImprovementRecordShape shape;
        shape.complete = complete;
        const std::vector<uint8_t> bytes = WriteTestImprovementRecord(TEST_ARCHIVE_VERSION, shape);
        SmartPtr<CImprovement> loaded = MakeBareImprovement();
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes);

        EXPECT_EQ(loaded->GetArtStyle(), "Style");
        EXPECT_EQ(loaded->GetOwnerCityID(), 11);
        EXPECT_EQ(loaded->GetServedCityID(), 12);
        EXPECT_EQ(loaded->GetUpgradeFromID(), 21);
        EXPECT_EQ(loaded->GetQueuedInCityID(), 22);
        EXPECT_EQ(loaded->GetAttachedToOutpostID(), 23);
        EXPECT_TRUE(loaded->IsCityHub());
        EXPECT_TRUE(loaded->IsBeingReplaced());
        EXPECT_EQ(loaded->GetRotationIndex(), 2);
        EXPECT_FLOAT_EQ(loaded->GetRotation().y, CImprovement::RotationIndexToAngle(2));
        EXPECT_EQ(loaded->GetPendingAttachedIDs(), (std::vector<int32_t>{100, 101}));
        EXPECT_EQ(loaded->IsConstructionComplete(), complete != 0);
        if (complete == 0) {
            // The construction block's copy of the progress wins.
            EXPECT_FLOAT_EQ(loaded->GetConstructionProgress(), 6.5f);
            EXPECT_FLOAT_EQ(loaded->GetStoredConstructionCost(), 40.0f);
            EXPECT_EQ(loaded->GetBuildTurnsElapsed(), 5);
        }
    }
}

TEST(ImprovementSave, OlderVersionsLeaveTheFieldsTheyLackAtTheirDefaults)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        int32_t upgradeFrom;
        bool beingReplaced;
        int32_t buildTurns;
        size_t attached;
    };
    const SCase cases[] = {
        {"no replacement flag", 204, 21, false, 5, 2},
        {"no upgrade links", 186, -1, false, 5, 0},
        {"no limited unit", 143, -1, false, 5, 0},
        {"no build turns", 140, -1, false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = WriteTestImprovementRecord(c.version, SImprovementRecordShape());
        SmartPtr<CImprovement> loaded = MakeBareImprovement();
        CSaveArchive archive("test archive", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_TRUE(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
        ASSERT_EQ(loaded->Load(&archive), 1);
        // Nothing of a later version was read past the record's end.
        EXPECT_EQ(archive.GetRemaining(), 0u);
        EXPECT_EQ(loaded->GetUpgradeFromID(), c.upgradeFrom);
        EXPECT_EQ(loaded->IsBeingReplaced(), c.beingReplaced);
        EXPECT_EQ(loaded->GetBuildTurnsElapsed(), c.buildTurns);
        EXPECT_EQ(loaded->GetPendingAttachedIDs().size(), c.attached);
    }
}

TEST(ImprovementSave, HostileOrShortRecordsAreRefusedWholeAndChangeNothing)
{
    SImprovementRecordShape overCap;
    overCap.attachedCount = int32_t(CImprovement::MAX_RECORD_ENTRIES) + 1;
    SImprovementRecordShape pastEnd;
    pastEnd.attachedCount = 1000;
    pastEnd.countOnly = true;
    const std::vector<uint8_t> whole = WriteTestImprovementRecord(TEST_ARCHIVE_VERSION, SImprovementRecordShape());
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase cases[] = {
        {"count above the cap", WriteTestImprovementRecord(TEST_ARCHIVE_VERSION, overCap)},
        {"count past the end", WriteTestImprovementRecord(TEST_ARCHIVE_VERSION, pastEnd)},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 3)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SmartPtr<CImprovement> target = MakeBareImprovement();
        target->SetArtStyle("Before");
        EXPECT_EQ(LoadFromBytes(*target, c.bytes), 0);
        EXPECT_GT(log.Count("ERROR: CImprovement::Load"), 0u);
        EXPECT_EQ(target->GetArtStyle(), "Before");
        EXPECT_EQ(target->GetOwnerCityID(), -1);
        EXPECT_TRUE(target->GetPendingAttachedIDs().empty());
    }
}

// The pioneer words come back and are written again the same; a record
// without marks (any written before pioneers marked improvements) links to
// nothing, although its link word reads 0.
TEST(ImprovementSave, PioneerMarksAndLinkKeepTheirWords)
{
    struct SCase
    {
        const char* name;
        int32_t words[3];
        int32_t pioneer;
        int32_t linkedId;
        int32_t linkMark;
    };
    const SCase cases[] = {
        {"built by a pioneer", {1, 77, 0}, 1, 77, 0},
        {"kept by a pioneer's link", {0, 0, 1}, 0, 0, 1},
        {"no marks", {0, 0, 0}, 0, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SImprovementRecordShape shape;
        std::copy(std::begin(c.words), std::end(c.words), shape.pioneerWords);
        const std::vector<uint8_t> bytes = WriteTestImprovementRecord(TEST_ARCHIVE_VERSION, shape);
        SmartPtr<CImprovement> loaded = MakeBareImprovement();
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_EQ(loaded->IsBuiltByPioneer(), c.pioneer);
        EXPECT_EQ(loaded->GetLinkedImprovementID(), c.linkedId);
        EXPECT_EQ(loaded->GetLinkedPioneerMark(), c.linkMark);
        EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes);
    }
}

// An improvement built outside any city keeps that through a save from the
// flag's version on, so that a loaded outpost is still one (its upgrades and
// razing offered); a stream older than the flag loads it as a city's.
TEST(ImprovementSave, TheOutpostFlagComesBackFromItsVersionOn)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        int32_t outpost;
        bool loaded;
    };
    const SCase cases[] = {
        {"an outpost", CImprovement::VERSION_OUTPOST_FLAG, 1, true},
        {"a city's improvement", CImprovement::VERSION_OUTPOST_FLAG, 0, false},
        {"an outpost of an older stream", CImprovement::VERSION_OUTPOST_FLAG - 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CImprovement> saved = MakeBareImprovement();
        saved->SetIsOutpost(c.outpost);
        const std::vector<uint8_t> bytes = SaveToBytes(*saved, c.version);
        SmartPtr<CImprovement> loaded = MakeBareImprovement();
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_EQ(loaded->IsOutpost(), c.loaded);
        EXPECT_EQ(loaded->IsStandaloneOutpost(), c.loaded);
    }
}
