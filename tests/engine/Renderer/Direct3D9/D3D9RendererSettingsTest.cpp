/*
 * Checks how the renderer settings enumerate adapters, modes and device options, and how they
 * choose a windowed or full-screen combination from them. Each test shapes the null adapter or
 * sets minimums and preferences, enumerates, searches for the best settings and reads back the
 * choice. The order matters: adapter data, minimums and buffer wishes must be in place before
 * Enumerate, while a preferred resolution is only needed before the search. The later tests also
 * follow the choice into the present parameters and the device creation flags.
 */
#include "engine/Renderer/Direct3D9/D3D9RendererSettings.h"

#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXFormats.h"
#include "tests/engine/Renderer/Direct3D9/NullRendererFixture.h"

#include <gtest/gtest.h>

namespace
{
// The sizes are deliberately out of order, so a test that expects sorted modes can't pass by
// accident. All share one refresh rate, which leaves one mode per size and format.
std::vector<platform::D3DDISPLAYMODE> MakeModes(platform::D3DFORMAT format)
{
    std::vector<platform::D3DDISPLAYMODE> modes;
    for (const auto& size : {std::pair<uint32_t, uint32_t>{1920, 1080}, {800, 600}, {1024, 768}, {1280, 720}}) {
        modes.push_back(platform::D3DDISPLAYMODE{size.first, size.second, 60, format});
    }
    return modes;
}

class SettingsTest : public NullRendererTest
{
protected:
    IRendererSettings& Settings() { return *renderer->GetSettings(); }
    // The pointer is dereferenced unchecked, so a current choice must exist before this is called.
    const GFXAdapterInfo& FirstAdapter()
    {
        // The enumeration is reached through the current choice once made;
        // before, through a windowed choice made for the purpose.
        return *Settings().GetAdapterInfo();
    }
};
} // namespace

// The modes go in as 1920, 800, 1024, 1280 wide and must come out in ascending width, with 800
// first and 1920 last.
TEST_F(SettingsTest, EnumerationListsSortedModesAndUsableCombinations)
{
    adapter->Adapters()[0].modes = MakeModes(platform::D3DFMT_X8R8G8B8);
    Prepare();
    const GFXAdapterInfo& info = FirstAdapter();
    ASSERT_EQ(info.displayModes.size(), 4u);
    EXPECT_EQ(info.displayModes[0].width, 800u);
    EXPECT_EQ(info.displayModes[3].width, 1920u);
    EXPECT_EQ(info.adapterFormats, (std::vector<uint32_t>{GFXFMT_X8R8G8B8}));
    ASSERT_EQ(info.devices.size(), 1u);
    const GFXDeviceInfo& device = *info.devices[0];
    EXPECT_EQ(device.deviceType, GFXDEVTYPE_HAL);
    bool windowed = false;
    bool fullScreen = false;
    // Windowed and full-screen entries share one list, so the two flags gather whether each kind
    // turned up at least once.
    for (const auto& video : device.videoInfos) {
        windowed = windowed || video->windowed;
        fullScreen = fullScreen || !video->windowed;
        // No depth buffer was asked for, so no depth formats are listed; the depth buffer test
        // below shows the opposite case.
        EXPECT_TRUE(video->depthStencilFormats.empty());
        EXPECT_EQ(video->multisampleTypes.front(), 0u);
        EXPECT_EQ(video->vertexProcessingTypes.back(), GFXVP_SOFTWARE);
        EXPECT_EQ(video->presentIntervals.size() > 0, true);
        if (video->windowed) {
            for (uint32_t interval : video->presentIntervals) {
                EXPECT_TRUE(interval != GFXPRESENT_INTERVAL_TWO && interval != GFXPRESENT_INTERVAL_FOUR);
            }
        }
    }
    EXPECT_TRUE(windowed && fullScreen);

    // The windowed choice: the desktop mode, the first options listed and
    // the highest sample count.
    GFXDisplayMode mode;
    Settings().GetDisplayMode(&mode);
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(Settings().GetMultisampleType(), 16u);
    EXPECT_EQ(Settings().GetMaxMultisampleType(), 16u);
    std::vector<GFXResolution> resolutions;
    Settings().GetWindowedResolutions(&resolutions);
    // Two of the four sizes fit the 1024-wide desktop, and two special entries follow them, told
    // apart by the widths 0 and 0xFFFFFFFF. Code that walks this list must not treat those two as
    // real sizes.
    ASSERT_EQ(resolutions.size(), 2u + 2u);   // 800 x 600 and 1024 x 768 fit the desktop
    EXPECT_EQ(resolutions[2].width, 0u);
    EXPECT_EQ(resolutions[3].width, 0xFFFFFFFFu);
}

TEST_F(SettingsTest, AlphaMinimumDiscardsTheAlphaLessBackBuffers)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    // The second argument is the minimum of alpha bits. One bit is enough to rule out every back
    // buffer format, so enumeration still succeeds but both searches come back empty.
    Settings().SetMinimumChannelBits(0, 1);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    EXPECT_FALSE(Settings().FindBestWindowedSettings());
    EXPECT_FALSE(Settings().FindBestFullscreenSettings());
}

TEST_F(SettingsTest, DepthBufferListsTheFormatsTheAdapterMatches)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    Settings().SetUsesDepthBuffer(true);
    // A single stencil bit as minimum removes D16 from the list and leaves D24S8 at its front,
    // which is also the format chosen.
    Settings().SetMinimumStencilBits(1);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_TRUE(Settings().FindBestWindowedSettings());
    const GFXVideoInfo* video = Settings().GetVideoInfo();
    Settings().SetWindowed(true);
    video = Settings().GetVideoInfo();
    ASSERT_NE(video, nullptr);
    ASSERT_FALSE(video->depthStencilFormats.empty());
    EXPECT_EQ(video->depthStencilFormats.front(), GFXFMT_D24S8);
    for (uint32_t format : video->depthStencilFormats) {
        EXPECT_NE(format, GFXFMT_D16);   // no stencil bits
    }
    EXPECT_EQ(Settings().GetDepthStencilFormat(), GFXFMT_D24S8);
}

TEST_F(SettingsTest, WindowedChoiceFollowsASixteenBitDesktop)
{
    // This is a reference into the adapter's own list, so the edits take effect there; they must
    // be made before Prepare.
    auto& system = adapter->Adapters()[0];
    system.modes = MakeModes(platform::D3DFMT_R5G6B5);
    system.desktop = platform::D3DDISPLAYMODE{1024, 768, 60, platform::D3DFMT_R5G6B5};
    Prepare();
    Settings().SetWindowed(true);
    ASSERT_NE(Settings().GetVideoInfo(), nullptr);
    EXPECT_EQ(Settings().GetVideoInfo()->adapterFormat, GFXFMT_R5G6B5);
    EXPECT_EQ(Settings().GetBackBufferFormat(), GFXFMT_R5G6B5);
}

// The desktop format is set to one that no enumerated combination uses. Enumerate still returns
// S_OK, and the problem shows only when a windowed choice is sought.
TEST_F(SettingsTest, WindowedChoiceFailsWithoutACombinationOnTheDesktopFormat)
{
    adapter->Adapters()[0].desktop = platform::D3DDISPLAYMODE{1024, 768, 60, platform::D3DFMT_X1R5G5B5};
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    EXPECT_FALSE(Settings().FindBestWindowedSettings());
}

TEST_F(SettingsTest, PreferredResolutionReplacesTheModeOnlyWhenListed)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    // No mode is 1000 x 700, so the preference is ignored instead of rounded to a near size, and
    // the mode stays at 1024 x 768.
    Settings().SetPreferredResolution(1000, 700);
    ASSERT_TRUE(Settings().FindBestFullscreenSettings());
    GFXDisplayMode mode;
    Settings().GetDisplayMode(&mode);
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_FALSE(Settings().IsWindowed());

    // A new preference takes effect with a new search; enumerating again isn't needed.
    Settings().SetPreferredResolution(1280, 720);
    ASSERT_TRUE(Settings().FindBestFullscreenSettings());
    Settings().GetDisplayMode(&mode);
    EXPECT_EQ(mode.width, 1280u);
    EXPECT_EQ(mode.height, 720u);
    std::vector<GFXResolution> resolutions;
    Settings().GetFullscreenResolutions(&resolutions);
    // The four listed sizes are followed by one extra entry, where the windowed list has two.
    EXPECT_EQ(resolutions.size(), 4u + 1u);
}

// A virtual screen lists its own size only: a window of another size still
// gets a back buffer of its client area, not the desktop's; a listed
// preferred size still wins, and without a window the desktop stands.
TEST_F(SettingsTest, WindowedBackBufferTakesTheWindowsSizeWhenNoModeHasIt)
{
    struct SCase
    {
        uint32_t preferredWidth, preferredHeight;
        int32_t windowWidth, windowHeight;
        uint32_t width, height;
    };
    const SCase cases[] = {
        {800, 600, 800, 600, 800, 600},        // Xvfb: 1280 x 1024 only
        {1280, 1024, 800, 600, 1280, 1024},    // listed: the preference
        {800, 600, 0, 0, 1280, 1024},          // no window known: the desktop
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preferredWidth << " x " << c.preferredHeight << " in a "
                                        << c.windowWidth << " x " << c.windowHeight << " window");
        auto& system = adapter->Adapters()[0];
        system.desktop = platform::D3DDISPLAYMODE{1280, 1024, 60, platform::D3DFMT_X8R8G8B8};
        system.modes = {system.desktop};
        // Every case gets its own renderer, because preferences persist and a second Enumerate
        // appends to the first one's results. The adapter is changed beforehand so that this
        // renderer enumerates the new mode list.
        CD3D9Renderer* fresh = new CD3D9Renderer();
        fresh->AddRef();
        ASSERT_EQ(fresh->Create(nullptr), S_OK);
        IRendererSettings& settings = *fresh->GetSettings();
        ASSERT_EQ(settings.Enumerate(nullptr), S_OK);
        settings.SetPreferredResolution(c.preferredWidth, c.preferredHeight);
        void* out = nullptr;
        ASSERT_TRUE(settings.QueryInterface(GFXIID_RENDERER_SETTINGS9, &out));
        // The window's size has to be known before the search below. A zero size stands for no
        // window and leads to the desktop's 1280 x 1024.
        static_cast<ID3D9RendererSettings*>(out)->SetWindowRect(0, 0, c.windowWidth, c.windowHeight);
        ASSERT_TRUE(settings.FindBestWindowedSettings());
        settings.SetWindowed(true);
        GFXPresentParameters parameters;
        settings.GetPresentParameters(&parameters);
        EXPECT_EQ(parameters.backBufferWidth, c.width);
        EXPECT_EQ(parameters.backBufferHeight, c.height);
        fresh->Release();
    }
}

TEST_F(SettingsTest, FullScreenChoicePrefersTheDesktopsFormatOnTheSecondAdapter)
{
    // This is a copy, so changing it leaves the adapter's own entry intact, and second is then
    // copied from that unchanged entry.
    auto first = adapter->Adapters()[0];
    first.modes = MakeModes(platform::D3DFMT_R5G6B5);
    first.desktop.Format = platform::D3DFMT_X8R8G8B8;   // no full-screen mode on the desktop's format
    auto second = adapter->Adapters()[0];
    adapter->SetAdapters({first, second});
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_TRUE(Settings().FindBestFullscreenSettings());
    // The first adapter has full-screen modes, but only in R5G6B5, which differs from its desktop
    // format. The second offers a match, so ordinal 1 wins although it comes later.
    EXPECT_EQ(Settings().GetAdapterOrdinal(), 1u);
    EXPECT_EQ(Settings().GetVideoInfo()->adapterFormat, GFXFMT_X8R8G8B8);
}

TEST_F(SettingsTest, SecondEnumerationAppendsBehindTheFirst)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_TRUE(Settings().FindBestWindowedSettings());
    Settings().SetWindowed(true);
    // The first adapter record is chosen; the second call's stands behind it
    // and, listing each display format twice, holds every mode twice.
    EXPECT_EQ(Settings().GetAdapterInfo()->displayModes.size(), 4u);
}

TEST_F(SettingsTest, ConfirmCallbackFiltersVertexProcessing)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    // The callback is asked about each vertex processing type and keeps only software. Passing
    // nullptr, as the other tests do, filters nothing.
    ASSERT_EQ(Settings().Enumerate([](const GFXCaps&, GFXVERTEXPROCESSINGTYPE type, uint32_t, uint32_t) {
        return type == GFXVP_SOFTWARE;
    }),
              S_OK);
    ASSERT_TRUE(Settings().FindBestWindowedSettings());
    Settings().SetWindowed(true);
    EXPECT_EQ(Settings().GetVideoInfo()->vertexProcessingTypes, (std::vector<uint32_t>{GFXVP_SOFTWARE}));
    EXPECT_EQ(Settings().GetVertexProcessing(), GFXVP_SOFTWARE);
}

TEST_F(SettingsTest, PresentParametersAndFlagsFollowTheChoice)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    Settings().SetUsesDepthBuffer(true);
    Settings().SetDeviceClip(true);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_TRUE(Settings().FindBestWindowedSettings());
    Settings().SetWindowed(true);
    GFXPresentParameters parameters;
    Settings().GetPresentParameters(&parameters);
    EXPECT_EQ(parameters.backBufferWidth, 1024u);
    EXPECT_EQ(parameters.backBufferCount, 1u);
    EXPECT_EQ(parameters.fullScreen, 0);
    EXPECT_EQ(parameters.enableAutoDepthStencil, 1);
    // Both flags come from the wishes set before enumeration: one from the depth buffer, the other
    // from device clipping.
    EXPECT_EQ(parameters.flags, GFXPRESENTFLAG_DISCARD_DEPTHSTENCIL | GFXPRESENTFLAG_DEVICECLIP);

    void* out = nullptr;
    ASSERT_TRUE(Settings().QueryInterface(GFXIID_RENDERER_SETTINGS9, &out));
    auto* d3dSettings = static_cast<ID3D9RendererSettings*>(out);
    d3dSettings->SetCreateFlags(true, false, false, false, false, false, true);
    // The starting values are the reverse of the expected ones, so a getter that wrote nothing
    // would be noticed.
    bool pure = false;
    bool multithreaded = true;
    d3dSettings->GetCreateFlags(&pure, &multithreaded);
    EXPECT_TRUE(pure);
    EXPECT_FALSE(multithreaded);
    // Of the seven switches only the first and last were set, giving the pure device and FPU
    // preserve bits and no others.
    EXPECT_EQ(d3dSettings->GetCreateFlagsWord(), platform::D3DCREATE_PUREDEVICE | platform::D3DCREATE_FPU_PRESERVE);
}

TEST_F(SettingsTest, MinimumsFilterTheModesEnumerated)
{
    auto modes = MakeModes(platform::D3DFMT_X8R8G8B8);
    for (platform::D3DDISPLAYMODE mode : MakeModes(platform::D3DFMT_R5G6B5)) {
        modes.push_back(mode);
    }
    adapter->Adapters()[0].modes = modes;
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    // Both minimums are inclusive: 1024 x 768 just meets the width and 1280 x 720 just meets the
    // height. Of the eight modes, 8 colour bits remove the four in R5G6B5 and the resolution
    // removes 800 x 600, which leaves three.
    Settings().SetMinimumResolution(1024, 720);
    Settings().SetMinimumChannelBits(8, 0);
    ASSERT_EQ(Settings().Enumerate(nullptr), S_OK);
    ASSERT_TRUE(Settings().FindBestFullscreenSettings());
    const GFXAdapterInfo& info = *Settings().GetAdapterInfo();
    ASSERT_EQ(info.displayModes.size(), 3u);   // 1024 x 768, 1280 x 720, 1920 x 1080 in 32 bits
    EXPECT_EQ(info.displayModes[0].width, 1024u);
    EXPECT_EQ(info.adapterFormats, (std::vector<uint32_t>{GFXFMT_X8R8G8B8}));
}
