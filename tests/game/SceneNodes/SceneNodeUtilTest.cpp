/*
 * Checks the text keys that tell batches apart and the find-or-create functions that share batches
 * between callers. The plain tests compare key strings and packed colour channels, and need
 * neither a scene nor the registry. The fixture tests call the find-or-create functions on a real
 * scene, then use pointer identity, reference counts and the registry's batch count to show when a
 * batch is reused. Scene and registry each keep a batch of their own accord, so a test must make
 * both let go before a batch can disappear.
 */
#include "game/SceneNodes/SceneNodeUtil.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const float KEY_TEST_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The size test has to come first: for a text shorter than the tail the unsigned subtraction would
// wrap, and compare would throw on the position.
bool BatchKeyEndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string RepeatKeyTerm(const char* term, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += term;
    }
    return text;
}

// Everything but the colour array is fixed, so two of these keys can differ only through the
// colours and their count.
std::string FormatTestModelKey(const float* colours, uint32_t count)
{
    return FormatModelBatchKey(nullptr, 16, 4, "unit.hkb", "batch.fxo", "", colours, count, KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE,
                               KEY_TEST_WHITE);
}

class SceneNodeUtilTest : public ::testing::Test
{
protected:
    SceneNodeUtilTest() : scene(CreateScene()) { InitializeSceneNodeRegistry(); }
    ~SceneNodeUtilTest() override
    {
        // The scene member outlives this body, so its batches are dropped by hand while the
        // registry is still up.
        scene->RemoveAllModelBatches();
        ShutdownSceneNodeRegistry();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
    }

    std::unique_ptr<CScene> scene;
};
} // namespace

TEST(SceneNodeUtil, ModelBatchKeysEndWithOneTermAColour)
{
    const float zeros[18 * 4] = {};
    float mixed[2 * 4] = {1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 2.0f, -1.0f, 0.0f};
    const std::string head = FormatTestModelKey(nullptr, 0);
    // Four whites of four channels give 16 numbers: 15 followed by an underscore and a last one
    // without, after which the colour terms follow directly.
    EXPECT_EQ(head, "(nil)_16_4_unit.hkb_batch.fxo__" + RepeatKeyTerm("1.000000_", 15) + "1.000000");
    struct SCase { const char* name; const float* colours; uint32_t count; std::string tail; };
    // A colour's term is its packed ARGB value printed as a signed 32-bit number, with no
    // separator between terms. Opaque white has all bits set and reads -1; opaque red, 0xFFFF0000,
    // reads -65536. The second mixed colour has alpha 0, so it stays positive: 8453888.
    const SCase cases[] = {
        {"no array: opaque whites", nullptr, 18, RepeatKeyTerm("-1", 18)},
        {"zero colours", zeros, 18, RepeatKeyTerm("0", 18)},
        {"above 18 taken as 18", nullptr, 40, RepeatKeyTerm("-1", 18)},
        // Opaque red; then red 0.5 rounds to 128, green above 1 to 255, blue below 0 to 0, alpha 0.
        {"packed ARGB", mixed, 2, "-65536" + std::to_string((128 << 16) | (255 << 8))},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = FormatTestModelKey(c.colours, c.count);
        EXPECT_EQ(key, head + c.tail);
    }
}

TEST(SceneNodeUtil, KeysTellApartWhatDrawsDifferently)
{
    EXPECT_NE(FormatBillboardBatchKey(nullptr, 19, 1, "yields", "billboard.fxo", 0),
              FormatBillboardBatchKey(nullptr, 19, 1, "yields", "billboard.fxo", 1));
    // The level of detail is no part of a leaf key; the offset is.
    const std::string leaf = FormatAnimatedLeafBatchKey(nullptr, 7, 13, "leaf.png", "leaf.fxo", 0.5f, 2.0f);
    EXPECT_NE(leaf, FormatAnimatedLeafBatchKey(nullptr, 7, 13, "leaf.png", "leaf.fxo", 0.25f, 2.0f));
    // Only the tail is compared, which leaves the start of the key open.
    EXPECT_TRUE(BatchKeyEndsWith(leaf, "_7_13_leaf.png_leaf.fxo_O(0.500000)S(2.000000)"));
    // A null name leaves its term empty between two underscores, while the null pointer in front
    // prints as (nil).
    EXPECT_EQ(FormatQuadBatchKey(nullptr, 0, 17, nullptr, "quad.fxo"), "(nil)_0_17__quad.fxo");
}

TEST(SceneNodeUtil, PacksChannelsClamped)
{
    struct SCase { float channel; uint32_t byte; };
    // Channels scale by 255 and round to nearest: 0.002 gives 0.51 and so 1, 0.5 gives 127.5 and
    // so 128, 0.999 gives 254.7 and so 255.
    const SCase cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.002f, 1}, {0.5f, 128}, {0.999f, 255}, {1.0f, 255}, {3.0f, 255}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(PackColourChannel(c.channel), c.byte);
    }
}

TEST_F(SceneNodeUtilTest, ABatchMadeOnAMissIsSharedByTheNextCaller)
{
    SmartPtr<ISceneNodeBatch> first;
    // Attach takes over the reference the call returns; if it added one of its own, the count
    // below would be 4.
    first.Attach(FindOrCreateBillboardBatch(scene.get(), 20, 2, "Gfx//Path_Dot.png", "billboard.fxo", 0));
    ASSERT_TRUE(first);
    // The caller's, the map's and the scene's.
    EXPECT_EQ(first->GetRefCount(), 3);
    EXPECT_EQ(first->GetID(), 20);
    EXPECT_EQ(scene->GetModelBatchCount(), 1);
    SmartPtr<ISceneNodeBatch> again;
    again.Attach(FindOrCreateBillboardBatch(scene.get(), 20, 2, "Gfx//Path_Dot.png", "billboard.fxo", 0));
    EXPECT_EQ(again.Get(), first.Get());
    // A hit must not enter the batch into the scene a second time.
    EXPECT_EQ(scene->GetModelBatchCount(), 1);
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 1u);
    // Without a scene the answer is null, even though a batch with the same arguments is
    // registered.
    EXPECT_EQ(FindOrCreateBillboardBatch(nullptr, 20, 2, "Gfx//Path_Dot.png", "billboard.fxo", 0), nullptr);
}

TEST_F(SceneNodeUtilTest, AQuadBatchFoundIsHandedBackToTheSceneThatDroppedIt)
{
    SmartPtr<ISceneNodeBatch> quads;
    quads.Attach(FindOrCreateQuadBatch(scene.get(), 0, 17, "icon.png", "quad.fxo", 0));
    ASSERT_TRUE(quads);
    // This ends only the scene's hold; the registry still knows the batch, so the next call finds
    // it instead of making another.
    scene->RemoveModelBatch(quads.Get());
    ASSERT_EQ(scene->GetModelBatchCount(), 0);
    SmartPtr<ISceneNodeBatch> found;
    found.Attach(FindOrCreateQuadBatch(scene.get(), 0, 17, "icon.png", "quad.fxo", 0));
    EXPECT_EQ(found.Get(), quads.Get());
    EXPECT_EQ(scene->GetModelBatchCount(), 1);

    // Once the callers and the scene have let go, the collection drops it.
    scene->RemoveAllModelBatches();
    quads = SmartPtr<ISceneNodeBatch>();
    found = SmartPtr<ISceneNodeBatch>();
    // The registry's own reference does not count as use, but one left in either pointer above
    // would keep the batch registered.
    CollectUnusedSceneNodes(0);
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 0u);
}

TEST_F(SceneNodeUtilTest, ModelBatchesOfEqualColoursAreShared)
{
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    SmartPtr<ISceneNodeBatch> first;
    first.Attach(FindOrCreateModelBatch(scene.get(), 12, 16, "tree.hkb", "batch.fxo", nullptr, red, 1,
                                        KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetID(), 12);
    SmartPtr<ISceneNodeBatch> again;
    again.Attach(FindOrCreateModelBatch(scene.get(), 12, 16, "tree.hkb", "batch.fxo", nullptr, red, 1,
                                        KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, 1));
    EXPECT_EQ(again.Get(), first.Get());
    SmartPtr<ISceneNodeBatch> white;
    // A null array with a count of 1 stands for one opaque white, so this key ends in -1 where the
    // red one ends in -65536, and a second batch is made.
    white.Attach(FindOrCreateModelBatch(scene.get(), 12, 16, "tree.hkb", "batch.fxo", nullptr, nullptr, 1,
                                        KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, 1));
    EXPECT_NE(white.Get(), first.Get());
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 2u);
    EXPECT_EQ(FindOrCreateModelBatch(nullptr, 12, 16, "tree.hkb", "batch.fxo", nullptr, red, 1, KEY_TEST_WHITE,
                                     KEY_TEST_WHITE, KEY_TEST_WHITE, KEY_TEST_WHITE, 1),
              nullptr);
}
