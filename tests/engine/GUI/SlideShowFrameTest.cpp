/*
 * Steps a slideshow by hand and watches which image it shows and how far it has faded in. Time
 * passes only through Advance, or through a tick message that leads to it, so runs are repeatable
 * and need no waiting. An image fades in, fades out, and the next one takes its place at the
 * bottom of the fade. The shared helper owns a parent window with the slideshow as its child and
 * can step until the image name changes.
 */
#include "engine/GUI/SlideShowFrame.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A slideshow of the named images under a plain parent.
struct SShow
{
    explicit SShow(std::initializer_list<const char*> images, bool random)
    {
        show = new CSlideShowFrame(&parent);
        for (const char* image : images) {
            show->AddImage(image);
        }
        show->SetRandomOrder(random);
    }
    ~SShow() { parent.DeleteAllChildren(); }

    // Steps of ms until the image changes; the name then shown.
    std::string NextImage(uint32_t ms = 100)
    {
        const std::string before = show->GetCurrentImageName();
        // The limit makes a show that never switches return "(none)" instead of hanging; at 100 ms
        // a step it allows 100 seconds, far beyond one fade in and out.
        for (int step = 0; step < 1000; ++step) {
            show->Advance(ms);
            if (show->GetCurrentImageName() != before) {
                return show->GetCurrentImageName();
            }
        }
        return "(none)";
    }

    MWin parent;
    CSlideShowFrame* show = nullptr;   // a child of parent
};

TEST(SlideShowFrame, InOrderTheFirstSwitchShowsImageZeroAndTheRestWrap)
{
    SShow s({"a.png", "b.png", "c.png"}, false);
    // No image is shown until the first Advance, which makes the first switch, here to image zero.
    s.show->Advance(100);
    EXPECT_EQ(s.show->GetCurrentImageName(), "a.png");
    EXPECT_EQ(s.NextImage(), "b.png");
    EXPECT_EQ(s.NextImage(), "c.png");
    EXPECT_EQ(s.NextImage(), "a.png");
}

TEST(SlideShowFrame, InRandomOrderNoImageShowsTwiceRunning)
{
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        // The generator is seeded before the show draws from it, so a given seed gives the same
        // order each run.
        platform::CrtSrand(seed);
        SShow s({"a.png", "b.png", "c.png"}, true);
        s.show->Advance(100);
        // The current index starts at 0 and the draw leaves it out.
        EXPECT_NE(s.show->GetCurrentIndex(), 0u);
        for (int i = 0; i < 5; ++i) {
            const std::string before = s.show->GetCurrentImageName();
            EXPECT_NE(s.NextImage(), before);
        }
    }
}

TEST(SlideShowFrame, OneImageNeverFadesOrChanges)
{
    SShow s({"only.png"}, false);
    for (int i = 0; i < 100; ++i) {
        s.show->Advance(100);
    }
    // Even the first switch needs a second image, so the name stays empty after 10 seconds, about
    // twice the length of a fade.
    EXPECT_EQ(s.show->GetCurrentImageName(), "");
    EXPECT_FLOAT_EQ(s.show->GetFadeValue(), 0.0f);
    SShow empty({}, true);
    // With no images and random order, a step must cope with having nothing to draw from.
    empty.show->Advance(100);
    EXPECT_EQ(empty.show->GetImageCount(), 0u);
}

TEST(SlideShowFrame, EachFadeTakesAboutFivePointOneSeconds)
{
    SShow s({"a.png", "b.png"}, false);
    s.show->Advance(100);
    // Starts at 100 to count the Advance just above, which already belongs to the fade in.
    uint32_t upMs = 100;
    while (s.show->GetFadeDirection() > 0.0f && upMs < 20000) {
        s.show->Advance(100);
        upMs += 100;
    }
    uint32_t downMs = 0;
    // The fade out ends where the name changes, since the switch happens at the bottom. The time
    // limit keeps a stuck fade from looping forever.
    while (s.show->GetCurrentImageName() == "a.png" && downMs < 20000) {
        s.show->Advance(100);
        downMs += 100;
    }
    // 50/255 of full opacity a second: 5.1 s each way, to the step.
    EXPECT_GE(upMs, 5100u);
    EXPECT_LE(upMs, 5300u);
    EXPECT_GE(downMs, 5100u);
    EXPECT_LE(downMs, 5300u);
    EXPECT_EQ(s.show->GetCurrentImageName(), "b.png");
}

TEST(SlideShowFrame, AnOpacityRangeBoundsTheFade)
{
    SShow s({"a.png", "b.png"}, false);
    s.show->SetOpacityRange(0.3f, 0.9f);
    float highest = 0.0f;
    // The range of 0.6 takes about 3.1 seconds each way, so these 20 seconds cover several
    // switches. One step changes the fade by about 0.02, and the bounds of 0.28 and 0.93 leave
    // room for overshooting by a step.
    for (int i = 0; i < 200; ++i) {
        s.show->Advance(100);
        highest = std::max(highest, s.show->GetFadeValue());
        // Every switch starts at the minimum; the value never rests below it.
        EXPECT_GE(s.show->GetFadeValue(), 0.28f);
    }
    EXPECT_LT(highest, 0.93f);
    EXPECT_GT(highest, 0.88f);
    // Reset forgets the images and starts faded out.
    s.show->ResetSlideShow();
    EXPECT_EQ(s.show->GetImageCount(), 0u);
    EXPECT_FLOAT_EQ(s.show->GetFadeValue(), 0.0f);
}

intptr_t AnswerNine(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/, uintptr_t /*data*/)
{
    // An answer distinct from the slideshow's own 1, so the result shows which of the two handled
    // a message.
    return 9;
}

TEST(SlideShowFrame, TakesTheUpdateMessageAndPassesTheRestOn)
{
    SShow s({"a.png", "b.png"}, false);
    s.parent.SetMessageCallback(&AnswerNine);
    // The tick's parameter is the elapsed time in milliseconds; this first one already brings up
    // image zero.
    EXPECT_EQ(s.show->CallMessageCallback(MakeMWinMessage(MWIN_TICK, s.show->GetId()), 100, 0), 1);
    EXPECT_EQ(s.show->GetCurrentImageName(), "a.png");
    EXPECT_TRUE(s.show->IsRegisteredForUpdates());
    EXPECT_EQ(s.show->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, s.show->GetId()), 0, 0), 9);

    SLayoutRecord record;
    record.SetType(LAYOUT_TYPE_SLIDE_SHOW, "SlideShow");
    record.name = "Glow";
    record.width = 20;
    record.height = 20;
    EXPECT_NE(dynamic_cast<CSlideShowFrame*>(CreateControlFromLayout(&s.parent, nullptr, record, 0)), nullptr);
}
} // namespace
