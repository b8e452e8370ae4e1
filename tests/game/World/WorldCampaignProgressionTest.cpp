// What a campaign chapter's local player carries into the next chapter's
// fresh world through the progression archive.
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Definitions are loaded once for the whole suite and the game is ended after each test, so both
// chapters of a test look up names in the same definitions while their worlds are separate.
class WorldCampaignProgressionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }
    void TearDown() override { EndHeadlessGame(); }

    // A chapter's new world on the sample map, its first player human and local.
    static CWorld* StartChapter()
    {
        // The earlier chapter ends before the next one begins. A raw pointer or reference taken
        // from its world, such as a CPlayer&, must not be used after this call.
        EndHeadlessGame();
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 3;
        setup.humanFirstPlayer = true;
        // EXPECT is used because ASSERT needs a function returning void. A failed start therefore
        // still returns, and callers check the pointer for null themselves.
        EXPECT_EQ(StartHeadlessGame(setup), 1);
        CWorld* world = GetWorld();
        EXPECT_NE(world, nullptr);
        EXPECT_NE(world != nullptr ? world->GetLocalPlayer() : nullptr, nullptr);
        return world;
    }

    // GetSovereign hands out a reference that the caller must give back. Attach takes it over
    // without adding another, so the count balances when the SmartPtr goes.
    static SmartPtr<CUnit> Sovereign(const CPlayer& player)
    {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player.GetSovereign());
        return sovereign;
    }

    // A champion of the local player beside its start, as a chapter makes one.
    static SmartPtr<CUnit> MakeChampion(CWorld& world, const char* typeName, const char* name, bool npc,
                                        int32_t level)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CUnit> sovereign = Sovereign(*world.GetLocalPlayer());
        const int32_t owner = world.GetLocalPlayer()->GetPlayerIndex();
        // One tile beside the sovereign, so that a champion later found on the sovereign's own
        // tile was put there by the load and did not merely keep its offset.
        const int32_t x = sovereign->GetTileX() + 1;
        const int32_t y = sovereign->GetTileY();
        CWorldUnit* made = npc ? world.CreateNPCChampion(owner, name, x, y, 1, type.Get(), level, CWorld::NO_ID, 4, 0)
                               : world.CreateChampion(owner, name, x, y, 1, type.Get(), level, CWorld::NO_ID, 4, 0);
        SmartPtr<CUnit> champion;
        // The creation call returns a reference, which Attach takes over. A null result or a unit
        // that is no CUnit ends up as an empty pointer and fails the check below.
        champion.Attach(dynamic_cast<CUnit*>(made));
        EXPECT_TRUE(champion) << name;
        return champion;
    }

    // Each collected pointer carries its own reference, so each one is wrapped with Attach before
    // anything else can return early.
    static std::vector<SmartPtr<CUnit>> Champions(const CPlayer& player)
    {
        std::vector<CUnit*> held;
        player.CollectChampionsExceptSovereign(held);
        std::vector<SmartPtr<CUnit>> champions;
        for (CUnit* champion : held) {
            SmartPtr<CUnit> kept;
            kept.Attach(champion);
            champions.push_back(kept);
        }
        // Sorting by name lets the tests compare by index whatever order the player lists its
        // champions in: "Maelis" comes before "Ysolde of the Ford", "First" before "Last".
        std::sort(champions.begin(), champions.end(),
                  [](const SmartPtr<CUnit>& a, const SmartPtr<CUnit>& b) { return a->GetName() < b->GetName(); });
        return champions;
    }
};

// The archive as the game context keeps it between chapters.
CSaveArchive MakeProgressionArchive()
{
    return CSaveArchive(0x4000, 0x4000, "CampaignProgressionInfo", SAVED_GAME_VERSION, GAME_BUILD_NUMBER, 0);
}
} // namespace

TEST_F(WorldCampaignProgressionTest, TheNextChapterTakesResearchNamesResourcesTheSovereignAndItsChampions)
{
    CWorld* world = StartChapter();
    ASSERT_NE(world, nullptr);
    CPlayer& local = *world->GetLocalPlayer();
    ASSERT_NE(local.GetTechManager(), nullptr);
    ASSERT_EQ(local.GetTechManager()->UnlockTech("Tech_RuneCarving"), 1);
    ASSERT_EQ(local.UnlockSpell("Spell_Emberstorm"), 1);
    local.AdjustResource("Gold", 321.0f, 0, 0.0f, 0);
    // The amount is read back and not taken to be 321, since the player may already have held Gold
    // when the chapter started.
    const float gold = local.GetResourceAmount("Gold");
    SmartPtr<CUnit> sovereign = Sovereign(local);
    ASSERT_TRUE(sovereign);
    sovereign->SetLevel(4, 1);
    const int32_t sovereignLevel = sovereign->GetLevel();
    // The returned pointer is dropped at once. The champion lives on in the game, as the count of
    // two below confirms.
    MakeChampion(*world, "Champion_Ysolde", "Ysolde of the Ford", false, 3);
    MakeChampion(*world, "NPC_Hero_Maelis", "Maelis", true, 2);
    ASSERT_EQ(Champions(local).size(), 2u);

    CSaveArchive archive = MakeProgressionArchive();
    world->SaveCampaignProgression(&archive);
    ASSERT_FALSE(archive.HasError());

    world = StartChapter();
    ASSERT_NE(world, nullptr);
    CPlayer& next = *world->GetLocalPlayer();
    // Guards the test itself: if the tech were already unlocked in a new chapter, the check after
    // the load would prove nothing.
    ASSERT_EQ(next.IsTechUnlocked("Tech_RuneCarving"), 0) << "a fresh chapter";
    ASSERT_TRUE(Champions(next).empty());
    CTestLog log;
    // Turns the archive from writing to reading, so the load begins at the first byte that was
    // saved.
    archive.ResetForLoad();
    ASSERT_EQ(world->LoadCampaignProgression(&archive), 1) << log.Read();
    // Nothing may be left over. A field that is saved but not read, or read at another size, would
    // show up here.
    EXPECT_EQ(archive.GetRemaining(), 0u);
    EXPECT_EQ(log.Count("Loading campaign data - Complete"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();

    EXPECT_NE(next.IsTechUnlocked("Tech_RuneCarving"), 0);
    const std::vector<std::string>& spells = next.GetKnownSpells();
    EXPECT_NE(std::find(spells.begin(), spells.end(), "Spell_Emberstorm"), spells.end());
    // The carried amount must stand alone; Gold that the new chapter itself gave its player must
    // not be added on top.
    EXPECT_FLOAT_EQ(next.GetResourceAmount("Gold"), gold);
    SmartPtr<CUnit> nextSovereign = Sovereign(next);
    ASSERT_TRUE(nextSovereign);
    EXPECT_EQ(nextSovereign->GetLevel(), sovereignLevel);

    // Each champion stands at the sovereign's tile in the sovereign's army.
    const std::vector<SmartPtr<CUnit>> champions = Champions(next);
    ASSERT_EQ(champions.size(), 2u);
    struct SExpected
    {
        const char* name;
        const char* type;
        int32_t level;
        bool npc;
    };
    // Listed in name order, because the loop pairs entry i with champion i of the sorted vector.
    const SExpected expected[] = {{"Maelis", "NPC_Hero_Maelis", 2, true},
                                  {"Ysolde of the Ford", "Champion_Ysolde", 3, false}};
    for (size_t i = 0; i < champions.size(); ++i) {
        const CUnit& champion = *champions[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(champion.GetName(), expected[i].name);
        EXPECT_STREQ(champion.GetUnitTypeName(), expected[i].type);
        EXPECT_EQ(champion.GetLevel(), expected[i].level);
        EXPECT_EQ(champion.GetUnitClass() == UNIT_CLASS_NPC_CHAMP, expected[i].npc);
        EXPECT_EQ(champion.GetOwner(), next.GetPlayerIndex());
        EXPECT_EQ(champion.GetArmy(), nextSovereign.Get());
        EXPECT_EQ(champion.GetTileX(), nextSovereign->GetTileX());
        EXPECT_EQ(champion.GetTileY(), nextSovereign->GetTileY());
    }
    // The army count covers the two champions only; the sovereign leading it is not a member of
    // its own army.
    EXPECT_EQ(nextSovereign->GetArmyMemberCount(), 2u);
}

// What the next chapter's definitions lack is passed over: a resource no
// resource type has, a champion of an unknown unit type (with a warning),
// and the records after them are read in step.
TEST_F(WorldCampaignProgressionTest, ResourcesAndChampionsOfUnknownTypesArePassedOver)
{
    CWorld* world = StartChapter();
    ASSERT_NE(world, nullptr);
    CPlayer& local = *world->GetLocalPlayer();
    SmartPtr<CUnit> sovereign = Sovereign(local);
    ASSERT_TRUE(sovereign);
    SmartPtr<CUnit> first = MakeChampion(*world, "Champion_Ysolde", "First", false, 2);
    SmartPtr<CUnit> last = MakeChampion(*world, "NPC_Hero_Tobin", "Last", true, 3);

    CSaveArchive archive = MakeProgressionArchive();
    // From here the archive is written by hand in the order the load reads it: techs, spells,
    // resources, sovereign, champions. A change to that order in the world's code has to be
    // repeated here.
    local.SaveTechCampaignState(&archive);
    local.WriteUnlockedSpells(&archive);
    // The count covers both entries, including the one that will be passed over. Each entry is a
    // name, an amount, an integer and a float.
    archive.WriteInt32(2);
    for (const char* name : {"Resource_NoSuch", "Gold"}) {
        archive.WriteString(std::string(name));
        archive.WriteFloat(77.0f);
        archive.WriteInt32(0);
        archive.WriteFloat(0.0f);
    }
    sovereign->WriteState(&archive);
    // Three records are announced although only two champions will be made, so the unknown one
    // must still be consumed as a record.
    archive.WriteInt32(3);
    world->SaveChampionRecord(&archive, first.Get());
    // A champion whose type the next chapter lacks, with a whole record.
    archive.WriteString(std::string("Ghost"));
    archive.WriteString(std::string("Champion_NoSuch"));
    archive.WriteString(std::string(""));
    archive.WriteString(std::string(""));
    for (const int32_t value : {5, 0, 1, -1}) {
        archive.WriteInt32(value);
    }
    {
        // The unit state is framed by its length, which is what lets a reader step over the state
        // of a champion it cannot make.
        CSavedRecordLengthWriter length(&archive);
        first->WriteState(&archive);
        // The frame is closed before the next record is written, so its length covers this one
        // state and "Last" starts right after it.
        ASSERT_EQ(length.Finish(), 1);
    }
    world->SaveChampionRecord(&archive, last.Get());

    world = StartChapter();
    ASSERT_NE(world, nullptr);
    CPlayer& next = *world->GetLocalPlayer();
    CTestLog log;
    archive.ResetForLoad();
    ASSERT_EQ(world->LoadCampaignProgression(&archive), 1) << log.Read();
    EXPECT_EQ(log.Count("WARNING: Couldn't find unit type Champion_NoSuch on campaign load"), 1u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    EXPECT_FLOAT_EQ(next.GetResourceAmount("Gold"), 77.0f);
    const std::vector<SmartPtr<CUnit>> champions = Champions(next);
    ASSERT_EQ(champions.size(), 2u);
    EXPECT_EQ(champions[0]->GetName(), "First");
    // "Last" follows the passed-over record, so its correct name and level show that the load
    // skipped exactly as many bytes as that record holds.
    EXPECT_EQ(champions[1]->GetName(), "Last");
    EXPECT_EQ(champions[1]->GetLevel(), 3);

    // A record cut short is refused with an error, and the champion it
    // began to make leaves the game again.
    world = StartChapter();
    ASSERT_NE(world, nullptr);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
    CSaveArchive cut = MakeProgressionArchive();
    // The missing 8 bytes come off the end of the data, which is the record of "Last". Everything
    // before it, "First" included, is still whole.
    cut.Write(bytes, length - 8);
    cut.ResetForLoad();
    EXPECT_EQ(world->LoadCampaignProgression(&cut), 0);
    EXPECT_TRUE(cut.HasError());
    // The same log also covers the earlier load, which was checked to have no errors, so what is
    // counted here comes from the cut archive.
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(Champions(*world->GetLocalPlayer()).size(), 1u) << "the first champion was read whole";

    // Nothing was carried: an empty archive gives nothing and says nothing.
    CSaveArchive empty = MakeProgressionArchive();
    // A result of 0 does not by itself mean failure: it is also returned when there was nothing to
    // load. HasError tells the two apart.
    EXPECT_EQ(world->LoadCampaignProgression(&empty), 0);
    EXPECT_FALSE(empty.HasError());
}
