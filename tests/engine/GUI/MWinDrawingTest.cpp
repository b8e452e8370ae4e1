#include "engine/GUI/MWin.h"

#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/ResourceManager.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

namespace
{
using MWinDrawingTest = NullDrawManagerTest;
} // namespace

// The anchor's text sprite comes from the resource cache at once and is
// drawn with by every descendant without one of its own; making it again
// trades the old reference for the new, releasing drops it.
TEST_F(MWinDrawingTest, TheAnchorsTextSpriteServesItsDescendants)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CResourceManager::CreateGlobal();
    {
        MWin anchor;
        anchor.SetName("mwinAnchor");
        MWin screen(&anchor);
        MWin label(&screen);
        EXPECT_EQ(label.GetEffectiveFont(), nullptr);

        anchor.CreateFontSprite();
        CSpriteWrapper* sprite = anchor.GetEffectiveFont();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(label.GetEffectiveFont(), sprite);
        const int32_t held = sprite->GetRefCount();
        anchor.CreateFontSprite();
        EXPECT_EQ(anchor.GetEffectiveFont(), sprite) << "the cache hands out the one sprite of that name";
        EXPECT_EQ(sprite->GetRefCount(), held);
        anchor.ReleaseFontSprite();
        EXPECT_EQ(label.GetEffectiveFont(), nullptr);
        EXPECT_EQ(sprite->GetRefCount(), held - 1);
    }
    CResourceManager::ReleaseGlobal();
}
