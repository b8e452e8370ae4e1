/*
 * Checks the path from animation packs in XML to the cloth pose a unit type ends up with. Packs
 * and unit types are read and the load is finished, then the game's seams are installed, so that
 * GetUnitAnimationPacks answers from the loaded packs. The test looks at those answers directly
 * first and then at what PickRandomClothPose makes of them. The seams are global state, so the
 * test takes them out again at its end.
 */
#include "game/Defs/DefinedUnitAnimationPacks.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// A cloaked pack for two model types whose cloth poses follow an idle sub
// pack, and a bare one.
const char* const POSE_PACKS =
    "<AnimationDefinitions>"
    "<AnimationPack InternalName='Pack_Cloak'><AnimationSubPack>Cloak_Idle</AnimationSubPack>"
    "<AnimationSubPack>Cloak_Poses</AnimationSubPack><SupportedUnitModelType>Humanoid</SupportedUnitModelType>"
    "<SupportedUnitModelType>Giant</SupportedUnitModelType></AnimationPack>"
    "<AnimationPack InternalName='Pack_Bare'><AnimationSubPack>Cloak_Idle</AnimationSubPack></AnimationPack>"
    "<AnimationSubPack InternalName='Cloak_Idle'><Type>Idle</Type><AnimationInSubPack>"
    "<Animation>Stand</Animation><Likelihood>100</Likelihood></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='Cloak_Poses'><Type>ClothPose</Type>"
    "<AnimationInSubPack><Animation>PoseA</Animation><Likelihood>1</Likelihood></AnimationInSubPack>"
    "<AnimationInSubPack><Animation>PoseB</Animation><Likelihood>1</Likelihood></AnimationInSubPack>"
    "<AnimationInSubPack><Animation>PoseC</Animation><Likelihood>1</Likelihood></AnimationInSubPack>"
    "</AnimationSubPack>"
    "</AnimationDefinitions>";

using DefinedUnitAnimationPacksTest = CDefinitionsTest;

// With the game's seams installed a unit type draws its cloth pose from the
// loaded pack's "ClothPose" sub pack; a pack without one, or no pack of the
// name, leaves the pose alone.
TEST_F(DefinedUnitAnimationPacksTest, UnitTypesDrawClothPosesFromTheLoadedPacks)
{
    ReadXml(POSE_PACKS);
    // Each type starts at pose 9, which lies outside the range 0 to 2 that a pack of three poses
    // allows. A 9 left after a pick therefore shows that nothing was drawn.
    ReadXml("<UnitTypes>"
            "<UnitType InternalName='Cloaked'><AnimationPack>Pack_Cloak</AnimationPack>"
            "<ClothPoseIndex>9</ClothPoseIndex></UnitType>"
            "<UnitType InternalName='Bare'><AnimationPack>Pack_Bare</AnimationPack>"
            "<ClothPoseIndex>9</ClothPoseIndex></UnitType>"
            "<UnitType InternalName='Unknown'><AnimationPack>Pack_None</AnimationPack>"
            "<ClothPoseIndex>9</ClothPoseIndex></UnitType>"
            "</UnitTypes>");
    FinishLoadingAllDefinitions();
    InstallGameDefinitionSeams();

    SUnitAnimationPackInfo info;
    ASSERT_TRUE(GetUnitAnimationPacks().FindAnimationPack("pack_cloak", info)) << "any letter case";
    // Cloak_Poses lists PoseA, PoseB and PoseC. Stand is not counted, because its sub pack has the
    // type Idle.
    EXPECT_EQ(info.clothPoseCount, 3);
    EXPECT_EQ(info.supportedUnitModelTypes, (std::vector<std::string>{"Humanoid", "Giant"}));
    // The same info is passed again, still holding 3 poses and two model types, so the lookup must
    // overwrite both fields even when the pack has neither.
    ASSERT_TRUE(GetUnitAnimationPacks().FindAnimationPack("Pack_Bare", info));
    EXPECT_EQ(info.clothPoseCount, 0);
    EXPECT_TRUE(info.supportedUnitModelTypes.empty());
    EXPECT_FALSE(GetUnitAnimationPacks().FindAnimationPack("Pack_None", info));

    SmartPtr<CUnitType> cloaked;
    cloaked.Attach(FindUnitTypeByName("Cloaked"));
    ASSERT_TRUE(cloaked);
    std::set<int32_t> seen;
    // Seeding before each pick makes the draws repeatable. The set must come out as exactly 0, 1
    // and 2: every pose turns up within 40 seeds, and neither the old 9 nor an index of 3 is ever
    // seen.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::CrtSrand(seed);
        cloaked->PickRandomClothPose();
        seen.insert(cloaked->GetClothPoseIndex());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
    for (const char* name : {"Bare", "Unknown"}) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        ASSERT_TRUE(type) << name;
        type->PickRandomClothPose();
        EXPECT_EQ(type->GetClothPoseIndex(), 9) << name;
    }
    // The test clears no definitions before this, so the failed lookup that follows comes from the
    // seams being gone and not from an empty registry.
    UninstallGameDefinitionSeams();
    EXPECT_FALSE(GetUnitAnimationPacks().FindAnimationPack("Pack_Cloak", info)) << "the default again";
}
} // namespace
