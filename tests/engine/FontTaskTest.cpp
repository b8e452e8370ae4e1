#include "engine/FontTask.h"

#include "engine/GUI/MWin.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CreateSpriteTask.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StaticText.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/IGFXFont.h"
#include "engine/Renderer/IGFXSprite.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateDynamicFontTask.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>

namespace
{
const char* const DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using FontTaskTest = NullDrawManagerTest;
} // namespace

TEST_F(FontTaskTest, MakesARealFontOnTheDeviceAndDrawsItThroughASprite)
{
    ASSERT_TRUE(std::filesystem::exists(DEJAVU_SANS)) << "install fonts-dejavu-core (tools/setup)";
    ASSERT_TRUE(SUCCEEDED(Start()));
    CResourceManager::CreateGlobal();
    CTestLog log;
    CFontManager& fonts = *drawManager.GetFontManager();
    std::string family;
    ASSERT_TRUE(fonts.RegisterFontFile(DEJAVU_SANS, family));
    ASSERT_EQ(family, "DejaVu Sans");
    std::string key;
    ASSERT_EQ(fonts.AddFontByPoints(key, family.c_str(), 10, false, false, true), S_OK);
    EXPECT_EQ(key, "DejaVu Sans-13");
    EXPECT_EQ(log.Count("Loaded font DejaVu Sans-13 "), 1u);

    SmartPtr<CFontWrapper> font;
    font.Attach(fonts.FindFont(key));
    ASSERT_TRUE(font);
    EXPECT_GT(font->GetLineHeight(), 13);
    EXPECT_GT(font->GetCharWidth('W'), font->GetCharWidth('i'));
    EXPECT_GT(font->GetCharWidth(' '), 0);
    EXPECT_GT(font->GetCharWidth(0xE9), 0);   // Latin-1 letters measure too
    EXPECT_EQ(font->GetCharWidth('\n'), 0);
    EXPECT_GT(font->GetCodePointWidth(0x2026), 0);

    CSpriteWrapper* spriteWrapper = nullptr;
    SmartPtr<CCreateSpriteTask> task(new CCreateSpriteTask("TextSprite", &spriteWrapper));
    drawManager.AddTask(task.Get());
    ASSERT_TRUE(task->IsCompleted());
    ASSERT_NE(spriteWrapper, nullptr);
    SmartPtr<IGFXSprite> sprite;
    sprite.Attach(static_cast<IGFXSprite*>(spriteWrapper->GetSprite()));
    ASSERT_TRUE(sprite);

    // Sprites draw inside the frame's scene.
    ASSERT_EQ(device->BeginScene(), S_OK);
    ASSERT_EQ(sprite->Begin(0x131), S_OK);
    EXPECT_GT(fonts.DrawText(key, "Caf\xC3\xA9 \xE2\x80\xA6", GFXRect{0, 0, 200, 40}, 0x111, 0xFFFFFFFF,
                             sprite.Get(), 1, false, 0xFF000000, 0, false, 0),
              0);
    EXPECT_EQ(sprite->GetDrawCallCount(), 0u);   // still batched
    EXPECT_EQ(sprite->End(), S_OK);
    EXPECT_EQ(sprite->GetDrawCallCount(), 1u);   // shadow and text share the atlas: one draw

    // Across a device loss the atlas stays and the font draws again.
    drawManager.OnDeviceLost();
    sprite->OnLostDevice();
    EXPECT_NE(sprite->Begin(0x131), S_OK);
    sprite->OnResetDevice();
    drawManager.OnDeviceRestored();
    ASSERT_EQ(sprite->Begin(0x131), S_OK);
    fonts.DrawText(key, "again", GFXRect{0, 0, 200, 40}, 0, 0xFFFFFFFF, sprite.Get(), 0, false, 0, 0, false, 0);
    EXPECT_EQ(sprite->End(), S_OK);
    EXPECT_EQ(sprite->GetDrawCallCount(), 2u);

    // Without a sprite in a batch the font draws at once through its own;
    // glyphs outside the rectangle are cut unless the format says no clip.
    struct SClip
    {
        const char* name;
        int32_t width;
        uint32_t format;
        uint32_t triangles;
    };
    const int32_t widthOfA = font->GetCharWidth('a');
    const SClip clips[] = {
        {"room for both", 100, 0x20, 4},
        {"the second glyph cut", widthOfA, 0x20, 2},
        {"no clip", widthOfA, 0x120, 4},
    };
    for (const SClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        fonts.DrawText(key, "aa", GFXRect{10, 10, 10 + clip.width, 40}, clip.format, 0xFFFFFFFF, nullptr, 0, false,
                       0, 0, false, 0);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).args[1], clip.triangles);
    }
    device->EndScene();
    spriteWrapper->Release();
}

TEST_F(FontTaskTest, SmoothingFadesTheGlyphEdges)
{
    struct SCase
    {
        uint8_t alpha;
        uint8_t faded;
    };
    const SCase cases[] = {{255, 255}, {251, 225}, {241, 204}, {231, 173}, {221, 143}, {201, 110}, {200, 100}, {0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        EXPECT_EQ(CDrawManager::FadeGlyphAlpha(c.alpha), c.faded);
    }
    EXPECT_EQ(drawManager.FadeFontGlyphs(nullptr), E_INVALIDARG);
}

TEST_F(FontTaskTest, ASpriteTaskWaitsForTheCache)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CTestLog log;
    CSpriteWrapper* sprite = nullptr;
    SmartPtr<CCreateSpriteTask> task(new CCreateSpriteTask("Waiting", &sprite));
    EXPECT_FALSE(task->PerformTask());
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(log.Count("WARNING: CCreateSpriteTask: Unable to get sprite: Waiting"), 1u);
    CResourceManager::CreateGlobal();
    EXPECT_TRUE(task->PerformTask());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRefCount(), 2);   // the owner's and the cache's
    sprite->Release();
}

TEST(UpdateDynamicFont, WalksDownTheHeightTableUntilTheTextFits)
{
    CFakeFontDrawManager drawManager;
    SetDrawManager(&drawManager);
    CFontManager& fonts = *drawManager.GetFontManager();
    struct SCase
    {
        const char* name;
        int32_t maxHeight;
        const char* text;
        int32_t width;
        int32_t height;
        const char* key;
        const char* fitted;
    };
    // The fake fonts measure alike at every height: text either fits at the
    // first height tried or at none, and then the walk ends at -8.
    const SCase cases[] = {
        {"fits at the asked height", -24, "ab cd", 100, 20, "Sans-24", "ab cd"},
        {"between two entries takes the smaller", -25, "ab cd", 100, 20, "Sans-24", "ab cd"},
        {"wrapped to the width", -24, "ab cd", 30, 40, "Sans-24", "ab\ncd"},
        {"never fits", -24, "abcdefghijkl", 50, 10, "Sans-8", "abcdefghijkl"},
        {"above the table", -500, "ab", 100, 20, "Sans-128", "ab"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDynamicFontFit fit;
        fit.face = "Sans";
        fit.maxHeight = c.maxHeight;
        fit.text = c.text;
        fit.width = c.width;
        fit.height = c.height;
        fit.format = 0x10;
        EXPECT_EQ(FitDynamicFont(fonts, fit), S_OK);
        EXPECT_EQ(fit.fontKey, c.key);
        EXPECT_EQ(fit.fittedText, c.fitted);
    }
    SDynamicFontFit faceless;
    EXPECT_EQ(FitDynamicFont(fonts, faceless), E_FAIL);
    SmartPtr<CUpdateDynamicFontTask> none(new CUpdateDynamicFontTask(nullptr));
    EXPECT_TRUE(none->PerformTask());

    // The task reads the window's font record, size, format and text and
    // keeps the font and the wrapped text for the main thread to take: it
    // never writes into the window itself.
    MWin window;
    SMWinFontRecord record;
    record.face = "Sans";
    record.height = -24;
    window.SetFontRecord(record, true);
    window.SetSize(30, 40);
    window.SetTextFormatFlags(0x10);
    window.SetText("ab cd");
    SmartPtr<CUpdateDynamicFontTask> task(new CUpdateDynamicFontTask(&window));
    std::string fontKey;
    std::string fitted;
    EXPECT_EQ(task->TakeFit(fontKey, fitted), CUpdateDynamicFontTask::EResult::Pending);
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->TakeFit(fontKey, fitted), CUpdateDynamicFontTask::EResult::Fitted);
    EXPECT_EQ(fontKey, "Sans-24");
    EXPECT_EQ(fitted, "ab\ncd");
    EXPECT_STRNE(window.GetFontName(), "Sans-24");

    // Queued for the graphics thread, then the window is deleted: the task
    // completes without touching it.
    drawManager.SetGraphicsThreadEnabled(true);
    auto gone = std::make_unique<MWin>();
    gone->SetFontRecord(record, true);
    gone->SetSize(30, 40);
    gone->SetText("ab cd");
    SmartPtr<CUpdateDynamicFontTask> late(new CUpdateDynamicFontTask(gone.get()));
    drawManager.AddTask(late.Get());
    EXPECT_FALSE(late->IsCompleted());
    gone.reset();
    drawManager.RunTaskPass();
    EXPECT_TRUE(late->IsCompleted());
    EXPECT_EQ(late->TakeFit(fontKey, fitted), CUpdateDynamicFontTask::EResult::None);

    // A dynamic-font label takes its fit on the main thread, when it next
    // builds its node, never while the graphics thread could be reading it.
    MWin owner;
    StaticText label(&owner, nullptr, NextControlId(), 0);
    label.SetFontRecord(record, true);
    label.SetSize(30, 40);
    label.SetTextFormatFlags(0x10);
    label.SetText("ab cd");
    drawManager.RunTaskPass();
    EXPECT_STRNE(label.GetFontName(), "Sans-24");
    label.UpdateNodeTree(nullptr, false);
    EXPECT_STREQ(label.GetFontName(), "Sans-24");
    EXPECT_EQ(label.GetFullText(), "ab\ncd");
    drawManager.SetGraphicsThreadEnabled(false);
    drawManager.Uninitialize();
    SetDrawManager(nullptr);
}
