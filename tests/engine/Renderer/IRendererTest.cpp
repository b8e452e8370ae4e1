/*
 * Checks how IRenderer passes calls on to the settings object installed in it, and what it answers
 * when none is installed. The fixture installs a scripted settings object and keeps a plain
 * pointer to it, so a test can call the renderer and then look at the stored values directly. The
 * script decides only whether a search for windowed or full-screen settings succeeds; flags,
 * sample counts and resolution lists are handled by IRendererSettings itself. The last test uses
 * the settings without a renderer.
 */
#include "engine/Renderer/IRenderer.h"

#include "engine/Renderer/IRendererSettings.h"
#include "tests/engine/Renderer/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Settings whose two choices answer as the test says; the stored values are
// IRendererSettings' own.
class CScriptedSettings : public IRendererSettings
{
public:
    bool QueryInterface(uint32_t, void** out) override
    {
        *out = nullptr;
        return false;
    }
    HRESULT Enumerate(ConfirmDeviceCallback) override { return S_OK; }
    bool FindBestFullscreenSettings() override { return m_FullscreenFound; }
    bool FindBestWindowedSettings() override { return m_WindowedFound; }
    void GetPresentParameters(GFXPresentParameters*) override {}

    // A chosen adapter for both kinds of play, so the resolution lists fill.
    void ChooseAdapter(std::vector<GFXDisplayMode> modes)
    {
        auto adapter = std::make_unique<GFXAdapterInfo>();
        adapter->displayModes = std::move(modes);
        // Both choices hold plain pointers to the same adapter, taken before the move below
        // empties the local owner. The adapter lives on the heap, so it stays in place when
        // m_Adapters grows.
        m_WindowedChoice.adapter = adapter.get();
        m_FullscreenChoice.adapter = adapter.get();
        m_Adapters.push_back(std::move(adapter));
        // Has to follow the assignment of the adapters, since a build without a chosen adapter
        // produces no entries.
        BuildWindowedResolutions();
        BuildFullscreenResolutions();
    }
    // The count includes the marker entries at the end of the list, not just the display modes:
    // two modes give 4.
    size_t GetWindowedResolutionCount() const { return m_WindowedChoice.resolutions.size(); }
    size_t GetFullscreenResolutionCount() const { return m_FullscreenChoice.resolutions.size(); }

    bool m_WindowedFound = false;
    bool m_FullscreenFound = false;
};

class RendererWithSettings : public ::testing::Test
{
protected:
    RendererWithSettings()
    {
        auto owned = std::make_unique<CScriptedSettings>();
        // Read before the move, after which owned is null. The pointer is good only while the
        // renderer keeps these settings.
        settings = owned.get();
        renderer.InstallSettings(std::move(owned));
    }
    CRecordingRenderer renderer;
    CScriptedSettings* settings = nullptr;   // owned by the renderer
};
} // namespace

TEST(IRenderer, ForwardsAnswerTheirDefaultsWithoutSettings)
{
    CRecordingRenderer renderer;
    EXPECT_TRUE(renderer.IsWindowed());
    EXPECT_EQ(renderer.GetDeviceType(), GFXDEVTYPE_HAL);
    EXPECT_EQ(renderer.GetVertexProcessing(), GFXVP_HARDWARE);
    EXPECT_EQ(renderer.GetPreferredVertexProcessing(), 0x7FFFFFFFu);
    EXPECT_EQ(renderer.GetPreferredMultisampleType(), 0x7FFFFFFFu);
    EXPECT_EQ(renderer.GetMaxMultisampleType(), 0x7FFFFFFFu);
    EXPECT_EQ(renderer.GetMultisampleType(), 0u);
    EXPECT_EQ(renderer.Enumerate(nullptr), E_FAIL);
    // Filled with non-zero values so that the zero sum below proves that the call cleared the
    // members and did not just return.
    GFXDisplayMode mode{1, 2, 3, 4};
    renderer.GetDisplayMode(&mode);
    EXPECT_EQ(mode.width + mode.height + mode.refreshRate + mode.format, 0u);
    uint32_t width = 7;
    uint32_t height = 7;
    renderer.GetPreferredResolution(&width, &height);
    EXPECT_EQ(width + height, 0u);
    EXPECT_EQ(renderer.GetDriver(), nullptr);
    bool windowed = true;
    EXPECT_EQ(renderer.FindBestSettings(&windowed), E_FAIL);
}

// A plain set keeps 2 and 16 but turns 1 and 17 into 0, while the forced set stores the value as
// given. The unforced 17 comes right after 16, so the 0 shows that a refused value resets the
// stored one instead of leaving the earlier one in place.
TEST_F(RendererWithSettings, PreferredMultisamplingAcceptsOnlySampleCounts)
{
    struct SCase { uint32_t value; bool forced; uint32_t stored; };
    const SCase cases[] = {
        {1, false, 0}, {0, false, 0}, {2, false, 2}, {16, false, 16}, {17, false, 0}, {1, true, 1}, {17, true, 17},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.forced) {
            renderer.ForcePreferredMultisampleType(c.value);
        } else {
            renderer.SetPreferredMultisampleType(c.value);
        }
        EXPECT_EQ(settings->GetPreferredMultisampleType(), c.stored);
    }
    // The settings' own multisample type follows the same rule.
    renderer.SetMultisampleType(1);
    EXPECT_EQ(renderer.GetMultisampleType(), 0u);
    renderer.ForceMultisampleType(1);
    EXPECT_EQ(renderer.GetMultisampleType(), 1u);
}

// The kind asked for is tried first and the other one second, and the flag returns the kind that
// was found. When neither is found the flag comes back flipped, for example true to false, so it
// means something only together with a successful result.
TEST_F(RendererWithSettings, FindBestSettingsFallsBackToTheOtherKindOfPlay)
{
    struct SCase
    {
        const char* name;
        bool windowedFound, fullscreenFound, requestWindowed;
        HRESULT result;
        bool finalWindowed;
    };
    const SCase cases[] = {
        {"windowed found",              true,  true,  true,  S_OK,   true},
        {"only full screen exists",     false, true,  true,  S_OK,   false},
        {"full screen found",           true,  true,  false, S_OK,   false},
        {"only windowed exists",        true,  false, false, S_OK,   true},
        {"nothing, windowed asked",     false, false, true,  E_FAIL, false},
        {"nothing, full screen asked",  false, false, false, E_FAIL, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen again in each round because a failed search empties the lists.
        settings->ChooseAdapter({{800, 600, 60, 22}, {640, 480, 60, 22}});
        settings->m_WindowedFound = c.windowedFound;
        settings->m_FullscreenFound = c.fullscreenFound;
        settings->SetWindowed(!c.finalWindowed);   // so that a success visibly sets the flag
        // A copy, because the call writes its answer into the variable.
        bool windowed = c.requestWindowed;
        EXPECT_EQ(renderer.FindBestSettings(&windowed), c.result);
        EXPECT_EQ(windowed, c.finalWindowed);
        if (SUCCEEDED(c.result)) {
            EXPECT_EQ(settings->IsWindowed(), c.finalWindowed);
            // Two display modes plus the two markers of the windowed list.
            EXPECT_EQ(settings->GetWindowedResolutionCount(), 4u);
        } else {
            // ChooseAdapter filled both lists at the start of this round, so a count of 0 means
            // that they were emptied since.
            EXPECT_EQ(settings->GetWindowedResolutionCount(), 0u);
            EXPECT_EQ(settings->GetFullscreenResolutionCount(), 0u);
        }
    }
}

TEST_F(RendererWithSettings, RequiringOneKindOfPlayReleasesTheOther)
{
    renderer.SetRequiresFullscreen(true);
    EXPECT_TRUE(settings->RequiresFullscreen());
    EXPECT_FALSE(settings->RequiresWindowed());
    settings->SetWindowed(true);   // refused: only full screen is allowed
    EXPECT_FALSE(renderer.IsWindowed());

    renderer.SetRequiresWindowed(true);
    EXPECT_TRUE(settings->RequiresWindowed());
    EXPECT_FALSE(settings->RequiresFullscreen());
    // The flag was last seen as false, so it is turned on here to make the refusal of the next
    // call visible.
    settings->SetWindowed(true);
    settings->SetWindowed(false);   // refused: only windowed play is allowed
    EXPECT_TRUE(renderer.IsWindowed());
}

TEST_F(RendererWithSettings, EndFrameStatisticsTwiceLeavesEveryCounterZero)
{
    // Nothing is drawn before or between the two calls, so neither the finished frame nor the
    // running one has anything to count.
    renderer.EndFrameStatistics();
    renderer.EndFrameStatistics();
    const GFXRenderStats& last = renderer.GetLastFrameStatistics();
    const GFXRenderStats& current = renderer.GetFrameStatistics();
    EXPECT_EQ(last.drawCalls + last.indexedDrawCalls + last.meshSubsetDraws + last.vertices + last.primitives, 0u);
    EXPECT_EQ(current.drawCalls + current.vertices + current.primitives, 0u);
    EXPECT_EQ(renderer.BeginFrame(), S_OK);
}

TEST(IRendererSettings, ResolutionsAreSortedAndEndWithTheirMarkers)
{
    CScriptedSettings settings;
    settings.BuildWindowedResolutions();   // no adapter chosen: nothing
    std::vector<GFXResolution> list;
    settings.GetWindowedResolutions(&list);
    EXPECT_TRUE(list.empty());

    // The order is by width and then by height, so 1024 x 600 comes before 1024 x 768. The two 800
    // x 600 modes differ in refresh rate and format and both stay in the list: four modes and two
    // markers make 6 entries.
    settings.ChooseAdapter({{1024, 768, 60, 22}, {800, 600, 60, 22}, {1024, 600, 75, 22}, {800, 600, 75, 23}});
    settings.GetWindowedResolutions(&list);
    const GFXResolution windowed[] = {{800, 600}, {800, 600}, {1024, 600}, {1024, 768}, {0, 0},
                                      {0xFFFFFFFFu, 0xFFFFFFFFu}};
    // Stops the test on a wrong size, because the loop runs to list.size() and would read past the
    // six expected entries if the list were longer.
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].width, windowed[i].width);
        EXPECT_EQ(list[i].height, windowed[i].height);
    }
    // The same vector is passed again and ends with 5 entries, so the getter replaces the old
    // contents and does not append to them.
    settings.GetFullscreenResolutions(&list);
    ASSERT_EQ(list.size(), 5u);   // full-screen play has no "unlimited" entry
    // Entry 4 follows the four modes and is the zero marker. The size has to be asserted first for
    // this index to exist.
    EXPECT_EQ(list[4].width, 0u);
}
