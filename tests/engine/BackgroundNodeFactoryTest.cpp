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
    BackgroundNodeFactoryTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.png");
    }

    ~BackgroundNodeFactoryTest() override
    {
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
        {"the image's own size", {10, 10, 110, 70}, false},
        {"smaller", {0, 0, 80, 50}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSceneNode> node;
        node.Attach(CreateBackgroundNodeFromImage("Gfx\\Images\\Picture100x60.png", c.rect));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetRefCount(), 1);
        EXPECT_EQ(dynamic_cast<CTiledBackgroundNode*>(node.Get()) != nullptr, c.tiled);
        if (const CBackgroundNode* plain = dynamic_cast<const CBackgroundNode*>(node.Get())) {
            EXPECT_EQ(plain->GetUpright(), 1);
            EXPECT_NE(plain->GetTexture(), nullptr);
        }
    }
}

TEST_F(BackgroundNodeFactoryTest, ATextureGivesOneStretchedPictureOfIt)
{
    ASSERT_EQ(Start(), S_OK);
    CTestLog log;
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(CResourceManager::GetGlobal()->GetTexture("Gfx\\Images\\Checker4.png", true, false));
    ASSERT_TRUE(texture);
    SmartPtr<CSceneNode> node;
    node.Attach(CreateBackgroundNodeFromTexture(texture.Get(), GFXRect{0, 0, 300, 200}));
    const CBackgroundNode* plain = dynamic_cast<const CBackgroundNode*>(node.Get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTexture(), texture.Get());
    EXPECT_EQ(CreateBackgroundNodeFromTexture(nullptr, GFXRect{0, 0, 300, 200}), nullptr);
    EXPECT_EQ(CreateBackgroundNodeFromImage("", GFXRect{0, 0, 300, 200}), nullptr);

    // A name nobody knows still gives a node, which says it found nothing.
    node.Attach(CreateBackgroundNodeFromImage("Gfx\\Images\\Nowhere.png", GFXRect{0, 0, 300, 200}));
    ASSERT_NE(dynamic_cast<CBackgroundNode*>(node.Get()), nullptr);
    EXPECT_EQ(log.Count("WARNING: CBackgroundNode::Set did not find texture: Gfx\\Images\\Nowhere.png"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}
