#include "game/Objects/GoodieHut.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Objects/GoodieHutFunctors.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string EncounterXml(const std::string& fields)
{
    return "<Encounter>" + fields + "<UnitInstance><UnitType>Wolf</UnitType></UnitInstance></Encounter>";
}

// A guardian army's leader as the hut holds it; no world is needed.
class CTestGuardian : public CMobileGameObject
{
};

// A unit that is a champion or not, of no player (goodie rating 0).
class CTestVisitor : public CUnit
{
public:
    explicit CTestVisitor(bool champion) : CUnit(nullptr, nullptr, nullptr), m_Champion(champion) { SetKeepAlive(0); }
    bool IsChampion() const override { return m_Champion; }

private:
    bool m_Champion;
};

class GoodieHutTest : public CDefinitionsTest
{
protected:
    SmartPtr<CGoodieHutType> LoadHut(const std::string& fields)
    {
        ResetDefinitions();
        ReadXml("<GoodieHutTypes><GoodieHutType InternalName='Site'>" + fields + "</GoodieHutType></GoodieHutTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType("Site"));
        return type;
    }

    static SmartPtr<CGoodieHut> MakeHut(CGoodieHutType* type)
    {
        return SmartPtr<CGoodieHut>(new CGoodieHut(type));
    }

    // Hands the slot a guardian the test holds; the hut takes its own reference.
    static CTestGuardian* Guard(CGoodieHut& hut, int32_t slot)
    {
        CTestGuardian* guardian = new CTestGuardian();
        guardian->AddRef();
        hut.RegisterEncounter(guardian, CGoodieHut::ENCOUNTER_GUARDIAN, slot);
        return guardian;
    }
};
} // namespace

TEST_F(GoodieHutTest, GuardianSlotsFollowTheWeights)
{
    struct SCase
    {
        const char* name;
        std::string encounters;
        std::vector<int32_t> slots;   // the encounter index of each slot
    };
    const SCase cases[] = {
        {"an encounter of weight -1 always guards", EncounterXml("<Liklihood>-1</Liklihood>"), {0}},
        {"weights summing to 0 give no guardian",
         EncounterXml("<Liklihood>0</Liklihood>") + EncounterXml("<Liklihood>0</Liklihood>"), {}},
        {"one picked by weight, then the -1 ones",
         EncounterXml("<Liklihood>-1</Liklihood>") + EncounterXml("<Liklihood>7</Liklihood>"), {1, 0}},
        {"no encounters", "<Rarity>1</Rarity>", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGoodieHutType> type = LoadHut(c.encounters);
        ASSERT_TRUE(type);
        SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
        // Twice: the second call starts from empty slots again.
        hut->SpawnGuardians();
        hut->SpawnGuardians();
        ASSERT_EQ(hut->GetGuardianSlotCount(), int32_t(c.slots.size()));
        for (size_t i = 0; i < c.slots.size(); ++i) {
            EXPECT_EQ(hut->GetSlotEncounter(int32_t(i)), c.slots[i]);
        }
    }
}

TEST_F(GoodieHutTest, WeightlessPicksAnswerNone)
{
    SmartPtr<CGoodieHutType> type =
        LoadHut("<Treasure><Liklihood>0</Liklihood></Treasure>" +
                EncounterXml("<SpawnOnClear>1</SpawnOnClear><Liklihood>0</Liklihood>"));
    ASSERT_TRUE(type);
    SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
    EXPECT_EQ(hut->GetTreasureIndex(), -1);
    EXPECT_EQ(hut->GetDisplayName(), "") << "a type without names leaves the name empty";
    EXPECT_EQ(type->ChooseSpawnOnClearEncounterIndex(), -1);

    // Weights near the int32 limit must not wrap the sum into a negative one.
    SmartPtr<CGoodieHutType> heavy = LoadHut(EncounterXml("<Liklihood>2000000000</Liklihood>") +
                                             EncounterXml("<Liklihood>2000000000</Liklihood>"));
    ASSERT_TRUE(heavy);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::CrtSrand(seed);
        const int32_t index = heavy->ChooseGuardianEncounterIndex();
        EXPECT_TRUE(index == 0 || index == 1) << "seed " << seed;
    }
}

TEST_F(GoodieHutTest, GuardiansRespawnAfterTheirDelay)
{
    SmartPtr<CGoodieHutType> type =
        LoadHut(EncounterXml("<Liklihood>-1</Liklihood><RespawnDelay>2</RespawnDelay><RespawnChance>100</RespawnChance>"));
    ASSERT_TRUE(type);
    SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
    hut->SpawnGuardians();
    ASSERT_EQ(hut->GetGuardianSlotCount(), 1);
    CTestGuardian* guardian = Guard(*hut, 0);
    EXPECT_FALSE(hut->CheckGuardiansGone());
    EXPECT_EQ(hut->AreGuardiansGone(), 0);

    guardian->SetDestroyed(true, false);
    hut->UpdateTurn();
    EXPECT_EQ(hut->PeekGuardian(0), nullptr) << "a dead guardian leaves its slot";
    EXPECT_EQ(hut->AreGuardiansGone(), 1) << "the lair now shows as a plain hut";
    // The delay of 2 starts and counts its first turn at once.
    EXPECT_EQ(hut->GetRespawnCounter(0), 1);
    hut->UpdateTurn();
    EXPECT_EQ(hut->GetRespawnCounter(0), 0);
    // At 0 the guardian comes back: the respawn roll is drawn (no world here
    // makes the army itself), and the lair shows as a lair again.
    platform::CrtSrand(77);
    hut->UpdateTurn();
    const int after = platform::CrtRand();
    platform::CrtSrand(77);
    platform::CrtRand();
    EXPECT_EQ(after, platform::CrtRand()) << "one roll for the respawn";
    EXPECT_EQ(hut->AreGuardiansGone(), 0);
    guardian->Release();
}

TEST_F(GoodieHutTest, UpgradeCountdownEndsTheHutAfterItsTurns)
{
    SmartPtr<CGoodieHutType> type = LoadHut("<UpgradesToGoodieHutInTurns>2</UpgradesToGoodieHutInTurns>");
    ASSERT_TRUE(type);
    SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
    EXPECT_EQ(hut->GetTurnsToUpgrade(), 2);
    CTestLog log;
    hut->UpdateTurn();
    EXPECT_FALSE(hut->IsDestroyed());
    hut->UpdateTurn();
    EXPECT_TRUE(hut->IsDestroyed());
    EXPECT_EQ(log.Count("upgrades to no known type"), 1u);
}

// Records of older stream versions leave out the fields added later; those
// keep the hut's own values and the fields after them are still read right.
TEST_F(GoodieHutTest, RecordGatesReadOnlyTheFieldsOfTheirVersion)
{
    struct SCase
    {
        int32_t version;
        int32_t dropTreasure;
        int32_t guardiansGone;
        int32_t turnsToUpgrade;
    };
    const SCase cases[] = {
        {60, 0, 0, 0},
        {61, 1, 0, 0},
        {102, 1, 0, 0},
        {103, 1, 0, 9},
        {122, 1, 0, 9},
        {123, 1, 1, 9},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CSaveArchive writer("test archive", c.version, TEST_ARCHIVE_BUILD, 1);
        CSelectableObject base;
        ASSERT_EQ(base.Save(&writer), 1);
        writer.WriteString("Old Ruin");
        writer.WriteString("Site");
        for (int32_t value : {1, 0, 0, 0, 0}) {   // description, clear encounter, looted, emptied, quest
            writer.WriteInt32(value);
        }
        if (c.version >= CGoodieHut::VERSION_TREASURE_DROP) {
            writer.WriteInt32(1);
        }
        if (c.version >= CGoodieHut::VERSION_GUARDIANS_GONE) {
            writer.WriteInt32(1);
        }
        for (int i = 0; i < 4; ++i) {
            writer.WriteFloat(0.5f);
        }
        writer.WriteInt32(3);    // treasure index
        writer.WriteInt32(-1);   // auxiliary id
        if (c.version >= CGoodieHut::VERSION_TURNS_TO_UPGRADE) {
            writer.WriteInt32(9);
        }
        writer.WriteInt32(4);    // level override
        writer.WriteInt32(1);    // one guardian slot
        writer.WriteInt32(17);
        writer.WriteInt32(2);
        writer.WriteInt32(1);    // one slot encounter
        writer.WriteInt32(0);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);

        CGoodieHut hut(nullptr);
        CSaveArchive reader("test archive", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        ASSERT_EQ(hut.Load(&reader), 1);
        EXPECT_EQ(reader.GetRemaining(), 0u);
        EXPECT_EQ(hut.DropsTreasureOnAutoDestroy(), c.dropTreasure);
        EXPECT_EQ(hut.AreGuardiansGone(), c.guardiansGone);
        EXPECT_EQ(hut.GetTurnsToUpgrade(), c.turnsToUpgrade);
        EXPECT_EQ(hut.GetLevelOverride(), 4);
        EXPECT_EQ(hut.GetTreasureIndex(), 3);
        EXPECT_EQ(hut.GetDisplayName(), "Old Ruin");
        EXPECT_EQ(hut.GetPendingGuardianIDs(), std::vector<int32_t>{17});
        EXPECT_EQ(hut.GetRespawnCounter(0), 2);
    }
}

TEST_F(GoodieHutTest, RecordRoundTripsAndHostileCountsAreRefused)
{
    SmartPtr<CGoodieHutType> type = LoadHut(EncounterXml("<Liklihood>-1</Liklihood><RespawnDelay>3</RespawnDelay>") +
                                            "<Name>Barrow</Name><UpgradesToGoodieHutInTurns>5</UpgradesToGoodieHutInTurns>");
    ASSERT_TRUE(type);
    SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
    hut->SpawnGuardians();
    CTestGuardian* guardian = Guard(*hut, 0);
    guardian->SetObjectID(41);
    hut->SetLevelOverride(6);
    hut->SetQuestAttached(true);
    std::vector<uint8_t> bytes = SaveToBytes(*hut, TEST_ARCHIVE_VERSION);

    CGoodieHut loaded(nullptr);
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetDisplayName(), "Barrow");
    EXPECT_EQ(loaded.GetTypeName(), "Site");
    EXPECT_EQ(loaded.GetTurnsToUpgrade(), 5);
    EXPECT_EQ(loaded.GetLevel(), 6);
    EXPECT_EQ(loaded.GetPendingGuardianIDs(), std::vector<int32_t>{41});
    EXPECT_EQ(loaded.GetSlotEncounter(0), 0);
    EXPECT_FLOAT_EQ(loaded.GetIconColour()[0], 232.0f / 255.0f);
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION).size(), bytes.size());

    // A destroyed guardian is written as an empty slot.
    guardian->SetDestroyed(true, false);
    CGoodieHut withDead(nullptr);
    ASSERT_EQ(LoadFromBytes(withDead, SaveToBytes(*hut, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(withDead.GetPendingGuardianIDs(), std::vector<int32_t>{-1});
    guardian->Release();

    // The guardian count sits 20 bytes before the end (count, id, counter,
    // encounter count, index): raised past what the bytes can hold, the
    // record is refused whole and the hut keeps its state.
    const size_t countAt = bytes.size() - 20;
    bytes[countAt] = 0xFF;
    bytes[countAt + 1] = 0x7F;
    CTestLog log;
    CGoodieHut refused(nullptr);
    refused.SetLevelOverride(2);
    EXPECT_EQ(LoadFromBytes(refused, bytes), 0);
    EXPECT_EQ(refused.GetLevelOverride(), 2);
    EXPECT_GE(log.Count("ERROR: "), 1u);
}

TEST_F(GoodieHutTest, GraphicsGoThroughTheSceneSink)
{
    SmartPtr<CGoodieHutType> type = LoadHut("<TileDesign>Site_Design</TileDesign><IconSize>48</IconSize>");
    ASSERT_TRUE(type);
    CScopedRecordingSceneSink scene;
    {
        SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
        hut->SetObjectID(7);
        hut->SetPosition(250.0f, 350.0f, 0.0f);
        hut->BuildGraphic(nullptr);
        const std::vector<std::string> created = scene.m_Sink.CallsStartingWith("Create TILE_DESIGN");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0], "Create TILE_DESIGN GoodieHutNode7|Site_Design|gfx/fx/fxo/OrvaneMergedTileDesign.fxo|1");
        const std::vector<std::string> icons = scene.m_Sink.CallsStartingWith("ClothIcon ");
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].rfind("ClothIcon gfx/TacticalIcons/Artifact_ToppledCastle.dds|2,3", 0), 0u) << icons[0];
        // Unexplored (no visibility grid): the design starts fogged.
        EXPECT_EQ(scene.m_Sink.CallsStartingWith("Fade GoodieHutNode7|0|1").size(), 1u);
        hut->RemoveGraphic();
        EXPECT_EQ(scene.m_Sink.CallsStartingWith("RemoveClothIcon gfx/TacticalIcons/Artifact_ToppledCastle.dds|2,3")
                      .size(),
                  1u);
    }
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0) << "every node given back";
}

TEST_F(GoodieHutTest, OnlyChampionsOfTheLevelTakeTheRewardAndRepeatableHutsStayOpen)
{
    struct SCase
    {
        const char* name;
        std::string fields;
        bool champion;
        bool guarded;   // a guardian stands on the hut's tile
        int32_t visits;
        int32_t looted;
        bool destroyed;
    };
    const SCase cases[] = {
        {"a champion takes the hut", "<Rarity>1</Rarity>", true, false, 1, 1, true},
        {"not a champion", "<Rarity>1</Rarity>", false, false, 1, 0, false},
        {"rating below the level", "<SpawnRating>3</SpawnRating>", true, false, 1, 0, false},
        {"a guardian on the tile bars the way", "<Rarity>1</Rarity>", true, true, 1, 0, false},
        {"repeatable twice", "<Repeatable>1</Repeatable>", true, false, 2, 0, false},
        {"not destructable", "<Destructable>0</Destructable>", true, false, 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGoodieHutType> type =
            LoadHut(c.fields + EncounterXml("<Liklihood>-1</Liklihood>") + "<Treasure><Liklihood>5</Liklihood></Treasure>");
        ASSERT_TRUE(type);
        SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
        hut->SetPosition(150.0f, 150.0f, 0.0f);
        hut->SpawnGuardians();
        CTestGuardian* guardian = nullptr;
        if (c.guarded) {
            guardian = Guard(*hut, 0);
            guardian->SetPosition(150.0f, 150.0f, 0.0f);
        }
        SmartPtr<CTestVisitor> visitor(new CTestVisitor(c.champion));
        visitor->SetPosition(150.0f, 150.0f, 0.0f);
        for (int32_t i = 0; i < c.visits; ++i) {
            hut->OnEnter(visitor.Get(), nullptr);
        }
        EXPECT_EQ(hut->IsLooted(), c.looted);
        EXPECT_EQ(hut->IsEmptied(), c.looted);
        EXPECT_EQ(hut->IsDestroyed(), c.destroyed);
        if (c.looted != 0) {
            EXPECT_FLOAT_EQ(hut->GetIconColour()[3], 0.6f) << "the dark look of a taken hut";
        }
        if (guardian != nullptr) {
            guardian->Release();
        }
    }
}

// The mapper's test for huts of one type: registered huts of that type
// count (and are collected when a list is given), others do not; a hut
// without a type has the key -1.
TEST_F(GoodieHutTest, TheTypeFunctorCountsAndCollectsTheHutsOfItsType)
{
    ResetDefinitions();
    ReadXml("<GoodieHutTypes><GoodieHutType InternalName='Cairn'><Rarity>1</Rarity></GoodieHutType>"
            "<GoodieHutType InternalName='Barrow'><Rarity>1</Rarity></GoodieHutType></GoodieHutTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CGoodieHutType> cairn;
    cairn.Attach(FindGoodieHutType("Cairn"));
    SmartPtr<CGoodieHutType> barrow;
    barrow.Attach(FindGoodieHutType("Barrow"));
    ASSERT_TRUE(cairn && barrow);
    SmartPtr<CGoodieHut> first = MakeHut(cairn.Get());
    SmartPtr<CGoodieHut> second = MakeHut(cairn.Get());
    SmartPtr<CGoodieHut> other = MakeHut(barrow.Get());
    SmartPtr<CGoodieHut> untyped = MakeHut(nullptr);
    SmartPtr<CTestGuardian> notAHut(new CTestGuardian());

    std::vector<CGoodieHut*> found;
    CFindGoodieHutsOfType find(cairn->GetNameHash(), &found);
    EXPECT_TRUE(find.m_RegisteredOnly);
    EXPECT_EQ(find.m_OwnerFilter, -1);
    EXPECT_TRUE(find.m_SkipDestroyed);
    for (CBasicGameObject* object : std::vector<CBasicGameObject*>{first.Get(), other.Get(), untyped.Get(),
                                                                    notAHut.Get(), second.Get(), nullptr}) {
        find.Visit(object);
    }
    EXPECT_EQ(find.GetCount(), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], first.Get());
    EXPECT_EQ(found[1], second.Get());
    EXPECT_EQ(first->GetRefCount(), 2) << "the list holds a reference";
    for (CGoodieHut* hut : found) {
        hut->Release();
    }

    CFindGoodieHutsOfType typeless(-1, nullptr);
    EXPECT_FALSE(typeless.Test(first.Get()));
    EXPECT_TRUE(typeless.Test(untyped.Get()));
    typeless.Visit(untyped.Get());
    EXPECT_EQ(typeless.GetCount(), 2);
}

TEST_F(GoodieHutTest, TheMedallionIsTheTypesForTheHutsSize)
{
    SmartPtr<CGoodieHutType> type =
        LoadHut("<Medallions InternalName='Cairn_Medallions'><All>Gfx/Medallions/M_Cairn.png</All>"
                "<Border_All>Gfx/Medallions/B_Cairn.png</Border_All></Medallions>");
    ASSERT_TRUE(type);
    SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
    EXPECT_STREQ(hut->GetMedallionImage(), type->GetMedallionImage());
    EXPECT_STREQ(hut->GetMedallionImage2(), type->GetMedallionBorderImage());
    EXPECT_STRNE(hut->GetMedallionImage(), "");
    SmartPtr<CGoodieHut> untyped = MakeHut(nullptr);
    EXPECT_STREQ(untyped->GetMedallionImage(), "");
    EXPECT_STREQ(untyped->GetMedallionImage2(), "");
}

// The hut's card warns of the level only where neither guardians nor a
// quest decide who may enter.
TEST_F(GoodieHutTest, GuardiansOrAQuestDecideWhoEnters)
{
    struct SCase
    {
        const char* name;
        std::string fields;
        bool decided;
    };
    const SCase cases[] = {
        {"a plain site", "<Rarity>1</Rarity>", false},
        {"a lair", EncounterXml("<Liklihood>-1</Liklihood>"), true},
        {"a quest's site", "<TriggerRandomQuest>1</TriggerRandomQuest>", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGoodieHutType> type = LoadHut(c.fields);
        ASSERT_TRUE(type);
        SmartPtr<CGoodieHut> hut = MakeHut(type.Get());
        EXPECT_EQ(hut->IsGuardedOrTriggersQuest(), c.decided);
        // No guardian on the map: nothing to rate.
        EXPECT_EQ(hut->GetThreatValue(), 0);
    }
    EXPECT_FALSE(MakeHut(nullptr)->IsGuardedOrTriggersQuest());
}
