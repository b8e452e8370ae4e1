#include "engine/Animation/AnimationMotionData.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using AnimationDefinitions = CDefinitionsTest;

// A pack of two sub packs, the second with an empty entry; an animation
// with root motion, one without, and a second of one name.
const char* const ANIMATION_XML =
    "<Defs>"
    "<AnimationPack InternalName='Pack_Walker'>"
    "  <AnimationSubPack>Walker_Idle</AnimationSubPack><AnimationSubPack>Walker_Attack</AnimationSubPack>"
    "  <DisplayName>Walker</DisplayName>"
    "</AnimationPack>"
    "<AnimationSubPack InternalName='Walker_Idle'><Type>Idle</Type>"
    "  <AnimationInSubPack><Animation>Walker_Stand</Animation></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='Walker_Attack'><type>AttackKillBow</type>"
    "  <AnimationInSubPack><Animation>Walker_Swing</Animation><Likelihood>30</Likelihood></AnimationInSubPack>"
    "  <AnimationInSubPack><Likelihood>5</Likelihood></AnimationInSubPack></AnimationSubPack>"
    "<Animation InternalName='Walker_Stand'><FileName>Gfx\\Models\\Walker.hkb</FileName></Animation>"
    "<Animation InternalName='Walker_Swing'><FileName>Gfx\\Models\\WalkerAttack2.hkb</FileName>"
    "  <CropFrames>3</CropFrames><DeltaZ>1.5</DeltaZ><PlaybackSpeedModifier>0.8</PlaybackSpeedModifier>"
    "</Animation>"
    "<Animation InternalName='walker_swing'><FileName>Second.hkb</FileName></Animation>"
    "</Defs>";
} // namespace

TEST_F(AnimationDefinitions, PacksSubPacksAndAnimationsAreFoundByNameInAnyCase)
{
    ReadXml(ANIMATION_XML);
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("PACK_walker"));
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->GetNumSubPacks(), 2);
    EXPECT_STREQ(pack->GetSubPackName(1), "Walker_Attack");
    EXPECT_EQ(pack->GetSubPackName(2), nullptr);
    EXPECT_EQ(pack->GetSubPackName(-1), nullptr);

    SmartPtr<COrvaneAnimationSubPack> attack;
    attack.Attach(FindAnimationSubPack(pack->GetSubPackName(1)));
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->GetType(), 28);
    ASSERT_EQ(attack->GetNumAnimations(), 2);
    EXPECT_STREQ(attack->GetAnimationName(0), "Walker_Swing");
    EXPECT_EQ(attack->GetAnimationLikelihood(0), 30);
    // An entry naming no animation gives none, but keeps its likelihood.
    EXPECT_EQ(attack->GetAnimationName(1), nullptr);
    EXPECT_EQ(attack->GetAnimationLikelihood(1), 5);
    EXPECT_EQ(attack->GetAnimationName(2), nullptr);
    EXPECT_EQ(attack->GetAnimationLikelihood(2), 0);
    SmartPtr<COrvaneAnimationSubPack> idle;
    idle.Attach(FindAnimationSubPack("Walker_Idle"));
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->GetType(), IDLE_ANIMATION_TYPE);
    EXPECT_EQ(idle->GetAnimationLikelihood(0), COrvaneAnimationInSubPack::DEFAULT_LIKELIHOOD);

    // Two animations of one name in two letter cases: the first is found.
    SmartPtr<COrvaneAnimation> swing;
    swing.Attach(FindAnimation("WALKER_SWING"));
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->GetFileName(), "Gfx\\Models\\WalkerAttack2.hkb");
    EXPECT_EQ(swing->GetCropFrames(), 3);
    SmartPtr<CAnimationMotionData> motion;
    motion.Attach(swing->GetMotionData());
    ASSERT_TRUE(motion);
    EXPECT_FLOAT_EQ(motion->m_Totals[2], 1.5f);
    EXPECT_FLOAT_EQ(motion->m_Factor, 0.8f);
    // Motion data only for an animation that names some.
    SmartPtr<COrvaneAnimation> stand;
    stand.Attach(FindAnimation("Walker_Stand"));
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->GetMotionData(), nullptr);
}

TEST_F(AnimationDefinitions, MissingNamesFindNothing)
{
    ReadXml(ANIMATION_XML);
    EXPECT_EQ(FindAnimationPack("Pack_Nobody"), nullptr);
    EXPECT_EQ(FindAnimationPack(nullptr), nullptr);
    EXPECT_EQ(FindAnimationSubPack("Walker_Run"), nullptr);
    EXPECT_EQ(FindAnimationSubPack(nullptr), nullptr);
    EXPECT_EQ(FindAnimation(""), nullptr);
    EXPECT_EQ(FindAnimation(nullptr), nullptr);
    // The kinds are kept apart: a sub pack's name finds no pack.
    EXPECT_EQ(FindAnimationPack("Walker_Idle"), nullptr);
}

TEST(AnimationTypeNames, NamesAndIndicesAgree)
{
    struct SCase { int32_t type; const char* name; };
    const SCase cases[] = {
        {0, "Idle"},           {11, "ClothPose"},
        {16, "DeathFlyBack"},  {120, "BlockSpearAndShield"},
        {136, "CastGlobalwSpellBlunt"}, {160, "TrueStrikeBow"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetAnimationTypeName(c.type), c.name);
        EXPECT_EQ(GetAnimationTypeByName(c.name), c.type);
    }
    // The unused type keeps its name but cannot be chosen by it.
    EXPECT_EQ(GetAnimationTypeName(49), "CastSpellRanged_UNUSED");
    EXPECT_EQ(GetAnimationTypeByName("CastSpellRanged_UNUSED"), NO_ANIMATION_TYPE);
    for (const char* unknown : {"DeathFlyback", "idle", "CastGlobalSpellBlunt", "", "Idle "}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(GetAnimationTypeByName(unknown), NO_ANIMATION_TYPE);
    }
    EXPECT_EQ(GetAnimationTypeByName(nullptr), NO_ANIMATION_TYPE);
    EXPECT_EQ(GetAnimationTypeName(161), "");
    EXPECT_EQ(GetAnimationTypeName(-1), "");
}

TEST_F(AnimationDefinitions, AnUnknownSubPackTypeIsToldAndKeepsTheType)
{
    CTestLog log;
    ReadXml("<Defs><AnimationSubPack InternalName='Odd'><Type>DeathFlyback</Type></AnimationSubPack>"
            "<AnimationSubPack InternalName='Later'><Type>Walk</Type><Type>Nothing</Type></AnimationSubPack>"
            "</Defs>");
    SmartPtr<COrvaneAnimationSubPack> odd;
    odd.Attach(FindAnimationSubPack("Odd"));
    SmartPtr<COrvaneAnimationSubPack> later;
    later.Attach(FindAnimationSubPack("Later"));
    ASSERT_TRUE(odd);
    ASSERT_TRUE(later);
    EXPECT_EQ(odd->GetType(), COrvaneAnimationSubPack::NO_TYPE);
    EXPECT_EQ(later->GetType(), 13);
    EXPECT_EQ(log.Count("WARNING: Orvane Sub Pack 'Odd' was set to unrecognized animation type: 'DeathFlyback'"),
              1u);
    EXPECT_EQ(log.Count("WARNING: Orvane Sub Pack 'Later' was set to unrecognized animation type: 'Nothing'"), 1u);
}

TEST_F(AnimationDefinitions, TheDefinitionStreamCarriesWhatTheLookupsAnswer)
{
    ReadXml(ANIMATION_XML);
    const std::vector<uint8_t> saved = CaptureAllDefinitions();
    ResetDefinitions();
    ASSERT_EQ(FindAnimationPack("Pack_Walker"), nullptr);
    CSaveArchive reader("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);

    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("Pack_Walker"));
    ASSERT_TRUE(pack);
    EXPECT_STREQ(pack->GetSubPackName(0), "Walker_Idle");
    SmartPtr<COrvaneAnimationSubPack> attack;
    attack.Attach(FindAnimationSubPack("Walker_Attack"));
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->GetType(), 28);
    EXPECT_EQ(attack->GetNumAnimations(), 2);
    EXPECT_EQ(attack->GetAnimationLikelihood(0), 30);
    EXPECT_EQ(attack->GetAnimationName(1), nullptr);
    SmartPtr<COrvaneAnimation> swing;
    swing.Attach(FindAnimation("Walker_Swing"));
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->GetCropFrames(), 3);
    SmartPtr<CAnimationMotionData> motion;
    motion.Attach(swing->GetMotionData());
    ASSERT_TRUE(motion);
    EXPECT_FLOAT_EQ(motion->m_Factor, 0.8f);
    SmartPtr<COrvaneAnimation> stand;
    stand.Attach(FindAnimation("Walker_Stand"));
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->GetMotionData(), nullptr);
    // The same bytes again: nothing read was lost or invented.
    EXPECT_EQ(CaptureAllDefinitions(), saved);
}

TEST_F(AnimationDefinitions, TheTagsHaveTheirClasses)
{
    for (const char* tag : {"AnimationPack", "AnimationSubPack", "Animation", "AnimationInSubPack"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(IsGenericDataDefTag(tag));
    }
    // Entries are their sub pack's: never a definition of their own.
    EXPECT_EQ(CreateDataDefByTag("AnimationInSubPack", "Loose", nullptr), nullptr);
}

// The sample units' packs: every sub pack and animation they name is
// there, every animation's file is installed, and the humans' pack keeps
// the second idle sub pack the game warns of.
TEST_F(AnimationDefinitions, TheSamplePacksResolveToInstalledFiles)
{
    const std::string text = ReadDataFile("AnimationPacks.xml");
    ASSERT_FALSE(text.empty());
    ReadXml(text, "AnimationPacks.xml");
    for (const char* name : {"Anim_Human", "Anim_Wayfarer", "Anim_Fenling", "Anim_Stonekin", "Anim_Ashborn"}) {
        SCOPED_TRACE(name);
        SmartPtr<COrvaneAnimationPack> pack;
        pack.Attach(FindAnimationPack(name));
        ASSERT_TRUE(pack);
        std::vector<int32_t> types;
        for (int32_t i = 0; i < pack->GetNumSubPacks(); ++i) {
            SmartPtr<COrvaneAnimationSubPack> subPack;
            subPack.Attach(FindAnimationSubPack(pack->GetSubPackName(i)));
            ASSERT_TRUE(subPack) << pack->GetSubPackName(i);
            types.push_back(subPack->GetType());
            ASSERT_GT(subPack->GetNumAnimations(), 0);
            for (int32_t j = 0; j < subPack->GetNumAnimations(); ++j) {
                SmartPtr<COrvaneAnimation> animation;
                animation.Attach(FindAnimation(subPack->GetAnimationName(j)));
                ASSERT_TRUE(animation);
                std::string file = animation->GetFileName();
                std::replace(file.begin(), file.end(), '\\', '/');
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GetTestDataDir()) / file)) << file;
            }
        }
        EXPECT_EQ(types[0], IDLE_ANIMATION_TYPE);
        EXPECT_EQ(types[1], GetAnimationTypeByName("Attack"));
        EXPECT_EQ(types.size(), std::string(name) == "Anim_Human" ? 3u : 2u);
    }
}

// Every model the sample unit types name is installed.
TEST(SampleUnitModels, EveryModelPathOfTheUnitTypesIsInstalled)
{
    const std::string text = ReadDataFile("UnitTypes.xml");
    const std::string open = "<ModelPath>";
    size_t models = 0;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t start = at + open.size();
        const std::string path = text.substr(start, text.find('<', start) - start);
        SCOPED_TRACE(path);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GetTestDataDir()) / path));
        ++models;
    }
    EXPECT_GT(models, 0u);
}
