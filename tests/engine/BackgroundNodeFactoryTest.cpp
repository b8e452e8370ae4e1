/*
 * Checks which kind of background node the factory functions make, who holds references to it and
 * what they do with bad input. The fixture moves into the test data folder, indexes its images and
 * runs on a recording device that each test starts first. The fitting factory compares the image's
 * size with the rectangle to choose between one picture and tiles; the other two are checked for
 * the plain node they make.
 */
#include "engine/BackgroundNodeFactory.h"

#include "engine/BackgroundNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TiledBackgroundNode.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The install's images over the null device.
class BackgroundNodeFactoryTest : public NullDrawManagerTest
{
protected:
    // The old folder is remembered before the body changes it, since members are initialised
    // first. Image names in the tests are relative to the data folder. The current folder belongs
    // to the whole process, so the destructor has to restore it for later tests.
    BackgroundNodeFactoryTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.png");
    }

    ~BackgroundNodeFactoryTest() override
    {
        // The draw manager is shut down while the global resource manager still exists.
        drawManager.Uninitialize();
        CResourceManager::ReleaseGlobal();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
};
} // namespace

TEST_F(BackgroundNodeFactoryTest, AnImageSmallerThanTheRectangleIsTiled)
{
    ASSERT_EQ(Start(), S_OK);
    struct SCase
    {
        const char* name;
        GFXRect rect;
        bool tiled;
    };
    // The picture is 100 x 60.
    const SCase cases[] = {
        {"wider and higher", {0, 0, 200, 120}, true},
        {"one row higher", {10, 10, 110, 71}, true},
        {"one column wider", {10, 10, 111, 70}, true},
        {"the image's own size", {10, 10, 110, 70}, false},
        {"smaller", {0, 0, 80, 50}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSceneNode> node;
        node.Attach(CreateFittingBackgroundNode(nullptr, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom,
                                                "Gfx\\Images\\Picture100x60.png"));
        ASSERT_TRUE(node);
        // Without a parent the caller holds the one reference, which Attach takes over.
        EXPECT_EQ(node->GetRefCount(), 1);
        EXPECT_EQ(dynamic_cast<CTiledBackgroundNode*>(node.Get()) != nullptr, c.tiled);
        // The tiled node is not a CBackgroundNode, so the cast gives null for it and these checks
        // run for the plain cases.
        if (const CBackgroundNode* plain = dynamic_cast<const CBackgroundNode*>(node.Get())) {
            EXPECT_EQ(plain->GetUpright(), 1);
            EXPECT_NE(plain->GetTexture(), nullptr);
        }
    }
}

TEST_F(BackgroundNodeFactoryTest, AParentTakesTheNodeAsItsChild)
{
    ASSERT_EQ(Start(), S_OK);
    SmartPtr<CSceneNode> parent(new CSceneNode());
    SmartPtr<CSceneNode> plain;
    plain.Attach(CreateBackgroundNode(parent.Get(), 0, 0, 100, 60, "Gfx\\Images\\Picture100x60.png", 1));
    SmartPtr<CSceneNode> fitting;
    // Only the width exceeds the image here, 300 against 100, which is enough for tiles. The two
    // nodes become children in the order they were made.
    fitting.Attach(CreateFittingBackgroundNode(parent.Get(), 0, 0, 300, 60, "Gfx\\Images\\Picture100x60.png"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(fitting);
    ASSERT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetChild(0), plain.Get());
    EXPECT_EQ(parent->GetChild(1), fitting.Get());
    // The caller's reference and the parent's.
    EXPECT_EQ(plain->GetRefCount(), 2);
    EXPECT_NE(dynamic_cast<CTiledBackgroundNode*>(fitting.Get()), nullptr);
}

TEST_F(BackgroundNodeFactoryTest, ATextureGivesOneStretchedPictureOfIt)
{
    ASSERT_EQ(Start(), S_OK);
    // Made before the first factory call, so the counts at the end cover every call in this test.
    CTestLog log;
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(CResourceManager::GetGlobal()->GetTexture("Gfx\\Images\\Checker4.png", true, false));
    ASSERT_TRUE(texture);
    SmartPtr<CSceneNode> node;
    node.Attach(CreateBackgroundNodeFromTexture(texture.Get(), GFXRect{0, 0, 300, 200}));
    const CBackgroundNode* plain = dynamic_cast<const CBackgroundNode*>(node.Get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTexture(), texture.Get());
    // A null texture, an empty name and a null name each give no node, and the error count at the
    // end shows that none is logged as an error.
    EXPECT_EQ(CreateBackgroundNodeFromTexture(nullptr, GFXRect{0, 0, 300, 200}), nullptr);
    EXPECT_EQ(CreateFittingBackgroundNode(nullptr, 0, 0, 300, 200, ""), nullptr);
    EXPECT_EQ(CreateBackgroundNode(nullptr, 0, 0, 300, 200, nullptr, 0), nullptr);

    // A name nobody knows: the fitting factory has no texture to measure
    // and gives nothing, the plain one still gives a node, which says it
    // found nothing.
    EXPECT_EQ(CreateFittingBackgroundNode(nullptr, 0, 0, 300, 200, "Gfx\\Images\\Nowhere.png"), nullptr);
    // The pointer plain refers to the node being replaced here, so it is not used from here on.
    node.Attach(CreateBackgroundNode(nullptr, 0, 0, 300, 200, "Gfx\\Images\\Nowhere.png", 0));
    ASSERT_NE(dynamic_cast<CBackgroundNode*>(node.Get()), nullptr);
    // Exactly one, though two factories were given the name: the fitting one stops before it
    // reaches Set.
    EXPECT_EQ(log.Count("WARNING: CBackgroundNode::Set did not find texture: Gfx\\Images\\Nowhere.png"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}
