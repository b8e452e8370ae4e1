/*
 * Takes improvements through completion, new owners, new types and destruction, and checks what
 * each step leaves on the two players of the fixture's world: ability bonuses, limited counts,
 * outposts and queued requests. Tests that complete an improvement set its owner first, because
 * its modifiers land on the current owner. Expected failures are checked by counting warnings in a
 * CTestLog. Tests about requests create the event center in local mode, and a request takes effect
 * only once the queue is processed.
 */
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ImprovementTestWorld.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/TileFootprint.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Fails for the modifier "Mod_First" only.
COrvaneGameModifierInstance* FailFirstModifier(const COrvaneGameModifier* modifier)
{
    // Other modifiers, null included, go on to the real factory, so a test can tell a loop that
    // passes over one failure from a loop that stops at it.
    if (modifier != nullptr && std::strcmp(modifier->GetInternalName(), "Mod_First") == 0) {
        return nullptr;
    }
    return CreateGameModifierInstance(modifier);
}

// Reads the current total, so a bonus taken back reads 0 again and one applied twice shows up as
// double: 3 for "A_Second", but 6 if it were added again.
float ImprovementAbilityOf(CWorld* world, int32_t player, const char* ability)
{
    return world->GetPlayer(player)->GetAbilityValue(ability);
}
} // namespace

TEST_F(ImprovementWorldTest, PlayerModifiersFollowTheOwnerAndAFailedInstanceIsLoggedAndPassedOver)
{
    CScopedAbilityTypes abilityTypes{"A_First", "A_Second"};
    CTestLog log;
    // The maker is set on the class, not on one improvement, and stays in force until the
    // fixture's TearDown sets it back to null.
    CImprovement::SetModifierInstanceMaker(&FailFirstModifier);
    SmartPtr<CImprovement> hall = MakeImprovement("Hall");
    hall->SetOwner(0);
    ASSERT_EQ(hall->OnConstructionComplete(1, 0), 1);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_First"), 0.0f);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_Second"), 3.0f);
    EXPECT_EQ(log.Count("WARNING: CImprovement::ApplyCompletionModifiers failed to create a modifier instance for "
                        "modifier Mod_First"),
              1u);

    // The second modifier moves although the first cannot.
    hall->SetOwner(1);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_Second"), 0.0f);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 1, "A_Second"), 3.0f);
    // The move takes the bonus from player 0 and gives it to player 1; the count of 2 fits one
    // failed instance for each half.
    EXPECT_EQ(log.Count("WARNING: CImprovement::SetOwner failed to create a modifier instance for modifier "
                        "Mod_First"),
              2u);
    // The current owner again changes nothing.
    hall->SetOwner(1);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 1, "A_Second"), 3.0f);

    // Destruction takes the rest back and still completes.
    hall->SetDestroyed(true, true);
    EXPECT_TRUE(hall->IsDestroyed());
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 1, "A_Second"), 0.0f);
    // Taking the bonuses back at destruction warns under another method name, so this count starts
    // at 1 and does not mix with the two above.
    EXPECT_EQ(log.Count("WARNING: CImprovement::ApplyOneTimeModifier failed to create a modifier instance for "
                        "modifier Mod_First"),
              1u);
}

TEST_F(ImprovementWorldTest, TypeChangesMoveTheModifiersAndTheSameTypeChangesNothing)
{
    CScopedAbilityTypes abilityTypes{"A_First", "A_Second"};
    SmartPtr<CImprovement> hall = MakeImprovement("Hall");
    hall->SetOwner(0);
    ASSERT_EQ(hall->OnConstructionComplete(1, 0), 1);
    SmartPtr<CImprovementType> hallType;
    hallType.Attach(FindImprovementTypeByName("Hall"));
    // Both refusals return 0. The 5 still standing on "A_First" shows that neither call took the
    // modifiers off on its way out.
    EXPECT_EQ(hall->SetImprovementType(hallType.Get()), 0);
    EXPECT_EQ(hall->SetImprovementType(nullptr), 0);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_First"), 5.0f);

    SmartPtr<CImprovementType> tower;
    tower.Attach(FindImprovementTypeByName("Tower"));
    // "Tower" has no modifiers, so after the change both abilities must be back at 0. Its labour
    // of 7 replaces the 10 of "Hall", which is where the full bar of 7 below comes from.
    EXPECT_EQ(hall->SetImprovementType(tower.Get()), 1);
    EXPECT_STREQ(hall->GetTypeInternalName(), "Tower");
    EXPECT_EQ(hall->GetImprovementType(false), tower.Get());
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_First"), 0.0f);
    EXPECT_FLOAT_EQ(ImprovementAbilityOf(m_World, 0, "A_Second"), 0.0f);
    // Finished: the bar stays full at the new type's cost.
    EXPECT_FLOAT_EQ(hall->GetConstructionProgress(), 7.0f);
}

TEST(Improvement, TouchesTilesAtEdgesAndCornersButNotOnTheSameCell)
{
    struct SCase
    {
        const char* name;
        int32_t x, y;
        uint32_t mask;
        uint16_t otherX, otherY;
        uint32_t otherMask;
        bool touches;
    };
    // The cases agree with a grid of two by two cells a tile, where 1 is low x and high y, 2 high
    // x and high y, 4 high x and low y, 8 low x and low y. Tile (5,5) with mask 1 is then cell
    // (10,11) and tile (4,6) with mask 4 is cell (9,12): they meet at a corner. Mask 8 on tiles 5
    // and 6 gives cells 10 and 12 in x, with one cell between them, so they do not touch.
    const SCase cases[] = {
        {"corner across tiles", 5, 5, 1, 4, 6, 4, true},
        {"same cell", 5, 5, 1, 5, 5, 1, false},
        {"edge within the tile", 5, 5, 1, 5, 5, 2, true},
        {"edge across tiles", 5, 5, 4, 6, 5, 8, true},
        {"one cell apart", 5, 5, 8, 6, 5, 8, false},
        {"no quadrants", 5, 5, 0, 5, 5, 15, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new improvement for each case, so that no tile placed by an earlier case is left to
        // touch the footprint.
        CImprovement* improvement = new CImprovement(nullptr);
        improvement->SetKeepAlive(0);
        SmartPtr<CImprovement> held(improvement);
        improvement->AddPlacedTile(c.x, c.y, c.mask);
        CTileFootprint footprint;
        footprint.AddTile(c.otherX, c.otherY, SubTileData(c.otherMask));
        EXPECT_EQ(improvement->TouchesTiles(footprint), c.touches);
    }
    // Index 4 comes round to an angle of 0 instead of counting on.
    EXPECT_FLOAT_EQ(CImprovement::RotationIndexToAngle(4), 0.0f);
}

TEST_F(ImprovementWorldTest, LimitedCountsFollowTheOwnerAndAFinishedWonderKeepsItsGameCount)
{
    // Both rounds share one world. The unfinished one runs first, because the finished one leaves
    // the game count at 1.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "unfinished");
        m_World->RegisterLimitedImprovement("Spire");
        SmartPtr<CImprovement> spire = MakeImprovement("Spire");
        spire->SetOwner(0);
        EXPECT_EQ(m_World->GetPlayer(0)->GetLimitedImprovementCount("Spire"), 1);
        // The faction count moves with the owner while the spire is still unfinished: it counts
        // from the moment it is owned, not from completion.
        spire->SetOwner(1);
        EXPECT_EQ(m_World->GetPlayer(0)->GetLimitedImprovementCount("Spire"), 0);
        EXPECT_EQ(m_World->GetPlayer(1)->GetLimitedImprovementCount("Spire"), 1);
        if (finished) {
            ASSERT_EQ(spire->OnConstructionComplete(1, 1), 1);
        }
        spire->SetDestroyed(true, true);
        EXPECT_EQ(m_World->GetPlayer(1)->GetLimitedImprovementCount("Spire"), 0);
        // Built once, a wonder stays built for the game.
        EXPECT_EQ(m_World->GetLimitedImprovementCount("Spire"), finished ? 1 : 0);
    }
}

TEST_F(ImprovementWorldTest, OutpostsHoldTheirUpgradesThroughSavesAndTakeThemAlongWhenDestroyed)
{
    SmartPtr<CImprovementType> hallType;
    hallType.Attach(FindImprovementTypeByName("Hall"));
    SmartPtr<CImprovement> outpost = MakeImprovement("Tower");
    outpost->SetObjectID(40);
    SmartPtr<CImprovement> upgrade = MakeImprovement("Hall");
    upgrade->SetObjectID(41);
    outpost->AttachUpgrade(upgrade.Get());
    EXPECT_EQ(upgrade->GetAttachedToOutpostID(), 40);
    // The attached hall has not been completed, and the second argument decides whether that
    // matters: with 0 it is found, with 1 it is not.
    EXPECT_TRUE(outpost->HasAttachedUpgradeOfType(hallType.Get(), 0));
    EXPECT_FALSE(outpost->HasAttachedUpgradeOfType(hallType.Get(), 1));

    // Saved as ids, resolved through the world once every improvement exists.
    SmartPtr<CImprovement> loaded = MakeImprovement("Tower");
    ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*outpost, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded->GetPendingAttachedIDs(), std::vector<int32_t>{41});
    // The upgrade has to be in the world before the resolve, which looks up id 41 there.
    // Afterwards the pending list is empty and the upgrade itself is held instead.
    m_World->AddImprovement(upgrade.Get());
    loaded->ResolveAttachedUpgrades();
    EXPECT_EQ(loaded->GetNumAttachedUpgrades(), 1u);
    EXPECT_TRUE(loaded->GetPendingAttachedIDs().empty());

    // The test's own reference keeps the upgrade readable after the outpost has let go of it.
    outpost->SetDestroyed(true, true);
    EXPECT_TRUE(upgrade->IsDestroyed());
    EXPECT_EQ(outpost->GetNumAttachedUpgrades(), 0u);
}

TEST_F(ImprovementWorldTest, AFinishedUpgradeReplacesTheImprovementItWasBuiltFrom)
{
    SmartPtr<CImprovement> old = MakeImprovement("Tower");
    old->SetObjectID(50);
    // The replaced improvement is found through the world by its id, so it must be listed there
    // before the upgrade is completed.
    m_World->AddImprovement(old.Get());
    SmartPtr<CImprovement> upgrade = MakeImprovement("Hall");
    upgrade->SetOwner(0);
    upgrade->SetUpgradeFromID(50);
    ASSERT_EQ(upgrade->OnConstructionComplete(1, 1), 1);
    EXPECT_TRUE(old->IsDestroyed());

    CTestLog log;
    SmartPtr<CImprovement> orphan = MakeImprovement("Hall");
    orphan->SetOwner(0);
    // No improvement in this world has the id 77. Completion still returns 1: a missing
    // predecessor costs a warning, not the building.
    orphan->SetUpgradeFromID(77);
    EXPECT_EQ(orphan->OnConstructionComplete(1, 1), 1);
    EXPECT_EQ(log.Count("WARNING: CImprovement::OnConstructionComplete for improvement upgrade Hall failed to find "
                        "an improvement to replace"),
              1u);
}

// Beginning a site outside the cities asks the owner to refresh the fog
// around it; a rival's site on this machine outside a networked game does not.
TEST_F(ImprovementWorldTest, BeginningASiteAsksForItsFogToBeRefreshed)
{
    CreateGameEventCenter();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // Makes player 0 the one on this machine, so the site of player 1 below counts as a rival's
    // and queues nothing.
    m_World->LocalPlayerIndex = 0;
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_EQ(owner->CreateListener(), 1);
    SmartPtr<CImprovement> rival = MakeImprovement("Tower");
    rival->SetOwner(1);
    rival->BeginConstruction();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    SmartPtr<CImprovement> own = MakeImprovement("Tower");
    own->SetOwner(0);
    own->BeginConstruction();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 1u);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    // The listener is dropped while the event center still exists.
    owner->DropListener();
    DestroyGameEventCenter();
}

TEST_F(ImprovementWorldTest, OutpostActionsAreOfferedToWhoMayUseThem)
{
    SmartPtr<CImprovement> outpost = MakeImprovement("Tower");
    outpost->SetOwner(0);
    outpost->SetIsOutpost(1);
    // The world lists a standalone outpost once, however often it is marked.
    outpost->SetIsOutpost(1);
    EXPECT_EQ(m_World->GetNumOutposts(), 1);
    struct SCase
    {
        uint32_t action;
        int32_t player;
        bool available;
    };
    // Razing is for the owner only, while renaming is offered to player 1 as well. The plain
    // upgrade is not offered for an outpost, which has an upgrade action of its own.
    const SCase cases[] = {
        {CImprovement::ACTION_RAZE_OUTPOST, 0, true},   {CImprovement::ACTION_RAZE_OUTPOST, 1, false},
        {CImprovement::ACTION_UPGRADE_OUTPOST, 0, true}, {CImprovement::ACTION_RENAME, 1, true},
        {CImprovement::ACTION_UPGRADE, 0, false},       {7, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(outpost->IsActionAvailable(c.action, c.player), c.available);
    }
    // No served city: the upgrade is offered but cannot run.
    std::string reason;
    EXPECT_FALSE(outpost->CanPerformAction(CImprovement::ACTION_UPGRADE_OUTPOST, 0, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_STREQ(CImprovement::GetActionHotkey(CImprovement::ACTION_RAZE_OUTPOST), "RazeOutpost_Hotkey");
    EXPECT_EQ(CImprovement::GetActionHotkey(CImprovement::ACTION_UPGRADE), nullptr);

    // The raze goes through the owner's request: razed as it is delivered.
    CreateGameEventCenter();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_EQ(owner->CreateListener(), 1);
    outpost->SetObjectID(90);
    m_World->AddImprovement(outpost.Get());
    // A player who may not raze is turned away at once: the result is 0 and no request is queued.
    EXPECT_EQ(outpost->PerformAction(CImprovement::ACTION_RAZE_OUTPOST, 1), 0);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    EXPECT_EQ(outpost->PerformAction(CImprovement::ACTION_RAZE_OUTPOST, 0), 1);
    // Still standing here, because the accepted raze is only a queued request until ProcessQueue
    // delivers it.
    EXPECT_FALSE(outpost->IsDestroyed());
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(outpost->IsDestroyed());
    owner->DropListener();
    DestroyGameEventCenter();
}

TEST_F(ImprovementWorldTest, AMinorFactionsOutpostProjectsItsZoneWhateverItsTypeSays)
{
    m_World->GetPlayer(1)->SetControllerKind(CPlayer::CONTROLLER_MINOR_FACTION);
    // "Tower" keeps the default zone of control: a major player's outpost
    // of it projects none.
    SmartPtr<CImprovement> outpost = MakeImprovement("Tower");
    outpost->SetIsOutpost(1);
    outpost->SetOwner(0);
    // The same outpost is asked twice and only its owner changes in between, so the zone depends
    // on the owner's kind. The outpost is never completed here, so the minor faction's zone does
    // not wait for that.
    EXPECT_FALSE(outpost->ProjectsZoneOfControl());
    EXPECT_FALSE(outpost->IsZoneOfControlActive());
    outpost->SetOwner(1);
    EXPECT_TRUE(outpost->ProjectsZoneOfControl());
    EXPECT_TRUE(outpost->IsZoneOfControlActive());
    // The radius is inclusive: along the row, the tile at x plus radius is inside and the next one
    // is outside.
    EXPECT_TRUE(outpost->IsTileInZoneOfControl(outpost->GetTileX() + outpost->GetZOCRadius(), outpost->GetTileY()));
    EXPECT_FALSE(
        outpost->IsTileInZoneOfControl(outpost->GetTileX() + outpost->GetZOCRadius() + 1, outpost->GetTileY()));
}
