#include "game/platform/SoundSystem.h"

#include "platform/sound/SoundLibrary.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t LOOPBACK_TICK_FRAMES = 882; // 20 ms at 44,100 Hz

// One tick of the mix: the system's tick, then 20 ms rendered; the level is
// the root mean square of the left channel, 1 for full scale.
float RenderTick(CSoundSystem& system)
{
    system.Update();
    std::vector<int16_t> frames(2 * LOOPBACK_TICK_FRAMES, 0);
    EXPECT_EQ(platform::RenderLoopback(system.GetDigitalDriver(), frames.data(), LOOPBACK_TICK_FRAMES),
              LOOPBACK_TICK_FRAMES);
    double sum = 0.0;
    for (int32_t frame = 0; frame < LOOPBACK_TICK_FRAMES; ++frame) {
        const double value = frames[2 * frame] / 32768.0;
        sum += value * value;
    }
    return float(std::sqrt(sum / LOOPBACK_TICK_FRAMES));
}

// The sample install folder's sounds through the real library: what the
// recording library cannot show is that the calls make sound.
TEST(SoundSystemLoopback, EffectAndMusicSoundAndStoppedMusicStaysSilent)
{
    CSoundSystem system(platform::CreateOpenALSoundLibrary(platform::ESoundOutput::Loopback));
    ASSERT_NE(system.Startup(), 0);
    ASSERT_NE(system.GetDigitalDriver(), nullptr);
    system.RegisterSoundFolders(GetTestDataDir());

    ASSERT_EQ(system.Play("click_equip", 1, 0), 1);
    EXPECT_GT(RenderTick(system), 0.05f) << "a tone at a quarter of full scale";
    for (int tick = 0; tick < 10; ++tick) {
        RenderTick(system);
    }
    EXPECT_LT(RenderTick(system), 0.001f) << "the 100 ms effect has ended";

    ASSERT_EQ(system.Play("ThemeB", 0, 0), 1);
    const float full = RenderTick(system);
    EXPECT_GT(full, 0.05f);
    system.SetMusicVolume(0.5f);
    RenderTick(system);
    EXPECT_NEAR(RenderTick(system), full * 0.5f, full * 0.05f);

    ASSERT_EQ(system.StopFormat(SOUND_FORMAT_MUSIC), 1);
    RenderTick(system);
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_LT(RenderTick(system), 0.001f) << "tick " << tick;
    }
    system.Resume(SOUND_FORMAT_MUSIC);
    RenderTick(system);
    EXPECT_GT(RenderTick(system), 0.02f);
}
} // namespace
