#include "game/SceneNodes/EffectRenderNode.h"

#include "engine/Scene.h"
#include "tests/engine/RecordingEffectRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(EffectRenderNodeTest, DrawsTheRenderersEffectsOfItsSceneWhenThereIsOne)
{
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CEffectRenderNode> node(new CEffectRenderNode());
    EXPECT_TRUE(node->IsDeferredRender());
    void* face = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_EFFECT_RENDER_NODE, &face));
    static_cast<IEffectRenderNode*>(face)->Release();

    // Without a renderer the node draws nothing and succeeds.
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    {
        CRecordingEffectRenderer renderer;
        EXPECT_EQ(node->Render(scene.get()), S_OK);
        ASSERT_EQ(renderer.RenderedScenes().size(), 1u);
        EXPECT_EQ(renderer.RenderedScenes()[0], scene.get());
        // Outside a scene there are no effects to draw.
        EXPECT_EQ(node->Render(nullptr), S_OK);
        EXPECT_EQ(renderer.RenderedScenes().size(), 1u);
    }

    // The editor's node without an open particle editor updates quietly.
    SmartPtr<CEffectEditorRenderNode> editor(new CEffectEditorRenderNode());
    EXPECT_EQ(editor->Update(0.1f), S_OK);
    EXPECT_TRUE(editor->IsDeferredRender());
}
} // namespace
