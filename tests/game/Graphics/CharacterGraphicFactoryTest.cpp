/*
 * Checks that the factory builds unit characters as its caller asks, and that animation pack names
 * are followed through the loaded definitions to queued animation files. The fixture parses
 * FACTORY_PACK_XML into the global definitions, the tests make characters through Make or
 * CreateCharacterGraphic, and the results are read back from the node's getters and from the
 * messages a CTestLog collects. Definitions, scene nodes and the definition factory outlive a
 * single test, so the fixture puts the old factory back and each test ends by releasing the scene
 * nodes.
 */
#include "game/Graphics/CharacterGraphicFactory.h"

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/RotatingCharacterGraphic.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A pack naming a sub pack that does not exist, two idle sub packs (the
// second a duplicate type), one of a type no table knows ("idle": names
// are case-sensitive) and an attack with one animation that does not exist.
const char* const FACTORY_PACK_XML =
    "<Defs>"
    "<AnimationPack InternalName='Pack'><AnimationSubPack>IdleA</AnimationSubPack>"
    "  <AnimationSubPack>Missing</AnimationSubPack><AnimationSubPack>IdleB</AnimationSubPack>"
    "  <AnimationSubPack>Untyped</AnimationSubPack><AnimationSubPack>Attack</AnimationSubPack></AnimationPack>"
    "<AnimationSubPack InternalName='IdleA'><Type>Idle</Type>"
    "  <AnimationInSubPack><Animation>Stand</Animation></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='IdleB'><Type>Idle</Type>"
    "  <AnimationInSubPack><Animation>Stand</Animation></AnimationInSubPack>"
    "  <AnimationInSubPack><Animation>Sway</Animation></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='Untyped'><Type>idle</Type>"
    "  <AnimationInSubPack><Animation>Stand</Animation></AnimationInSubPack></AnimationSubPack>"
    "<AnimationSubPack InternalName='Attack'><Type>Attack</Type>"
    "  <AnimationInSubPack><Animation>Stand</Animation></AnimationInSubPack>"
    "  <AnimationInSubPack><Animation>Gone</Animation></AnimationInSubPack></AnimationSubPack>"
    "<Animation InternalName='Stand'><FileName>Gfx\\Models\\WalkerAttack2.hkb</FileName></Animation>"
    "<Animation InternalName='Sway'><FileName>Gfx\\Models\\WalkerAttack2.hkb</FileName></Animation>"
    "</Defs>";
} // namespace

// The animation definitions of FACTORY_PACK_XML loaded for the test.
class CharacterGraphicFactoryTest : public UnitCharacterTestFixture
{
protected:
    // The factory in place is saved in the initializer list, before RegisterDataDefTypes runs, so
    // that the destructor has the earlier one to put back.
    CharacterGraphicFactoryTest() : previousFactory(GetDataDefFactory())
    {
        RegisterDataDefTypes();
        // Definitions left by an earlier test would otherwise stand beside these and could change
        // which names are found.
        UnloadAllDefinitions();
        CTestLog quiet;
        const std::string text = FACTORY_PACK_XML;
        // gtest's ASSERT macros cannot be used in a constructor because they return from the
        // function, so a failed load is recorded here and the test body still runs.
        EXPECT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "test.xml", nullptr, nullptr, 0), S_OK);
    }
    ~CharacterGraphicFactoryTest() override
    {
        // The definitions go before the saved factory returns, the reverse of the order in which
        // they were set up.
        UnloadAllDefinitions();
        SetDataDefFactory(previousFactory);
    }

    DataDefFactoryFn previousFactory;
};

TEST_F(CharacterGraphicFactoryTest, MakesANamedRegisteredCharacterWithTheCallersSettings)
{
    // Nodes may be registered already, so the test compares with this count and not with a fixed
    // total.
    const size_t before = GetRegisteredSceneNodeCount();
    // Index 2 gets an empty name and then a null one, and neither gives a texture. Index 18 names
    // the same file as index 1, so its null texture below comes from the index and not from the
    // file.
    const SCharacterMaterialTexture textures[] = {
        {1, "Gfx/Models/Walker_Skin.png"}, {2, ""}, {2, nullptr}, {18, "Gfx/Models/Walker_Skin.png"}};
    SmartPtr<CCharacterGraphic> node = Make(CRATE, nullptr, textures, 4);
    ASSERT_TRUE(node);
    EXPECT_STREQ(node->GetName(), "CharacterGraphic_Gfx\\Models\\Camp_Crate.hkb");
    // The character and its two decals.
    EXPECT_EQ(GetRegisteredSceneNodeCount(), before + 3);
    // One reference is the smart pointer's. The other does not go with it, which is why the test
    // has to end with ReleaseAllSceneNodes.
    EXPECT_EQ(node->GetRefCount(), 2);
    // The eyes on material 13, the records' textures where they name one.
    EXPECT_NE(node->GetMaterialTexture(MATERIAL_EYES), nullptr);
    EXPECT_NE(node->GetMaterialTexture(1), nullptr);
    EXPECT_EQ(node->GetMaterialTexture(2), nullptr);
    EXPECT_EQ(node->GetMaterialTexture(18), nullptr);
    EXPECT_EQ(node->GetMaterialColor(17)[0], 1.0f);
    EXPECT_STREQ(node->GetShadowTextureName(), "Game/Gfx/Decals/UnitShadow.png");
    EXPECT_EQ(node->GetBlinkState(), 0);
    ReleaseAllSceneNodes();
}

TEST_F(CharacterGraphicFactoryTest, AMissingSceneIsLogged)
{
    {
        CTestLog log;
        SmartPtr<CCharacterGraphic> none;
        // With a null scene in front the call answers with a null pointer and one warning, so a
        // caller has to check the result before using it.
        none.Attach(CreateCharacterGraphic(nullptr, CRATE, nullptr, nullptr, nullptr, nullptr, 1.0f, nullptr, EFFECT,
                                           0, nullptr, 0, 0, 0.0f, 0, 1, 0, nullptr, 1, nullptr, -1, nullptr, 0.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0));
        EXPECT_FALSE(none);
        EXPECT_EQ(log.Count("WARNING: CreateCharacterGraphic - invalid parameters"), 1u);
    }
    ReleaseAllSceneNodes();
}

TEST_F(CharacterGraphicFactoryTest, ASpinOfAThousandthOrMoreMakesATurningCharacter)
{
    struct SCase
    {
        float spin;
        bool turns;
    };
    // The values lie on both sides of the limit: 0.0009 keeps the plain class and 0.001 already
    // turns. The negative ones show that the size of the spin decides and not its direction, since
    // -0.5 turns and -0.0009 does not.
    const SCase cases[] = {{0.0f, false}, {0.0009f, false}, {-0.0009f, false}, {0.001f, true}, {-0.5f, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.spin);
        SmartPtr<CCharacterGraphic> node = Make(CRATE, nullptr, nullptr, 0, c.spin);
        ASSERT_TRUE(node);
        EXPECT_EQ(dynamic_cast<CRotatingCharacterGraphic*>(node.Get()) != nullptr, c.turns);
    }
    ReleaseAllSceneNodes();
}

TEST_F(CharacterGraphicFactoryTest, AnimationPacksAreResolvedThroughTheDefinitions)
{
    {
        // An empty name is no pack: nothing said, nothing queued.
        CTestLog log;
        SmartPtr<CCharacterGraphic> node = Make(CRATE, "");
        ASSERT_TRUE(node);
        QueueCharacterAnimationPack(node.Get(), "");
        EXPECT_EQ(node->GetQueuedAnimationFileCount(), 0u);
        // Messages about files are let through, anything else is not. A "WARNING: File" line
        // counts on both sides, so two of them give 2 and 2, while one more warning about a pack
        // would give 3 against 2.
        EXPECT_EQ(log.Count("WARNING: "), log.Count("WARNING: File"));
        QueueCharacterAnimationPack(node.Get(), "NoSuchPack");
        EXPECT_EQ(log.Count("WARNING: Could not find animation pack: NoSuchPack"), 1u);
    }
    CTestLog log;
    // Made with an empty pack name, the character starts with nothing queued, so the count below
    // comes from the one explicit call.
    SmartPtr<CCharacterGraphic> node = Make(CRATE, "");
    ASSERT_TRUE(node);
    QueueCharacterAnimationPack(node.Get(), "Pack");
    // IdleA 1, IdleB 2 (a duplicate type is told and still queued), Untyped
    // 1 (a sub pack of no known type is never checked), Attack 1 of 2.
    EXPECT_EQ(node->GetQueuedAnimationFileCount(), 5u);
    EXPECT_EQ(log.Count("WARNING: Could not find animation sub pack 'Missing' for animation pack 'Pack'"), 1u);
    EXPECT_EQ(log.Count("WARNING: Animation Pack: Pack has more than one sub pack of type: Idle   First occurrence "
                        "was IdleA  Duplicate: IdleB"),
              1u);
    // Searching for the bare phrase covers all types at once: the Idle pair is the sole duplicate
    // reported.
    EXPECT_EQ(log.Count("more than one sub pack"), 1u);
    EXPECT_EQ(log.Count("WARNING: Could not find animation 'Gone' in animation sub pack 'Attack' for animation "
                        "pack 'Pack'"),
              1u);
    // The factory loads what it queued.
    SmartPtr<CCharacterGraphic> loaded = Make(CRATE, "Pack");
    // The log is still collecting while the same pack is resolved a second time, so the exact
    // counts above have to be taken before this character is made.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetQueuedAnimationFileCount(), 0u);
    ReleaseAllSceneNodes();
}
