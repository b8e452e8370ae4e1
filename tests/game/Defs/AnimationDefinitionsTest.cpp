#include "engine/Animation/AnimationMotionData.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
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
    "  <DisplayName>Walker</DisplayName><Icon>Gfx\\Icons\\Walker.png</Icon>"
    "  <SupportedUnitModelType>Humanoid</SupportedUnitModelType><supportedunitmodeltype>Giant</supportedunitmodeltype>"
    "  <IsAvailableForSovereignCustomization>0</IsAvailableForSovereignCustomization>"
    "</AnimationPack>"
    "<AnimationPack InternalName='Pack_Plain'><AnimationSubPack>Walker_Idle</AnimationSubPack></AnimationPack>"
    "<AnimationSubPack InternalName='Walker_Idle'><Type>Idle</Type>"
    "  <AnimationInSubPack><Animation>Walker_Stand</Animation></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='Walker_Attack'><type>AttackKillBow</type>"
    "  <AnimationInSubPack><Animation>Walker_Swing</Animation><Likelihood>30</Likelihood></AnimationInSubPack>"
    "  <AnimationInSubPack><Likelihood>5</Likelihood></AnimationInSubPack></AnimationSubPack>"
    "<Animation InternalName='Walker_Stand'><FileName>Gfx\\Models\\Walker.hkb</FileName></Animation>"
    "<Animation InternalName='Walker_Swing'><FileName>Gfx\\Models\\WalkerAttack2.hkb</FileName>"
    "  <CropFrames>3</CropFrames><DeltaZ>1.5</DeltaZ><PlaybackSpeedModifier>0.8</PlaybackSpeedModifier>"
    "  <ThumbnailImage>Thumbs\\Swing.png</ThumbnailImage><PreferredCameraPosition>1, 2.5, -3</PreferredCameraPosition>"
    "  <preferredcameralookat>4, 5</preferredcameralookat>"
    "  <PreferredCameraFieldOfViewDeg>90</PreferredCameraFieldOfViewDeg>"
    "</Animation>"
    "<Animation InternalName='walker_swing'><FileName>Second.hkb</FileName></Animation>"
    "</Defs>";

// Everything ANIMATION_XML says, as the look-ups answer it: after the XML
// and after a trip through the definition stream alike.
void ExpectWalkerDefinitions()
{
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("PACK_walker"));
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->GetNumSubPacks(), 2);
    EXPECT_STREQ(pack->GetSubPackName(0), "Walker_Idle");
    EXPECT_STREQ(pack->GetSubPackName(1), "Walker_Attack");
    EXPECT_EQ(pack->GetSubPackName(2), nullptr);
    EXPECT_EQ(pack->GetSubPackName(-1), nullptr);
    EXPECT_EQ(pack->GetDisplayName(), "Walker");
    EXPECT_EQ(pack->GetIcon(), "Gfx\\Icons\\Walker.png");
    ASSERT_EQ(pack->GetNumSupportedUnitModelTypes(), 2);
    EXPECT_STREQ(pack->GetSupportedUnitModelType(0), "Humanoid");
    EXPECT_STREQ(pack->GetSupportedUnitModelType(1), "Giant");
    EXPECT_EQ(pack->GetSupportedUnitModelType(2), nullptr);
    EXPECT_EQ(pack->GetAvailableForSovereignCustomization(), 0);
    SmartPtr<COrvaneAnimationPack> plain;
    plain.Attach(FindAnimationPack("Pack_Plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetAvailableForSovereignCustomization(), 1) << "offered unless it says otherwise";
    EXPECT_EQ(plain->GetNumSupportedUnitModelTypes(), 0);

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
    EXPECT_EQ(swing->GetThumbnailImage(), "Thumbs\\Swing.png");
    EXPECT_EQ(swing->GetPreferredCameraPosition(), (SDefVector3{1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(swing->GetPreferredCameraLookAt(), (SDefVector3{4.0f, 5.0f, 0.0f})) << "a missing z is 0";
    EXPECT_FLOAT_EQ(swing->GetFieldOfView(), 1.5707964f) << "90 degrees";
    SmartPtr<COrvaneAnimationMotionData> motion;
    motion.Attach(swing->GetMotionData());
    ASSERT_TRUE(motion);
    EXPECT_FLOAT_EQ(motion->m_Totals[0], 0.0f);
    EXPECT_FLOAT_EQ(motion->m_Totals[2], 1.5f);
    EXPECT_FLOAT_EQ(motion->m_Factor, 0.8f);
    // Motion data only for an animation that names some; the camera of one
    // that names none.
    SmartPtr<COrvaneAnimation> stand;
    stand.Attach(FindAnimation("Walker_Stand"));
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->GetMotionData(), nullptr);
    EXPECT_FLOAT_EQ(stand->GetFieldOfView(), 1.2566371f);
    EXPECT_EQ(stand->GetPreferredCameraPosition(), SDefVector3{});
    EXPECT_EQ(stand->GetThumbnailImage(), "");
}
} // namespace

TEST_F(AnimationDefinitions, PacksSubPacksAndAnimationsAreFoundByNameInAnyCase)
{
    ReadXml(ANIMATION_XML);
    ExpectWalkerDefinitions();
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
    // Into a caller's text: an index without a name leaves it as it was.
    std::string name = "before";
    GetAnimationTypeName(161, name);
    EXPECT_EQ(name, "before");
    GetAnimationTypeName(49, name);
    EXPECT_EQ(name, "CastSpellRanged_UNUSED");
    GetAnimationTypeName(16, name);
    EXPECT_EQ(name, "DeathFlyBack");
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
    ExpectWalkerDefinitions();
    // The same bytes again: nothing read was lost or invented.
    EXPECT_EQ(CaptureAllDefinitions(), saved);
}

// An animation without motion keys writes the flag 0 as its record's last
// word; with them, the flag 1 and the motion data's seven floats follow.
TEST_F(AnimationDefinitions, TheMotionFlagEndsTheRecordOfAnAnimationWithoutMotion)
{
    ReadXml(ANIMATION_XML);
    SmartPtr<COrvaneAnimation> stand;
    stand.Attach(FindAnimation("Walker_Stand"));
    SmartPtr<COrvaneAnimation> swing;
    swing.Attach(FindAnimation("Walker_Swing"));
    ASSERT_TRUE(stand);
    ASSERT_TRUE(swing);
    const std::vector<uint8_t> bare = SaveToBytes(*stand, DEFINITION_STREAM_VERSION);
    ASSERT_GE(bare.size(), 8u);
    const auto word = [](const std::vector<uint8_t>& bytes, size_t fromEnd) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + bytes.size() - fromEnd, sizeof(value));
        return value;
    };
    EXPECT_EQ(word(bare, 4), 0) << "no motion";
    EXPECT_EQ(word(bare, 8), 0) << "crop frames";
    const std::vector<uint8_t> moving = SaveToBytes(*swing, DEFINITION_STREAM_VERSION);
    EXPECT_EQ(word(moving, 4 + 7 * 4), 1);
    EXPECT_EQ(word(moving, 8 + 7 * 4), 3);
}

// A record cut short, a count or a text length past the end of what the
// stream holds: the load fails with an "ERROR: " line, no definition of the
// stream is taken and those loaded before stay.
TEST_F(AnimationDefinitions, BadImageRecordsLoadNothingAndKeepWhatWasThere)
{
    ReadXml(ANIMATION_XML);
    SmartPtr<COrvaneAnimation> stand;
    stand.Attach(FindAnimation("Walker_Stand"));
    SmartPtr<COrvaneAnimation> swing;
    swing.Attach(FindAnimation("Walker_Swing"));
    SmartPtr<COrvaneAnimationSubPack> attack;
    attack.Attach(FindAnimationSubPack("Walker_Attack"));
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("Pack_Walker"));
    ASSERT_TRUE(stand && swing && attack && pack);
    const std::vector<uint8_t> standRecord = SaveToBytes(*stand, DEFINITION_STREAM_VERSION);
    const std::vector<uint8_t> swingRecord = SaveToBytes(*swing, DEFINITION_STREAM_VERSION);
    const std::vector<uint8_t> attackRecord = SaveToBytes(*attack, DEFINITION_STREAM_VERSION);
    const std::vector<uint8_t> packRecord = SaveToBytes(*pack, DEFINITION_STREAM_VERSION);
    stand.Reset();
    swing.Reset();
    attack.Reset();
    pack.Reset();
    // A record without its archive header, as a block holds it.
    const auto body = [](const std::vector<uint8_t>& record) {
        return std::vector<uint8_t>(record.begin() + 8, record.end());
    };
    const auto withWord = [](std::vector<uint8_t> bytes, size_t fromEnd, int32_t value) {
        std::memcpy(bytes.data() + bytes.size() - fromEnd, &value, sizeof(value));
        return bytes;
    };
    const std::vector<uint8_t> noBytes;

    struct SCase
    {
        const char* what;
        const char* tag;
        int32_t count;
        std::vector<uint8_t> records;
    };
    std::vector<uint8_t> twoAnimations = body(standRecord);
    const std::vector<uint8_t> swingBody = body(swingRecord);
    twoAnimations.insert(twoAnimations.end(), swingBody.begin(), swingBody.end() - 6);
    // The stand's file name is the first text after its base record: its
    // length word is found by the text that follows it.
    std::vector<uint8_t> longName = body(standRecord);
    const std::string standFile = "Gfx\\Models\\Walker.hkb";
    const auto named = std::search(longName.begin(), longName.end(), standFile.begin(), standFile.end());
    ASSERT_NE(named, longName.end());
    const int32_t hugeLength = 0x7FFFFFF0;
    std::memcpy(&*(named - 4), &hugeLength, sizeof(hugeLength));
    // The sub pack's entry count sits before its two entries (name and
    // likelihood each): "Walker_Swing", 30, "", 5.
    const size_t attackEntriesBytes = (4 + std::strlen("Walker_Swing") + 4) + (4 + 4);
    // The same shape of stream, whole, is taken.
    {
        std::unique_ptr<CSaveArchive> whole = MakeReadableStream([&](CSaveArchive& archive) {
            const std::vector<uint8_t> records = body(standRecord);
            archive.WriteInt32(1);
            archive.WriteString("Animation");
            archive.WriteInt32(1);
            archive.Write(records.data(), records.size());
        });
        ResetDefinitions();
        ASSERT_EQ(LoadAllDefinitions(whole.get(), 1), 1);
        SmartPtr<COrvaneAnimation> loaded;
        loaded.Attach(FindAnimation("Walker_Stand"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetFileName(), standFile);
    }
    const SCase cases[] = {
        {"a motion record cut short after a whole one", "Animation", 2, twoAnimations},
        {"a block counting more records than it holds", "Animation", 3, body(standRecord)},
        {"a file name longer than the stream", "Animation", 1, longName},
        {"a sub pack counting more entries than it holds", "AnimationSubPack", 1,
         withWord(body(attackRecord), attackEntriesBytes + 4, 1000)},
        {"a pack counting more model types than it holds", "AnimationPack", 1,
         withWord(body(packRecord), 4 + 4 + std::strlen("Humanoid") + 4 + std::strlen("Giant"), 1000)},
        {"a negative count", "AnimationPack", -1, noBytes},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDefinitions();
        ReadXml("<Defs><AnimationPack InternalName='Pack_Before'><AnimationSubPack>Before_Idle</AnimationSubPack>"
                "</AnimationPack><AnimationSubPack InternalName='Before_Idle'><Type>Idle</Type>"
                "<AnimationInSubPack><Animation>Before_Stand</Animation></AnimationInSubPack></AnimationSubPack>"
                "<Animation InternalName='Before_Stand'><FileName>Before.hkb</FileName></Animation></Defs>");
        const std::vector<std::string> before = DescribeAllDefinitions();
        std::unique_ptr<CSaveArchive> reader = MakeReadableStream([&c](CSaveArchive& archive) {
            archive.WriteInt32(1);
            archive.WriteString(c.tag);
            archive.WriteInt32(c.count);
            archive.Write(c.records.data(), c.records.size());
        });
        CTestLog log;
        EXPECT_EQ(LoadAllDefinitions(reader.get(), 1), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos) << log.Read();
        EXPECT_EQ(DescribeAllDefinitions(), before);
        EXPECT_EQ(FindAnimation("Walker_Stand"), nullptr);
        SmartPtr<COrvaneAnimation> kept;
        kept.Attach(FindAnimation("Before_Stand"));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->GetFileName(), "Before.hkb");
    }
}

// Unloading empties the three registries; an animation someone still holds
// is reported and stays readable for its holder until it lets go.
TEST_F(AnimationDefinitions, UnloadingReportsAnimationsStillHeld)
{
    ReadXml(ANIMATION_XML);
    SmartPtr<COrvaneAnimation> held;
    held.Attach(FindAnimation("Walker_Swing"));
    ASSERT_TRUE(held);
    CTestLog log;
    UnloadAllDefinitions();
    EXPECT_EQ(log.Count("WARNING: COrvaneAnimation Walker_Swing leaked - refs: 2"), 1u) << log.Read();
    EXPECT_EQ(log.Count("leaked"), 1u) << "nothing else is held: " << log.Read();
    EXPECT_EQ(GetNumAnimationPacks(), 0);
    EXPECT_EQ(FindAnimationSubPack("Walker_Idle"), nullptr);
    EXPECT_EQ(FindAnimation("Walker_Stand"), nullptr);
    EXPECT_EQ(FindAnimation("Walker_Swing"), nullptr);
    EXPECT_EQ(held->GetFileName(), "Gfx\\Models\\WalkerAttack2.hkb");
    held.Reset();

    // A second unload finds nothing left to report.
    ReadXml(ANIMATION_XML);
    UnloadAllDefinitions();
    EXPECT_EQ(log.Count("leaked"), 1u) << log.Read();
}

// The packs in list order for the screens that list them; two names of one
// hash are two definitions, each found by its own name.
TEST_F(AnimationDefinitions, PacksAreListedInOrderAndNamesOfOneHashFoundApart)
{
    // "AR" and "B2" hash alike: 'A' * 32 + 'R' == 'B' * 32 + '2'.
    ASSERT_EQ(HashDefName("Pack_AR"), HashDefName("Pack_B2"));
    ReadXml("<Defs><AnimationPack InternalName='Pack_AR'><DisplayName>First</DisplayName></AnimationPack>"
            "<AnimationPack InternalName='Pack_B2'><DisplayName>Second</DisplayName></AnimationPack>"
            "<AnimationSubPack InternalName='Sub_AR'><Type>Run</Type></AnimationSubPack>"
            "<AnimationSubPack InternalName='Sub_B2'><Type>Walk</Type></AnimationSubPack>"
            "<Animation InternalName='Clip_AR'><FileName>ar.hkb</FileName></Animation>"
            "<Animation InternalName='Clip_B2'><FileName>b2.hkb</FileName></Animation></Defs>");
    ASSERT_EQ(GetNumAnimationPacks(), 2);
    SmartPtr<COrvaneAnimationPack> second;
    second.Attach(GetAnimationPackAt(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetDisplayName(), "Second");
    EXPECT_EQ(GetAnimationPackAt(2), nullptr);
    EXPECT_EQ(GetAnimationPackAt(-1), nullptr);

    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("pack_b2"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->GetDisplayName(), "Second");
    SmartPtr<COrvaneAnimationSubPack> subPack;
    subPack.Attach(FindAnimationSubPack("Sub_B2"));
    ASSERT_TRUE(subPack);
    EXPECT_EQ(subPack->GetType(), 13);
    SmartPtr<COrvaneAnimation> clip;
    clip.Attach(FindAnimation("Clip_B2"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetFileName(), "b2.hkb");
    // A name of that hash that no definition has finds nothing.
    ASSERT_EQ(HashDefName("Clip_AR"), HashDefName("Clip_B2"));
    EXPECT_EQ(HashDefName("Clip_B2"), HashDefName("Clip_C\x12"));
    EXPECT_EQ(FindAnimation("Clip_C\x12"), nullptr);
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
// there and every animation's file is installed, without a warning; each
// people has every type its units act out (the wayfarer no bow attack).
// The humans keep the second idle sub pack the game warns of when it
// builds their characters.
TEST_F(AnimationDefinitions, TheSamplePacksResolveToInstalledFiles)
{
    const std::string text = ReadDataFile("AnimationPacks.xml");
    ASSERT_FALSE(text.empty());
    CTestLog log;
    ReadXml(text, "AnimationPacks.xml");
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    const char* const acted[] = {"Idle",      "Attack", "Run",          "BattleIdle", "AttackBow",
                                 "OnHit",     "Dodge",  "KnockedProne", "ProneIdle",  "Death",
                                 "DeathFlyBack", "Victory", "ClothPose", "EquipIdle"};
    for (const char* name : {"Anim_Human", "Anim_Wayfarer", "Anim_Fenling", "Anim_Stonekin", "Anim_Ashborn"}) {
        SCOPED_TRACE(name);
        SmartPtr<COrvaneAnimationPack> pack;
        pack.Attach(FindAnimationPack(name));
        ASSERT_TRUE(pack);
        EXPECT_EQ(pack->GetAvailableForSovereignCustomization(), 1);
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
        ASSERT_GE(types.size(), 2u);
        EXPECT_EQ(types[0], IDLE_ANIMATION_TYPE);
        EXPECT_EQ(types[1], GetAnimationTypeByName("Attack"));
        for (const char* type : acted) {
            // The wayfarer's bow falls back to her quick jab.
            const bool leftOut = std::string(name) == "Anim_Wayfarer" && std::string(type) == "AttackBow";
            EXPECT_EQ(std::find(types.begin(), types.end(), GetAnimationTypeByName(type)) != types.end(), !leftOut)
                << type;
        }
        EXPECT_EQ(std::count(types.begin(), types.end(), IDLE_ANIMATION_TYPE), std::string(name) == "Anim_Human" ? 2 : 1);
    }
    SmartPtr<COrvaneAnimationPack> wolf;
    wolf.Attach(FindAnimationPack("Anim_Wolf"));
    ASSERT_TRUE(wolf);
    EXPECT_EQ(wolf->GetAvailableForSovereignCustomization(), 0);

    // A human struck staggers now and then; the run carries its figure and
    // the stonekin's is slower; the cloth pose frames a portrait.
    SmartPtr<COrvaneAnimationSubPack> onHit;
    onHit.Attach(FindAnimationSubPack("Human_OnHit"));
    ASSERT_TRUE(onHit);
    ASSERT_EQ(onHit->GetNumAnimations(), 2);
    EXPECT_EQ(onHit->GetAnimationLikelihood(0), 100);
    EXPECT_EQ(onHit->GetAnimationLikelihood(1), 30);
    for (const char* name : {"Unit_Run", "Stonekin_Run", "Unit_OnHitStagger"}) {
        SCOPED_TRACE(name);
        SmartPtr<COrvaneAnimation> animation;
        animation.Attach(FindAnimation(name));
        ASSERT_TRUE(animation);
        SmartPtr<COrvaneAnimationMotionData> motion;
        motion.Attach(animation->GetMotionData());
        ASSERT_TRUE(motion);
    }
    SmartPtr<COrvaneAnimation> stonekinRun;
    stonekinRun.Attach(FindAnimation("Stonekin_Run"));
    SmartPtr<COrvaneAnimationMotionData> stonekinMotion;
    stonekinMotion.Attach(stonekinRun->GetMotionData());
    EXPECT_GT(stonekinMotion->m_Totals[2], 0.0f);
    EXPECT_LT(stonekinMotion->m_Factor, 1.0f);
    SmartPtr<COrvaneAnimation> pose;
    pose.Attach(FindAnimation("Unit_ClothPose"));
    ASSERT_TRUE(pose);
    EXPECT_NE(pose->GetFieldOfView(), COrvaneAnimation::DEFAULT_FIELD_OF_VIEW);
    EXPECT_GT(pose->GetPreferredCameraPosition().z, 0.0f);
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
