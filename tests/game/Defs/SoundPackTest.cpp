/*
 * Checks that a sound pack turns unknown tags into slots of sound files, picks from a slot at
 * random and keeps its slots through a save and load. The list tests read packs from XML, then
 * follow one pack through a reset and a reload. The last test feeds the loader a record with an
 * impossible slot count and expects the loaded packs to stay as they were.
 */
#include "game/Defs/SoundPack.h"

#include "engine/Core/SmartPtr.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

TEST(SoundPack, SlotsAreTagsWithTheirExactLetters)
{
    CSoundPack pack;
    for (const char* file : {"Attack_1.ogg", "Attack_2.ogg", "Attack_3.ogg"}) {
        EXPECT_EQ(pack.SetField("Attack_Generic", file), 1);
    }
    // Slot tags differ by letter case, so this opens a second slot. The two name tags below match
    // in any case and open none, which leaves two slots.
    EXPECT_EQ(pack.SetField("attack_generic", "Quiet.ogg"), 1);
    EXPECT_EQ(pack.SetField("displayname", "Infantry"), 1);
    EXPECT_EQ(pack.SetField("INTERNALNAME", "Ignored"), 1);
    EXPECT_EQ(pack.GetDisplayName(), "Infantry");
    EXPECT_EQ(pack.GetSlots().size(), 2u);

    // A fixed seed makes the picks repeatable. Forty picks from three files are enough for each
    // file to turn up.
    platform::CrtSrand(7);
    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) {
        picked.insert(pack.GetAttackSound());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"Attack_1.ogg", "Attack_2.ogg", "Attack_3.ogg"}));
    EXPECT_EQ(pack.PickSound("attack_generic"), "Quiet.ogg");
    // A slot that was never filled gives an empty text, not an error.
    EXPECT_EQ(pack.GetDeathSound(), "");

    CSoundPack loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(pack, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetSlots(), pack.GetSlots());
    EXPECT_EQ(loaded.GetDisplayName(), "Infantry");
}

class SoundPackList : public CDefinitionsTest
{
};

TEST_F(SoundPackList, FoundInAnyCaseAndEmptiedByAReset)
{
    ReadXml("<Defs><SoundPack InternalName='Sounds_Infantry'><Hit_Generic>Hit.ogg</Hit_Generic></SoundPack></Defs>");
    SmartPtr<CSoundPack> pack;
    pack.Attach(FindSoundPackByName("SOUNDS_infantry"));
    ASSERT_NE(pack.Get(), nullptr);
    EXPECT_EQ(pack->GetHitSound(), "Hit.ogg");

    // A reload that no longer names the slot leaves it silent.
    ResetSoundPacks();
    ReadXml("<Defs><SoundPack InternalName='Sounds_Infantry'><Run_Generic>Run.ogg</Run_Generic></SoundPack></Defs>");
    EXPECT_EQ(CountOf(CSoundPack::TAG), 1u);
    // The pointer taken before the reset still serves: the reload refills the same pack, and the
    // count stays 1.
    EXPECT_EQ(pack->GetHitSound(), "");
    EXPECT_EQ(pack->GetRunSound(), "Run.ogg");
}

TEST_F(SoundPackList, AHostileSlotCountFailsTheBlockAndKeepsTheList)
{
    ReadXml("<Defs><SoundPack InternalName='Sounds_Kept'><Hit_Generic>Hit.ogg</Hit_Generic></SoundPack></Defs>");
    CSoundPack hostile;
    hostile.SetInternalName("Sounds_Hostile", 0);
    // A pack without slots is saved so that the count is the last four bytes. They become FF FF FF
    // 7F, which reads as 0x7FFFFFFF in little-endian order.
    std::vector<uint8_t> record = SaveToBytes(hostile, TEST_ARCHIVE_VERSION);
    // The record ends with its slot count.
    for (size_t i = record.size() - 4; i < record.size() - 1; ++i) {
        record[i] = 0xFF;
    }
    record.back() = 0x7F;

    CTestLog log;
    std::unique_ptr<CSaveArchive> archive = MakeReadableStream([&record](CSaveArchive& writer) {
        // The block is a count of packs followed by their records, here one.
        writer.WriteInt32(1);
        writer.Write(record.data(), record.size());
    });
    EXPECT_EQ(LoadAllSoundPacks(archive.get()), 0);
    EXPECT_EQ(log.Count("ERROR: SoundPack: the definition block could not be read"), 1u);
    // The pack that remains is "Sounds_Kept", read before the failed block.
    EXPECT_EQ(CountOf(CSoundPack::TAG), 1u);
    EXPECT_EQ(FindSoundPackByName("Sounds_Hostile"), nullptr);
}
