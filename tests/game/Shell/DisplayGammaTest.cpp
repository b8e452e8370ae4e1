/*
 * Checks the gamma ramp built from brightness and contrast, first as plain numbers and then on its
 * way from the global preferences through the draw manager to a null device that records its
 * calls.
 */
#include "game/Shell/DisplayGamma.h"

#include "engine/Core/Prefs.h"
#include "engine/Renderer/GFXTypes.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// Brightness shifts every level, contrast scales them about the middle
// grey, and the ends clip: 50 and 50 leave the ramp straight.
TEST(DisplayGamma, TheRampTonesEachLevelAsTheMapViewsDo)
{
    struct SCase
    {
        const char* name;
        int32_t brightness;
        int32_t contrast;
        uint32_t level;
        uint16_t entry;
    };
    // The entries fit (level / 255 - 0.5) * contrast / 50 + 0.5 + (brightness - 50) / 100, clipped
    // to 0..1, times 65535 and rounded. For 48, 53 and level 128 that is 0.00196 * 1.06 + 0.5 -
    // 0.02 = 0.48208, or 31593. Shifting before scaling would give 31514, so this case pins the
    // order.
    const SCase cases[] = {
        {"straight: black", 50, 50, 0, 0},
        {"straight: a middle level", 50, 50, 100, 25700},
        {"straight: white", 50, 50, 255, 65535},
        {"brightness 100 lifts black half way", 100, 50, 0, 32768},
        {"brightness 100 clips white", 100, 50, 255, 65535},
        {"brightness 0 clips the lower half to black", 0, 50, 127, 0},
        {"contrast 75 steepens about the middle", 50, 75, 100, 22166},
        {"contrast 100 clips the top quarter", 50, 100, 192, 65535},
        {"contrast 0 is all middle grey", 50, 0, 255, 32768},
        {"the defaults: a little darker and harder", 48, 53, 255, 65535},
        {"the defaults at the middle", 48, 53, 128, 31593},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXGammaRamp ramp;
        BuildDisplayGammaRamp(c.brightness, c.contrast, ramp);
        EXPECT_EQ(ramp.red[c.level], c.entry);
        EXPECT_EQ(ramp.green[c.level], c.entry);
        EXPECT_EQ(ramp.blue[c.level], c.entry);
    }
}

namespace
{
class DisplayGammaDeviceTest : public NullDrawManagerTest
{
protected:
    // The preferences are global and would otherwise reach later tests.
    ~DisplayGammaDeviceTest() override { SetPrefs(nullptr); }

    CScratchFolder m_Folder;
};
} // namespace

// The preferences' ramp reaches the display device through the renderer.
TEST_F(DisplayGammaDeviceTest, ThePreferencesRampReachesTheDevice)
{
    SetDrawManager(nullptr);
    EXPECT_EQ(ApplyDisplayGamma(), E_FAIL) << "no draw manager";
    SetDrawManager(&drawManager);
    ASSERT_EQ(Start(), S_OK);
    m_Folder.Write("Prefs.ini", "[Video]\nBrightness=100\nContrast=50\n");
    SetPrefs(std::make_unique<CPrefs>(m_Folder.File("Prefs.ini"), 0));
    ASSERT_EQ(ApplyDisplayGamma(), S_OK);
    platform::D3DGAMMARAMP ramp;
    device->GetGammaRamp(0, &ramp);
    // Brightness 100 adds 0.5 to black: 0.5 * 65535 rounds to 32768.
    EXPECT_EQ(ramp.red[0], 32768);
    EXPECT_EQ(ramp.blue[255], 65535);
    // One call in all: the attempt without a draw manager never reached the device.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_GAMMA_RAMP).count, 1u);
}
