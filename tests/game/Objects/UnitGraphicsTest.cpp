// The unit's world-map graphics as logic: which character nodes it asks of
// the scene sink, its animation status, placement, colours, sounds and
// effects, seen through the recording sink and presentation.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A horde of twelve, a knight type with two further models, one without
// an animation pack and one shown as a single figure.
const char* const GRAPHICS_DEFINITIONS =
    "<Defs>"
    "<UnitGroupingType InternalName='GfxTest_Horde'><TroopCount>12</TroopCount></UnitGroupingType>"
    "<UnitType InternalName='GfxTest_Knight'><GroupingType>GfxTest_Horde</GroupingType>"
    "<ModelPath>Knight.x</ModelPath><EyeTexture>Eye.png</EyeTexture><AnimationPack>Anim_Knight</AnimationPack>"
    "<ModelScale>0.3</ModelScale>"
    "<GfxAttachment InternalName='GfxTest_Banner'><ModelPath>Banner.x</ModelPath>"
    "<AnimationPack>Anim_Banner</AnimationPack><OffsetX>5</OffsetX></GfxAttachment>"
    "<GfxAttachment InternalName='GfxTest_Crow'><ModelPath>Crow.x</ModelPath>"
    "<AnimationPack>Anim_Crow</AnimationPack></GfxAttachment>"
    "</UnitType>"
    "<UnitType InternalName='GfxTest_Plain'><GroupingType>GfxTest_Horde</GroupingType>"
    "<ModelPath>Plain.x</ModelPath><EyeTexture>Eye.png</EyeTexture><AnimationPack>Anim_Plain</AnimationPack>"
    "<OnHitParticleName>GfxTest_Splinters</OnHitParticleName></UnitType>"
    "<UnitType InternalName='GfxTest_NoPack'><GroupingType>GfxTest_Horde</GroupingType>"
    "<ModelPath>Ghost.x</ModelPath><EyeTexture>Eye.png</EyeTexture></UnitType>"
    "<UnitType InternalName='GfxTest_Giant'><GroupingType>GfxTest_Horde</GroupingType>"
    "<ModelPath>Giant.x</ModelPath><EyeTexture>Eye.png</EyeTexture><AnimationPack>Anim_Giant</AnimationPack>"
    "<ShowAsSingleUnit>1</ShowAsSingleUnit></UnitType>"
    "<GameItemTypeArtDef InternalName='GfxTest_BladeArt'><GameItemTypeModelPack InternalName='Default'>"
    "<AttackSFX>GfxTest_PackA</AttackSFX><AttackSFX>GfxTest_PackB</AttackSFX>"
    "<GameItemTypeModel InternalName='Blade'><ModelFile>Blade.x</ModelFile><Attachment>RightHand</Attachment>"
    "</GameItemTypeModel></GameItemTypeModelPack></GameItemTypeArtDef>"
    "<GameItemType InternalName='GfxTest_Blade'><Type>Weapon</Type><WeaponType>Spear</WeaponType>"
    "<ArtDef>GfxTest_BladeArt</ArtDef></GameItemType>"
    "<AnimationPack InternalName='Anim_Knight'><AnimationSubPack>GfxTest_KnightStrike</AnimationSubPack>"
    "<AnimationSubPack>GfxTest_NoSuchSubPack</AnimationSubPack></AnimationPack>"
    "<AnimationSubPack InternalName='GfxTest_KnightStrike'><Type>Attack</Type>"
    "<AnimationInSubPack><Animation>GfxTest_Lunge</Animation><Likelihood>1</Likelihood></AnimationInSubPack>"
    "<AnimationInSubPack><Animation>GfxTest_Missing</Animation><Likelihood>1</Likelihood></AnimationInSubPack>"
    "</AnimationSubPack>"
    "<Animation InternalName='GfxTest_Lunge'><FileName>Lunge.hkb</FileName></Animation>"
    "</Defs>";

// Loads the definitions above for each test and gives it an empty world. TearDown removes the
// world but unloads no definitions, and a type found by name is a shared object, so a test that
// adds effects to a type changes it for every unit of that type.
class UnitGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GenericLoadXMLBuffer(GRAPHICS_DEFINITIONS, std::strlen(GRAPHICS_DEFINITIONS), "gfx.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        m_World = GetWorld();
    }

    void TearDown() override { DestroyWorldObject(); }

    // Makes an ownerless unit and names it after its type, so that its node names can be foretold:
    // Make("GfxTest_Knight", 41) is drawn as UnitNode_GfxTest_Knight_41. A missing type is
    // reported with EXPECT, as a function returning a value cannot use ASSERT.
    template <class T = CUnit>
    UnitPtr<T> Make(const char* typeName, int32_t objectId)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        UnitPtr<T> unit;
        // The champion's constructor takes one more argument in front, so the choice has to be
        // made at compile time.
        if constexpr (std::is_same_v<T, CChampion>) {
            unit.reset(new CChampion(1, type.Get(), nullptr, nullptr));
        } else {
            unit.reset(new CUnit(type.Get(), nullptr, nullptr));
        }
        unit->SetObjectID(objectId);
        unit->SetName(typeName);
        return unit;
    }

    // A player of the world whose faction is of the kind.
    int32_t AddPlayer(int32_t factionKind)
    {
        auto* player = new CPlayer();
        const int32_t index = m_World->AddPlayer(player);
        SmartPtr<CFactionConfig> faction(new CFactionConfig());
        faction->SetKeepAlive(0);
        faction->SetFactionKind(factionKind);
        player->SetFaction(faction.Get(), 0);
        return index;
    }

    // The sink records each call as text, with fields parted by '|'. A prefix that ends in '|'
    // pins the whole node name; without it, id 41 would match 410 as well.
    static size_t CountCalls(const CRecordingSceneSink& sink, const std::string& prefix)
    {
        return sink.CallsStartingWith(prefix).size();
    }

    // A member and not part of SetUp, so the stat types exist before the definitions load and
    // outlast TearDown.
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves"};
    CWorld* m_World = nullptr;
};
} // namespace

TEST_F(UnitGraphicsTest, TwelveTroopsShowNineCharactersAloneAndThreeInAnArmy)
{
    // Declared ahead of the units, so it is destroyed after them and still there when they let go
    // of their nodes.
    CScopedRecordingSceneSink scene;
    UnitPtr<CUnit> leader = Make("GfxTest_Plain", 40);
    UnitPtr<CUnit> member = Make("GfxTest_Knight", 41);
    // The number comes from the horde grouping. A lone unit draws one figure per troop up to nine,
    // so twelve troops give nine and the five of a later test give five.
    ASSERT_EQ(member->GetTroopCount(), 12);

    // Alone: nine characters on the world map and in a screen's node.
    ASSERT_EQ(member->CreateMainMapSceneNode(), 1);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER UnitNode_GfxTest_Knight_41|Knight.x|"), 9u);
    EXPECT_EQ(member->GetCharacterCount(), 9u);
    SmartPtr<CSceneNode> alone;
    alone.Attach(member->CreateTemporarySceneNode(0, 0, 0, 0));
    ASSERT_TRUE(alone);
    // These names start with TempUnitNode_, so they do not add to the count of UnitNode_ calls
    // above, which is matched from the start of the name.
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER TempUnitNode_GfxTest_Knight_41"), 9u);
    alone.Attach(nullptr);
    member->RemoveGraphic();
    EXPECT_EQ(member->GetCharacterCount(), 0u);

    // In an army: no node of its own; the leader shows it with three.
    ASSERT_EQ(leader->AddArmyMember(member.get(), 1), 1);
    // Drops the record of the lone unit's figures, so the counts below belong to the army.
    scene.m_Sink.m_Calls.clear();
    EXPECT_EQ(member->CreateMainMapSceneNode(), 0);
    EXPECT_EQ(member->GetShownCharacterCount(0, 0), 3);
    // One call draws the whole army: nine figures for the leader under its own name and three for
    // the member as temporary nodes, twelve in all.
    ASSERT_EQ(leader->CreateMainMapSceneNode(), 1);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER UnitNode_GfxTest_Plain_40"), 9u);
    const std::vector<std::string> members = scene.m_Sink.CallsStartingWith("Create CHARACTER TempUnitNode_");
    EXPECT_EQ(members.size(), 3u);
    // An army's figures are drawn at no less than 0.45, though the knight's
    // type draws them at 0.3.
    for (const std::string& call : members) {
        // The scale is the last field of the call, so the text after the final '|' is compared.
        EXPECT_EQ(call.substr(call.rfind('|') + 1), "0.45") << call;
    }
    leader->RemoveGraphic();
    // Removing the leader's graphic has to take the member's three figures along, since the member
    // has no node of its own to remove.
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0);
    // Done while both units are alive, so neither is left in an army with a unit that is gone.
    EXPECT_EQ(member->LeaveArmy(), 1);
}

TEST_F(UnitGraphicsTest, ChampionsAndSingleFiguresShowOneCharacter)
{
    UnitPtr<CUnit> leader = Make("GfxTest_Plain", 50);
    UnitPtr<CChampion> champion = Make<CChampion>("GfxTest_Plain", 51);
    // Twelve troops, so a result of one figure comes from the champion rule and not from a lack of
    // troops.
    champion->SetTroopCount(12);
    ASSERT_EQ(leader->AddArmyMember(champion.get(), 1), 1);
    EXPECT_EQ(champion->GetShownCharacterCount(0, 0), 1);
    // A screen shows the champion's troops even in an army.
    EXPECT_EQ(champion->GetShownCharacterCount(1, 0), 9);
    // The first argument asks for the count on a screen. With the second one set too, the champion
    // is back to a single figure, where 1, 0 gave nine.
    EXPECT_EQ(champion->GetShownCharacterCount(1, 1), 1);
    // Its grouping also has twelve troops. ShowAsSingleUnit wins over that number on the map and
    // on a screen alike.
    UnitPtr<CUnit> giant = Make("GfxTest_Giant", 52);
    EXPECT_EQ(giant->GetShownCharacterCount(0, 0), 1);
    EXPECT_EQ(giant->GetShownCharacterCount(1, 0), 1);
    champion->LeaveArmy();
}

TEST_F(UnitGraphicsTest, MissingNamesGiveNoNodeAndOneWarning)
{
    CScopedRecordingSceneSink scene;
    CTestLog log;
    // This type has a model and an eye texture, so the animation pack is the one name it lacks.
    UnitPtr<CUnit> ghost = Make("GfxTest_NoPack", 60);
    EXPECT_EQ(ghost->CreateMainMapSceneNode(), 0);
    EXPECT_EQ(ghost->CreateTemporarySceneNode(0, 0, 0, 0), nullptr);
    // The refusal comes before anything is asked of the scene, so no half-built node is left
    // behind.
    EXPECT_TRUE(scene.m_Sink.m_Calls.empty());
    const std::string text = log.Read();
    EXPECT_NE(text.find("CUnit::CreateMainMapSceneNode: WARNING: Unit GfxTest_NoPack does not have an animation "
                        "pack name."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("CUnit::CreateTemporarySceneNode: WARNING: Unit GfxTest_NoPack does not have an animation "
                        "pack name"),
              std::string::npos);
}

TEST_F(UnitGraphicsTest, EachCharacterCarriesTheSubUnitModels)
{
    CScopedRecordingSceneSink scene;
    UnitPtr<CUnit> knight = Make("GfxTest_Knight", 70);
    // Five is below the cap of nine, so each figure stands for one troop and the counts below are
    // plain multiples of five.
    knight->SetTroopCount(5);
    ASSERT_EQ(knight->CreateMainMapSceneNode(), 1);
    // The name holds the unit's id and the entry's place in the type: Banner is 0 and Crow is 1,
    // in the order of the definitions.
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER UnitSubNode70_0|Banner.x"), 5u);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER UnitSubNode70_1|Crow.x"), 5u);
    // Two models on each of five characters make ten.
    EXPECT_EQ(CountCalls(scene.m_Sink, "Attach UnitNode_GfxTest_Knight_70|UnitSubNode70_"), 10u);
    // The entry's offset places it on its character.
    EXPECT_EQ(CountCalls(scene.m_Sink, "Place UnitSubNode70_0|5,0,0"), 5u);

    // A type without further models adds none.
    scene.m_Sink.m_Calls.clear();
    UnitPtr<CUnit> plain = Make("GfxTest_Plain", 71);
    ASSERT_EQ(plain->CreateMainMapSceneNode(), 1);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER UnitSubNode"), 0u);
    knight->RemoveGraphic();
    plain->RemoveGraphic();
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0);
}

TEST_F(UnitGraphicsTest, ScatteredCharactersStayWithinFiftyAndLookTheSameRebuilt)
{
    CScopedRecordingSceneSink scene;
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 80);
    // Two figures are the fewest that can show whether they stand apart.
    unit->SetTroopCount(2);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    std::vector<float> first;
    for (uint32_t i = 0; i < unit->GetCharacterCount(); ++i) {
        const CUnit::SCharacterRecord* record = unit->PeekCharacterRecord(i);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LE(std::abs(record->offset[axis]), 50.0f);
            first.push_back(record->offset[axis]);
        }
    }
    // Two characters with two axes each: entries 0 and 1 belong to the first, 2 and 3 to the
    // second. So first[0] against first[2] compares the two x offsets.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first[0], first[2]);
    // The scatter comes from the unit's id: a rebuilt node looks the same.
    unit->RemoveGraphic();
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    std::vector<float> again;
    for (uint32_t i = 0; i < unit->GetCharacterCount(); ++i) {
        again.push_back(unit->PeekCharacterRecord(i)->offset[0]);
        again.push_back(unit->PeekCharacterRecord(i)->offset[1]);
    }
    // The floats are compared exactly, which holds because the same id leads through the same
    // calculation.
    EXPECT_EQ(first, again);

    // Held offsets survive a placement; free ones follow the (missing)
    // formation back to the centre.
    unit->SetHoldCharacterOffsets(1);
    unit->PlaceCharacters();
    // Index 2 of the saved list is the x offset of character 1, the one read here.
    EXPECT_EQ(unit->PeekCharacterRecord(1)->offset[0], first[2]);
    unit->SetHoldCharacterOffsets(0);
    unit->PlaceCharacters();
    EXPECT_EQ(unit->PeekCharacterRecord(1)->offset[0], 0.0f);
    unit->RemoveGraphic();
}

TEST_F(UnitGraphicsTest, StatusChangesRefreshShownUnitsAndDyingOnes)
{
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 90);
    // An unregistered unit leaves an ordinary status change unmarked: working does not make it
    // dirty, dying does. That way a unit already taken out can still show its death.
    unit->WriteFlag(CBasicGameObject::FLAG_REGISTERED, false);
    // Clears the dirty mark, so that the checks below see the effect of the next change alone.
    unit->ResetAnimationStatusAfterUpdate();
    ASSERT_FALSE(unit->IsGraphicsDirty());
    unit->SetAnimationStatus(CUnit::ANIMATION_WORKING, 1);
    EXPECT_EQ(unit->GetAnimationStatus(), CUnit::ANIMATION_WORKING);
    EXPECT_FALSE(unit->IsGraphicsDirty());
    unit->SetAnimationStatus(CUnit::ANIMATION_DYING, 1);
    EXPECT_TRUE(unit->IsGraphicsDirty());

    unit->WriteFlag(CBasicGameObject::FLAG_REGISTERED, true);
    unit->ResetAnimationStatusAfterUpdate();
    // The second argument chooses between two statuses: 1 gives the one with the flag, 0 the one
    // without. The 7 is kept beside the status and read back with GetAnimationArgument.
    unit->SetAnimationStatusWithArgument(7, 1);
    EXPECT_EQ(unit->GetAnimationStatus(), CUnit::ANIMATION_WITH_ARGUMENT_FLAG);
    EXPECT_EQ(unit->GetAnimationArgument(), 7);
    EXPECT_TRUE(unit->IsGraphicsDirty());
    unit->SetAnimationStatusWithArgument(8, 0);
    EXPECT_EQ(unit->GetAnimationStatus(), CUnit::ANIMATION_WITH_ARGUMENT);

    // A hit plays once.
    unit->SetAnimationStatus(CUnit::ANIMATION_HIT);
    // Called after an update has shown the status; for a hit it falls back to idle.
    unit->ResetAnimationStatusAfterUpdate();
    EXPECT_EQ(unit->GetAnimationStatus(), CUnit::ANIMATION_IDLE);
}

TEST_F(UnitGraphicsTest, StoppingEndsOnlyTheMovingStatuses)
{
    struct SCase
    {
        int32_t before;
        int32_t after;
    };
    // Fortified and working are not movements and have to survive a stop. One unit serves all
    // rows, since each row sets its own starting status.
    const SCase cases[] = {{CUnit::ANIMATION_FORTIFIED, CUnit::ANIMATION_FORTIFIED},
                           {CUnit::ANIMATION_MOVING_OTHER, CUnit::ANIMATION_IDLE},
                           {CUnit::ANIMATION_STEPPING, CUnit::ANIMATION_IDLE},
                           {CUnit::ANIMATION_WORKING, CUnit::ANIMATION_WORKING}};
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 100);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.before);
        unit->SetAnimationStatus(c.before);
        unit->RefreshMovementAnimationStatus();
        EXPECT_EQ(unit->GetAnimationStatus(), c.after);
    }
}

TEST_F(UnitGraphicsTest, AReceivedMovingStatusOfAStillUnitIsIdle)
{
    struct SCase
    {
        int32_t received;
        int32_t stored;
    };
    // The order of the rows counts. The last one receives -1, which carries no status, and so
    // keeps the hit stored by the row before it.
    const SCase cases[] = {{CUnit::ANIMATION_MOVING, CUnit::ANIMATION_IDLE},
                           {CUnit::ANIMATION_STEPPING, CUnit::ANIMATION_IDLE},
                           {CUnit::ANIMATION_HIT, CUnit::ANIMATION_HIT},
                           {-1, CUnit::ANIMATION_HIT}};
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 110);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.received);
        CObjectMoveStatus status;
        status.SetUnitField(c.received);
        unit->ApplyMoveStatus(status);
        EXPECT_EQ(unit->GetAnimationStatus(), c.stored);
    }
    // What the unit sends carries its status.
    EXPECT_EQ(unit->GetMoveStatusUnitField(), CUnit::ANIMATION_HIT);
    // A unit set to explore shows the automatic exploring order.
    CObjectMoveStatus exploring;
    exploring.SetMoveMode(CMobileGameObject::MOVE_MODE_EXPLORE);
    // Checked beforehand, so the 1 below is known to come from the explore mode.
    ASSERT_EQ(unit->GetOrderFlag(6), 0);
    unit->ApplyMoveStatus(exploring);
    EXPECT_EQ(unit->GetOrderFlag(6), 1);
}

TEST_F(UnitGraphicsTest, WaterAndAirUnitsFloatAtThirty)
{
    struct SCase
    {
        int32_t movement;
        const char* placed;
    };
    // The position goes in with height last, as z = 12, and is recorded with height in the middle.
    // Land keeps the 12; water and air show 30 and not 42, so the float height is not added to it.
    const SCase cases[] = {{CUnitType::MOVEMENT_LAND, "|0,12,0"},
                           {CUnitType::MOVEMENT_WATER, "|0,30,0"},
                           {CUnitType::MOVEMENT_AIR, "|0,30,0"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.movement);
        CScopedRecordingSceneSink scene;
        // The single figure of this type keeps the count at exactly one placement.
        UnitPtr<CUnit> unit = Make("GfxTest_Giant", 120);
        unit->SetMovementType(c.movement);
        ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
        // Calls made while the node was built are dropped, so the one counted below comes from
        // SetGraphicPosition.
        scene.m_Sink.m_Calls.clear();
        unit->SetGraphicPosition(SVector3{0.0f, 0.0f, 12.0f}, SVector3{});
        EXPECT_EQ(CountCalls(scene.m_Sink, std::string("Place UnitNode_GfxTest_Giant_120") + c.placed), 1u);
        unit->RemoveGraphic();
    }
}

// Called off the game thread, each graphics operation of the unit says so
// once under the unit's own source and still does its work.
TEST_F(UnitGraphicsTest, OffTheGameThreadTheGraphicsWarnOnceAndAct)
{
    CScopedRecordingSceneSink scene;
    UnitPtr<CUnit> unit = Make("GfxTest_Giant", 125);
    // The short-lived thread records itself as the game thread, which turns the test's own thread
    // into the wrong one. The join makes sure that this has happened before the first call.
    std::thread other([] { RecordGameThread(); });
    other.join();
    // Makes this thread the game thread again however the test ends. Being declared last of the
    // three, it runs before the unit and the scene are destroyed, so their clean-up happens on the
    // game thread.
    struct SGameThreadBack
    {
        ~SGameThreadBack() { RecordGameThread(); }
    } back;
    struct SCase
    {
        const char* name;
        std::function<void()> call;
        std::function<bool()> acted;
    };
    const auto called = [&scene](const char* prefix) { return CountCalls(scene.m_Sink, prefix) >= 1; };
    // The rows build on each other: the first makes the node that the next two act on, and the
    // last removes it.
    const SCase cases[] = {
        {"main node", [&unit] { unit->CreateMainMapSceneNode(); },
         [&called] { return called("Create CHARACTER UnitNode_"); }},
        {"position", [&unit] { unit->SetGraphicPosition(SVector3{0.0f, 0.0f, 12.0f}, SVector3{}); },
         [&called] { return called("Place UnitNode_"); }},
        {"look", [&unit] { unit->UpdateGraphicLook(); }, [&called] { return called("Colours "); }},
        {"removal", [&unit] { unit->RemoveGraphic(); },
         [&scene] { return scene.m_Sink.GetLiveNodeCount() == 0; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.m_Sink.m_Calls.clear();
        // A new log for each row, so the single warning expected is that operation's own.
        CTestLog log;
        c.call();
        // The text stops before the number, so the check does not depend on where in the source
        // the warning is raised.
        EXPECT_EQ(log.Count("WARNING: Function marked as game thread only is being used in a different thread.  "
                            "File: Objects\\Unit, Line: "),
                  1u);
        EXPECT_TRUE(c.acted());
    }
}

TEST_F(UnitGraphicsTest, LookColoursOfAUnitWithoutOwner)
{
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 130);
    float colours[CUnit::CHARACTER_LOOK_COLOURS][4];
    unit->GetCharacterLookColours(colours);
    // Without an owner there are no player colours, so these rows are zero in all four channels.
    // The last row is left out, as it holds the fixed leather colour.
    for (int32_t i = 0; i < CUnit::CHARACTER_LOOK_COLOURS - 1; ++i) {
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(colours[i][channel], 0.0f) << i;
        }
    }
    const float* leather = colours[CUnit::CHARACTER_LOOK_COLOURS - 1];
    EXPECT_FLOAT_EQ(leather[0], 0.337f);
    EXPECT_FLOAT_EQ(leather[1], 0.2627f);
    EXPECT_FLOAT_EQ(leather[2], 0.1059f);
    EXPECT_FLOAT_EQ(leather[3], 1.0f);
}

TEST_F(UnitGraphicsTest, ClickSoundOfUnitsWithoutASoundPack)
{
    CScopedRecordingPresentation presentation;
    // Both units have the same type, so the different sounds come from the faction kind of their
    // owners.
    const int32_t standard = AddPlayer(CFactionConfig::KIND_STANDARD);
    const int32_t creatures = AddPlayer(CUnit::FACTION_KIND_CREATURE);
    UnitPtr<CUnit> soldier = Make("GfxTest_Plain", 140);
    soldier->SetOwner(standard);
    soldier->PlayClickSound();
    EXPECT_EQ(presentation.m_Presentation.m_Calls, std::vector<std::string>{"PlayPaperClickSound"});

    UnitPtr<CUnit> beast = Make("GfxTest_Plain", 141);
    beast->SetOwner(creatures);
    // The creature's sound is drawn from three. Repeating the click checks that each draw plays
    // exactly one sound and stays among them; it does not ask for all three to turn up.
    for (int32_t i = 0; i < 20; ++i) {
        presentation.m_Presentation.m_Calls.clear();
        beast->PlayClickSound();
        ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), 1u);
        const std::string& call = presentation.m_Presentation.m_Calls[0];
        EXPECT_TRUE(call == "PlaySound Click_GenericCreature_1|1|1" || call == "PlaySound Click_GenericCreature_2|1|1" ||
                    call == "PlaySound Click_GenericCreature_3|1|1")
            << call;
    }
}

TEST_F(UnitGraphicsTest, HitEffectsShowOnlyWhereTheUnitIsSeen)
{
    CScopedRecordingPresentation presentation;
    CScopedRecordingSceneSink scene;
    // With a height of 10, the effect 0.6 of the way up sits at 6. At map position (100, 200) that
    // reads 100,6,200 in scene order.
    scene.m_Sink.m_NodeHeight = 10.0f;
    UnitPtr<CUnit> unit = Make("GfxTest_Giant", 150);
    unit->SetPosition(SVector3{100.0f, 200.0f, 0.0f});
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    unit->PlayTypeHitEffect();
    unit->PlayHitEffect();
    // At the unit, 0.6 of its model's height up (scene order x, height, y).
    EXPECT_EQ(presentation.m_Presentation.Count("StartEffect"), 2u);
    ASSERT_FALSE(presentation.m_Presentation.m_Calls.empty());
    // rfind with a start of 0 can match at the beginning alone, so this is a starts-with test.
    EXPECT_EQ(presentation.m_Presentation.m_Calls[0].rfind("StartEffect Generic_OnHit|100,6,200", 0), 0u)
        << presentation.m_Presentation.m_Calls[0];
    EXPECT_EQ(presentation.m_Presentation.m_Calls[1].rfind("StartEffect BtlFX_SwordSlash_1|", 0), 0u);
    // A type that names its own hit effect plays that one.
    {
        UnitPtr<CUnit> plain = Make("GfxTest_Plain", 151);
        ASSERT_EQ(plain->CreateMainMapSceneNode(), 1);
        const size_t before = presentation.m_Presentation.m_Calls.size();
        plain->PlayTypeHitEffect();
        ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), before + 1);
        EXPECT_EQ(presentation.m_Presentation.m_Calls.back().rfind("StartEffect GfxTest_Splinters|", 0), 0u)
            << presentation.m_Presentation.m_Calls.back();
        plain->RemoveGraphic();
        // Cuts the record back to the two calls made before this block, so the count of three
        // further down still adds up.
        presentation.m_Presentation.m_Calls.resize(before);
    }
    // A character's effect stands at its character; none past the last.
    const float lift[3] = {0.0f, 0.0f, 5.0f};
    // The giant has one character, index 0. The call for index 1 finds none and adds nothing, so
    // the total goes from two to three and the last call is the first Sparkle.
    unit->PlayCharacterEffect(0, 0.5f, "Sparkle", lift);
    unit->PlayCharacterEffect(1, 0.5f, "Sparkle", lift);
    EXPECT_EQ(presentation.m_Presentation.m_Calls.back(), "StartEffect Sparkle|100,5,200");
    EXPECT_EQ(presentation.m_Presentation.Count("StartEffect"), 3u);

    // Hidden in the fog of another player's view: nothing.
    presentation.m_Presentation.m_Calls.clear();
    // The node still exists. The flag alone silences the type's hit, the blow's hit and a named
    // effect.
    unit->WriteFlag(CBasicGameObject::FLAG_HIDDEN, true);
    unit->PlayTypeHitEffect();
    unit->PlayHitEffect();
    unit->PlayEffectOnUnit("Sparkle", 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(presentation.m_Presentation.m_Calls.empty());
    unit->RemoveGraphic();
}

TEST_F(UnitGraphicsTest, StandFiles)
{
    const int32_t standard = AddPlayer(CFactionConfig::KIND_STANDARD);
    const int32_t creatures = AddPlayer(CUnit::FACTION_KIND_CREATURE);
    UnitPtr<CUnit> ownerless = Make("GfxTest_Plain", 160);
    // The file name is made of two choices: Army_ is added for the leader of an army, and the
    // owner's faction kind picks circle or claw.
    EXPECT_EQ(ownerless->GetStandFile(), "Gfx/HKB/Stands/Stand_Circle_01.hkb");

    UnitPtr<CUnit> leader = Make("GfxTest_Plain", 161);
    UnitPtr<CUnit> member = Make("GfxTest_Plain", 162);
    leader->SetOwner(standard);
    member->SetOwner(standard);
    ASSERT_EQ(leader->AddArmyMember(member.get(), 1), 1);
    EXPECT_EQ(leader->GetStandFile(), "Gfx/HKB/Stands/Stand_Army_Circle_01.hkb");
    // Only the leader changes hands while the member keeps its owner, so the stand follows the
    // leader's faction.
    leader->SetOwner(creatures);
    EXPECT_EQ(leader->GetStandFile(), "Gfx/HKB/Stands/Stand_Army_Claw_01.hkb");
    member->LeaveArmy();
    EXPECT_EQ(leader->GetStandFile(), "Gfx/HKB/Stands/Stand_Claw_01.hkb");
}

TEST_F(UnitGraphicsTest, AnAttackThatHitsPlaysTheHitAndTheDeathOnTheTarget)
{
    CScopedRecordingPresentation presentation;
    UnitPtr<CUnit> target = Make("GfxTest_Plain", 170);
    UnitPtr<CUnit> attacker = Make("GfxTest_Plain", 171);

    // The second argument says whether the attack kills: 0 here, 1 further down. Event 0 is the
    // blow and event 1 the end of the attack.
    attacker->SetCombatTarget(target.get(), 0);
    attacker->OnMainMapAnimationEvent(0, nullptr);
    EXPECT_EQ(target->GetAnimationStatus(), CUnit::ANIMATION_HIT);
    EXPECT_TRUE(target->IsGraphicsDirty());
    EXPECT_EQ(target->GetDeathAnimationCount(), 0);
    // The struck unit shows its type's hit, then the blow's.
    EXPECT_EQ(presentation.m_Presentation.Count("StartEffect"), 2u);
    // The hit played; the attack's end sets no second one.
    target->ResetAnimationStatusAfterUpdate();
    attacker->OnMainMapAnimationEvent(1, nullptr);
    EXPECT_EQ(target->GetAnimationStatus(), CUnit::ANIMATION_IDLE);
    // An attack whose clip marks no blow reacts at its end.
    attacker->OnMainMapAnimationEvent(1, nullptr);
    EXPECT_EQ(target->GetAnimationStatus(), CUnit::ANIMATION_HIT);

    // A killing blow from a unit no stronger: the death at the blow, one
    // counted, and no fly-back.
    attacker->SetCombatTarget(target.get(), 1);
    attacker->OnMainMapAnimationEvent(0, nullptr);
    EXPECT_EQ(target->GetAnimationStatus(), CUnit::ANIMATION_DYING);
    EXPECT_EQ(target->GetDeathAnimationCount(), 1);
    EXPECT_EQ(target->HasFlybackRequest(), 0);
    // The end of a killing attack must not count the death again or turn dying back into a hit.
    attacker->OnMainMapAnimationEvent(1, nullptr);
    EXPECT_EQ(target->GetAnimationStatus(), CUnit::ANIMATION_DYING);
    EXPECT_EQ(target->GetDeathAnimationCount(), 1);

    presentation.m_Presentation.m_Calls.clear();
    attacker->OnMainMapAnimationEvent(3, nullptr);
    EXPECT_EQ(presentation.m_Presentation.m_Calls, std::vector<std::string>{"ShakeCamera 0.5|0.25|0|1"});
    // The attacker keeps its target between events, so it is cleared while the target still
    // exists.
    attacker->SetCombatTarget(nullptr, 0);
    // No target: a hit does nothing.
    presentation.m_Presentation.m_Calls.clear();
    attacker->OnMainMapAnimationEvent(0, nullptr);
    EXPECT_TRUE(presentation.m_Presentation.m_Calls.empty());
}

TEST_F(UnitGraphicsTest, TheWeaponIsDrawnAndNamesItsSoundPack)
{
    CScopedRecordingSceneSink scene;
    SmartPtr<CGameItemType> blade;
    blade.Attach(FindGameItemType("GfxTest_Blade", 0));
    ASSERT_TRUE(blade);
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 180);
    // Nothing equipped gives an empty text, so the variants gathered below come from the blade.
    EXPECT_EQ(unit->GetAttackArtVariant(), "");
    unit->SetEquipment({blade.Get()});

    // Either of the art's texts, both in time.
    std::set<std::string> variants;
    // The text is drawn at random from two. If both are equally likely, 40 draws miss one of them
    // about once in 2 to the power of 39 runs.
    for (int32_t i = 0; i < 40; ++i) {
        variants.insert(unit->GetAttackArtVariant());
    }
    EXPECT_EQ(variants, (std::set<std::string>{"GfxTest_PackA", "GfxTest_PackB"}));

    unit->SetTroopCount(2);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER ItemNode_GfxTest_Plain_GfxTest_Blade|Blade.x"), 2u);
    // Both characters stand in the stance of the blade they hold, not the
    // empty-handed one.
    int32_t bladeIdle = 0;
    int32_t bareIdle = 0;
    int32_t walk = 0;
    CUnit::GetStanceAnimations(unit->GetWeaponStance(), bladeIdle, walk);
    CUnit::GetStanceAnimations(0, bareIdle, walk);
    // If the two stances shared an idle animation, the count below would prove nothing.
    ASSERT_NE(bladeIdle, bareIdle);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Animate UnitNode_GfxTest_Plain_180|" + std::to_string(bladeIdle) + "|"), 2u);
    // A window of its own shows the figure without its weapon.
    unit->SetScreenDisplayFlag(1);
    scene.m_Sink.m_Calls.clear();
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create CHARACTER ItemNode_"), 0u);
    unit->RemoveGraphic();
    unit->SetEquipment({});
}

// The hidden look and its way back: a unit taking the hidden look drops the
// shown-again mark and its stored value; the way back turns a pending
// low-detail mark into the plain redraw mark instead of the shown-again one.
TEST_F(UnitGraphicsTest, TheHiddenLookAndItsWayBack)
{
    // Local names for single bits of the state word. The checks compare the whole word, so they
    // also show which bits are gone.
    constexpr uint32_t REDRAW = 0x4;
    constexpr uint32_t LOW_DETAIL = 0x8;
    constexpr uint32_t HIDDEN = 0x10;
    constexpr uint32_t SHOWN_AGAIN = 0x20;
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 190);

    unit->SetGraphicStateFlagD(true);
    EXPECT_EQ(unit->GetGraphicStateWord(), SHOWN_AGAIN);
    // The word is now exactly 0x10: the shown-again bit 0x20 has been replaced, not joined. The 7
    // is stored beside the word.
    unit->SetGraphicStateWithValue(true, 7);
    EXPECT_EQ(unit->GetGraphicStateWord(), HIDDEN);
    EXPECT_EQ(unit->GetGraphicStateValue(), 7);
    unit->SetGraphicStateFlagC(true);
    EXPECT_EQ(unit->GetGraphicStateValue(), 0);

    // Sets the low-detail bit 0x8. The next call then finds it pending and leaves exactly 0x4,
    // without 0x20 and with the hidden bit cleared too.
    unit->SetGraphicStateFlagB(true);
    unit->SetGraphicStateFlagD(true);
    EXPECT_EQ(unit->GetGraphicStateWord(), REDRAW) << "the low-detail mark turns into a redraw";
    EXPECT_EQ(unit->GetGraphicStateWord() & LOW_DETAIL, 0u);
}

// The characters report their animation events: a world-map character to
// its unit while the unit stands in the world, a screen's character to its
// type, whose entry puts the effect on the character at the event it names
// (any letter case).
TEST_F(UnitGraphicsTest, CharactersReportTheirAnimationEvents)
{
    CScopedRecordingSceneSink scene;
    CScopedRecordingPresentation presentation;
    UnitPtr<CUnit> unit = Make("GfxTest_Knight", 190);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    CSceneNode* character = unit->PeekCharacterNode(0);
    ASSERT_NE(character, nullptr);
    // The sink did deliver the event, as the ASSERT shows. It is the unit that ignores it for as
    // long as it is not in the world.
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(character, 3, nullptr));
    EXPECT_EQ(presentation.m_Presentation.Count("ShakeCamera"), 0u) << "a unit in no world hears nothing";
    m_World->AddUnit(unit.get());
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(character, 3, nullptr));
    EXPECT_EQ(presentation.m_Presentation.Count("ShakeCamera"), 1u);
    unit->RemoveGraphic();

    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("GfxTest_Knight"));
    // Event 1 answers to "EffectAttach" and event 2 to "swing", here in lower case. The type is
    // the very one the unit uses, so the figures made below see both entries.
    type->AddAnimationParticleEffect(7, "Sparks", 2.0f, "EffectAttach", 0.0f, 0.0f, 0.0f);
    type->AddAnimationParticleEffect(8, "Dust", 1.0f, "swing", 0.0f, 0.0f, 0.0f);
    struct SCase
    {
        const char* name;
        int32_t animation;
        int32_t event;
        size_t effects;
    };
    const SCase cases[] = {
        {"an effect to attach", 7, 1, 1},
        {"another event", 7, 0, 0},
        {"an entry of another kind", 8, 1, 0},
        {"the swing entry at the swing", 8, 2, 1},
        {"no entry", 9, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSceneNode> group;
        // Each row gets a fresh figure playing its own animation, so effects from an earlier row
        // cannot be counted again.
        group.Attach(unit->CreateTemporarySceneNode(c.animation, 0, 1, 0));
        ASSERT_TRUE(group);
        ASSERT_GT(group->GetChildCount(), 0);
        CSceneNode* figure = group->GetChild(0);
        // The knight's figure may already carry its banner and crow, so the check takes the
        // difference and not the total.
        const int32_t before = figure->GetChildCount();
        scene.m_Sink.m_Calls.clear();
        ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(figure, c.event, nullptr));
        EXPECT_EQ(CountCalls(scene.m_Sink, "Create PARTICLES"), c.effects);
        // The line above shows that the effect was made, this one that it hangs on the figure that
        // reported the event.
        EXPECT_EQ(size_t(figure->GetChildCount() - before), c.effects);
    }
}

// The effect the driver leaves pending starts on each member's character
// once, when that character reaches the event the type's entry for the
// effect names; "EffectAttach" when no entry names it. A new pending effect
// starts afresh.
TEST_F(UnitGraphicsTest, APendingEffectStartsOnEachCharacterAtItsEvent)
{
    CScopedRecordingSceneSink scene;
    CScopedRecordingPresentation presentation;
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("GfxTest_Plain"));
    // The entry is filed under animation 17, but the pending effect is matched by its name:
    // "AttackHit" makes Embers wait for event 0.
    type->AddAnimationParticleEffect(17, "Embers", 1.5f, "AttackHit", 0.0f, 0.0f, 0.0f);
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 197);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    // As long as the unit is in no world, its characters' events are not heard.
    m_World->AddUnit(unit.get());
    ASSERT_GE(unit->GetCharacterCount(), 2u);
    CSceneNode* first = unit->PeekCharacterNode(0);
    CSceneNode* second = unit->PeekCharacterNode(1);
    const float offset[3] = {0.0f, 40.0f, 0.0f};

    struct SStep
    {
        const char* name;
        CSceneNode* node;
        int32_t event;
        size_t effects;   // "Embers" nodes made by the step
    };
    // Set once for all the steps. The unit keeps track for each character whether the effect has
    // started, so the second character still gets its own after the first has had one.
    unit->SetPendingAnimationEffect("Embers", 1.5f, 0, 0.0f, -1, -1, offset);
    // Run in this order: event 1 comes too early, event 0 starts the effect, a second event 0 adds
    // nothing, and the other character is still free to start.
    const SStep steps[] = {
        {"another event", first, 1, 0},
        {"the hit", first, 0, 1},
        {"the hit again", first, 0, 0},
        {"the other member's hit", second, 0, 1},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        scene.m_Sink.m_Calls.clear();
        ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(step.node, step.event, nullptr));
        EXPECT_EQ(CountCalls(scene.m_Sink, "Create PARTICLES Embers"), step.effects);
    }

    // Named by no entry: it waits for the effect event.
    unit->SetPendingAnimationEffect("Glow", 1.0f, 0, 0.0f, -1, -1, offset);
    scene.m_Sink.m_Calls.clear();
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(first, 0, nullptr));
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create PARTICLES Glow"), 0u);
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(first, 1, nullptr));
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create PARTICLES Glow"), 1u);
    unit->RemoveGraphic();
}

// The hit and the camera shake of a world-map character count only while
// its attack marks the event's window open; the character's marks answer
// the per-event queries, nothing past the last character.
TEST_F(UnitGraphicsTest, OnlyTheAttackUnderWayHitsAndShakes)
{
    CScopedRecordingSceneSink scene;
    CScopedRecordingPresentation presentation;
    UnitPtr<CUnit> unit = Make("GfxTest_Knight", 195);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    m_World->AddUnit(unit.get());
    CSceneNode* character = unit->PeekCharacterNode(0);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(unit->FindCharacterIndex(character), 0);
    EXPECT_EQ(unit->FindCharacterIndex(nullptr), -1);

    scene.m_Sink.m_EventFlags[character][3] = 0;
    // The false keeps the sink from opening the window itself, so the 0 set above stands. The next
    // call leaves it at the default and the same event shakes the camera.
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(character, 3, nullptr, false));
    EXPECT_EQ(presentation.m_Presentation.Count("ShakeCamera"), 0u) << "an attack already left";
    ASSERT_TRUE(scene.m_Sink.FireAnimationEvent(character, 3, nullptr));
    EXPECT_EQ(presentation.m_Presentation.Count("ShakeCamera"), 1u);
    EXPECT_EQ(unit->IsCurrentAttackEvent(0, 3), 1);

    scene.m_Sink.m_EventValues[character][1] = 12;
    EXPECT_EQ(unit->GetCharacterAnimationTime(0, 1), 12);
    // No value was set for event 2, and -1 tells that apart from a real time such as the 12 of
    // event 1.
    EXPECT_EQ(unit->GetCharacterAnimationTime(0, 2), -1);
    // The count is the first index with no character behind it. Both queries must answer it with
    // their empty values, 0 and -1.
    const uint32_t past = unit->GetCharacterCount();
    EXPECT_EQ(unit->IsCurrentAttackEvent(past, 3), 0);
    EXPECT_EQ(unit->GetCharacterAnimationTime(past, 1), -1);
    unit->RemoveGraphic();
}

// The pack log names the unit's pack, then the sub packs and animations the
// definitions hold, passing over the names that define nothing.
TEST_F(UnitGraphicsTest, TheAnimationPackLogListsWhatThePackHolds)
{
    UnitPtr<CUnit> unit = Make("GfxTest_Knight", 196);
    CTestLog log;
    unit->LogAnimationPack();
    const std::string text = log.Read();
    const size_t head = text.find("Unit GfxTest_Knight is using animation pack: Anim_Knight");
    const size_t sub = text.find(" + SubPack[GfxTest_KnightStrike]");
    const size_t animation = text.find("   + Animation[GfxTest_Lunge]");
    ASSERT_NE(head, std::string::npos) << text;
    ASSERT_NE(sub, std::string::npos) << text;
    ASSERT_NE(animation, std::string::npos) << text;
    // The positions in the text show the order: the pack's heading, then the sub pack, then the
    // animation inside it.
    EXPECT_LT(head, sub);
    EXPECT_LT(sub, animation);
    // Both names appear in the definitions as references without an entry of their own, so the log
    // has to look each name up instead of echoing it.
    EXPECT_EQ(text.find("GfxTest_NoSuchSubPack"), std::string::npos);
    EXPECT_EQ(text.find("GfxTest_Missing"), std::string::npos);
}

// A fortified unit shows its fortification on its tile and loses it when
// it leaves the fortification or its graphic goes; nothing of it goes
// into the world's props.
TEST_F(UnitGraphicsTest, AFortifiedUnitShowsItsFortificationOnlyWhileFortified)
{
    CScopedRecordingSceneSink scene;
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 200);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    // The unit's own figures make up this number, so the fortification can be checked as exactly
    // one node more.
    const int32_t shown = scene.m_Sink.GetLiveNodeCount();
    unit->SetFortified(1, 0);
    EXPECT_EQ(CountCalls(scene.m_Sink, "Create TILE_DESIGN FortifyEffect_GfxTest_Plain|P_Fortify_01|"), 1u);
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), shown + 1);
    // SetFortified has already shown it; a second request must not leave an additional node
    // behind.
    unit->ShowFortifyEffect();
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), shown + 1) << "shown again, not twice";
    unit->SetFortified(0, 0);
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), shown);
    // Fortified again so that removal is tested with the effect in place: the unit is still
    // fortified, yet zero nodes may remain.
    unit->SetFortified(1, 0);
    unit->RemoveGraphic();
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0);
}

// The records a unit's characters animate by: the weapon's variant of each
// action where the definitions have one, the plain type where they do not.
TEST_F(UnitGraphicsTest, EachStanceChoosesItsWeaponsAnimationTypes)
{
    struct SStanceCase
    {
        int32_t stance;
        const char* attack;
        const char* battleIdle;
        const char* onHit;   // null: the plain "OnHit" (-1)
        const char* castGlobal;
        const char* crushingBlow;
    };
    // Stances 1 and 2 have variants for every action listed; 3, 5, 7 and 8 fall back to the plain
    // crushing blow. Stance 40 has none and must come out like 0. Names are compared letter by
    // letter, CastGlobalwSpellBlunt included.
    const SStanceCase cases[] = {
        {0, "Attack", "BattleIdle", nullptr, "CastGlobalSpell", "CrushingBlow"},
        {1, "AttackTwo", "BattleIdleTwo", "OnHitTwo", "CastGlobalSpellTwo", "CrushingBlowTwo"},
        {2, "AttackSpear", "BattleIdleSpear", "OnHitSpear", "CastGlobalSpellSpear", "CrushingBlowSpear"},
        {3, "AttackBow", "BattleIdleBow", "OnHitBow", "CastGlobalSpellBow", "CrushingBlow"},
        {5, "AttackBlunt", "BattleIdleBlunt", "OnHitBlunt", "CastGlobalwSpellBlunt", "CrushingBlow"},
        {7, "AttackStaff", "BattleIdleStaff", "OnHitStaff", "CastGlobalSpellStaff", "CrushingBlow"},
        {8, "AttackSpearAndShield", "BattleIdleSpearAndShield", "OnHitSpearAndShield",
         "CastGlobalSpellSpearAndShield", "CrushingBlow"},
        {40, "Attack", "BattleIdle", nullptr, "CastGlobalSpell", "CrushingBlow"},
    };
    for (const SStanceCase& c : cases) {
        // A new record for each stance, so a type left over from the row before cannot hide a
        // missing assignment.
        CharacterGfxData record;
        CUnit::ApplyStanceAnimationTypes(c.stance, record);
        EXPECT_EQ(GetAnimationTypeName(record.attackType), c.attack) << "stance " << c.stance;
        EXPECT_EQ(GetAnimationTypeName(record.battleIdleType), c.battleIdle) << "stance " << c.stance;
        // The plain hit is stored as NO_TYPE and not as a type, so there is no name to look up for
        // it.
        if (c.onHit == nullptr) {
            EXPECT_EQ(record.onHitType, CharacterGfxData::NO_TYPE) << "stance " << c.stance;
        } else {
            EXPECT_EQ(GetAnimationTypeName(record.onHitType), c.onHit) << "stance " << c.stance;
        }
        EXPECT_EQ(GetAnimationTypeName(record.castGlobalType), c.castGlobal) << "stance " << c.stance;
        EXPECT_EQ(GetAnimationTypeName(record.crushingBlowType), c.crushingBlow) << "stance " << c.stance;
    }
}

// A unit's node gives one record per character, in character order, with
// the stance of the weapon it holds, its pace and its place; losses mark
// the front dead; the graphic's end takes the records with it.
TEST_F(UnitGraphicsTest, TheNodeBuildsOneRecordPerCharacter)
{
    CScopedRecordingSceneSink scene;
    SmartPtr<CGameItemType> blade;
    blade.Attach(FindGameItemType("GfxTest_Blade", 0));
    ASSERT_TRUE(blade);
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 190);
    // Equipped before the node is made, because the records take their stance from the weapon held
    // at that time.
    unit->SetEquipment({blade.Get()});
    unit->SetTroopCount(3);
    ASSERT_EQ(unit->CreateMainMapSceneNode(), 1);
    const CharacterGfxDataList& records = *unit->GetCharacterGfxDataList();
    ASSERT_EQ(records.size(), unit->GetCharacterCount());
    ASSERT_EQ(records.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const CUnit::SCharacterRecord* character = unit->PeekCharacterRecord(i);
        ASSERT_NE(records[i], nullptr);
        // The blade's WeaponType is Spear, which leads to the spear variants of the stance table.
        EXPECT_EQ(GetAnimationTypeName(records[i]->attackType), "AttackSpear");
        // Pace and place must equal those of the character with the same index, so a driver can
        // use either list by one index.
        EXPECT_EQ(records[i]->speedFactor, character->speedFactor);
        EXPECT_EQ(records[i]->position[0], character->offset[0]);
        EXPECT_EQ(records[i]->position[1], character->offset[1]);
        EXPECT_EQ(records[i]->hasAttachedNode, 0);
        EXPECT_EQ(records[i]->dead, 0);
    }
    // One of three is left living. As number 1 is dead and number 2 is not, number 0 must be dead
    // as well: the losses are taken from the front.
    unit->MarkDeadCharacterGfxData(1);
    EXPECT_EQ(CountLivingMembers(&records), 1);
    EXPECT_EQ(records[1]->dead, 1);
    EXPECT_EQ(records[2]->dead, 0);
    unit->RemoveGraphic();
    // The list is fetched again instead of using the reference taken above, so the check does not
    // depend on whether the unit kept the same list.
    EXPECT_TRUE(unit->GetCharacterGfxDataList()->empty());
}

// After a dispatch the one-shot statuses fall back to idle and the others
// stay; the death is marked shown; the status-changed flag always clears.
TEST_F(UnitGraphicsTest, DispatchingResetsTheOneShotStatuses)
{
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 200);
    // One unit runs through the statuses in rising order, so those below Death are checked before
    // any death has been shown on it.
    for (int32_t status = 0; status <= UnitAnimationStatus::Last; ++status) {
        // Status 12 returns to 0 after the dispatch, while 14 lies between the one-shot groups and
        // stays. A new one-shot status has to be added here too.
        const bool oneShot = (status >= 9 && status <= 13) || status == 15 || status == 16 || status == 24;
        unit->SetAnimationStatus(status);
        // Guards the check after the dispatch: a unit that was not dirty to begin with would pass
        // it without anything having been cleared.
        ASSERT_TRUE(unit->IsGraphicsDirty()) << status;
        unit->DispatchAnimationStatus();
        EXPECT_EQ(unit->GetAnimationStatus(), oneShot ? 0 : status) << "status " << status;
        EXPECT_FALSE(unit->IsGraphicsDirty()) << status;
        EXPECT_EQ(unit->IsDeathShown(), status >= UnitAnimationStatus::Death ? 1 : 0) << status;
    }
}

// The fly-back a death or knock-back asks for, as the driver reads it.
TEST_F(UnitGraphicsTest, TheFlybackParametersAreKeptUntilTaken)
{
    UnitPtr<CUnit> unit = Make("GfxTest_Plain", 210);
    // A new unit has no request, so the 1 below comes from setting the parameters.
    EXPECT_EQ(unit->HasFlybackRequest(), 0);
    unit->SetFlybackParameters(10.0f, 20.0f, 0.5f, 0.75f, 4, 7);
    EXPECT_EQ(unit->HasFlybackRequest(), 1);
    float values[4] = {};
    int32_t tileX = 0;
    int32_t tileY = 0;
    // The values come back through references in the order they were set: four floats, then the
    // tile's x and y.
    unit->GetFlybackParameters(values[0], values[1], values[2], values[3], tileX, tileY);
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{10.0f, 20.0f, 0.5f, 0.75f}));
    EXPECT_EQ(tileX, 4);
    EXPECT_EQ(tileY, 7);
    // Ends the request, so the same fly-back is not taken up a second time.
    unit->ClearFlybackRequest();
    EXPECT_EQ(unit->HasFlybackRequest(), 0);
}
