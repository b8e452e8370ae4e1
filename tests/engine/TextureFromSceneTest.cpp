/*
 * Runs CreateTextureFromScene against a null graphics device, which counts calls. The fixture
 * creates the global resource manager before a test body runs, and a body that needs a renderer
 * calls Start() itself; the last test leaves that out to reach the failure path. Results are
 * judged by the return code, the output pointer and the device's call counts.
 */
#include "engine/TextureFromScene.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TextureFromSceneTest : public NullDrawManagerTest
{
protected:
    TextureFromSceneTest() { CResourceManager::CreateGlobal(); }
    ~TextureFromSceneTest() override { drawManager.Uninitialize(); }
};

TEST_F(TextureFromSceneTest, RefusesNullArgumentsBeforeMakingATexture)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CScene scene;
    CTextureWrapper* texture = nullptr;
    // The count is taken after Start(), so resources made during start-up do not enter the
    // comparison.
    const uint32_t made = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count;
    EXPECT_EQ(CreateTextureFromScene(&texture, nullptr, 64, 64), E_INVALIDARG);
    EXPECT_EQ(CreateTextureFromScene(nullptr, &scene, 64, 64), E_INVALIDARG);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count, made);
}

TEST_F(TextureFromSceneTest, DrawsTheSceneIntoANewTextureThenIntoTheSameOneAgain)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CScene scene;
    CTextureWrapper* texture = nullptr;
    ASSERT_EQ(CreateTextureFromScene(&texture, &scene, 64, 32), S_OK);
    ASSERT_NE(texture, nullptr);
    SmartPtr<CTextureWrapper> held;
    // Attach takes over the reference the call handed out, so the texture is released when held
    // goes out of scope.
    held.Attach(texture);
    EXPECT_EQ(texture->GetDescription().width, 64u);
    EXPECT_EQ(texture->GetDescription().height, 32u);
    const uint32_t targets = device->GetCall(platform::NULL_CALL_SET_RENDER_TARGET).count;
    EXPECT_GT(targets, 0u);

    // The texture held keeps its size; no second wrapper is made.
    CTextureWrapper* again = texture;
    ASSERT_EQ(CreateTextureFromScene(&again, &scene, 128, 128), S_OK);
    EXPECT_EQ(again, texture);
    EXPECT_EQ(texture->GetDescription().width, 64u);
    // A count above the first call's shows that the scene was drawn again, not that the old
    // picture was merely handed back.
    EXPECT_GT(device->GetCall(platform::NULL_CALL_SET_RENDER_TARGET).count, targets);
}

TEST_F(TextureFromSceneTest, WithoutARendererItFailsAloud)
{
    CScene scene;
    CTextureWrapper* texture = nullptr;
    CTestLog log;
    EXPECT_EQ(CreateTextureFromScene(&texture, &scene, 64, 64), E_FAIL);
    EXPECT_NE(log.Read().find("ERROR: CreateTextureFromScene FAILED - no renderer"), std::string::npos);
    EXPECT_EQ(texture, nullptr);
}
}   // namespace
