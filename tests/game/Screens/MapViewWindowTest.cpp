// The map view base: drag panning, the pitch limits, the cursor, the
// brightness and contrast of the preferences, the cross fade and the focus
// point, over a view whose ground is the screen scaled, on the null device.

#include "game/Screens/MapViewWindow.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
// A map view whose ground point is the screen point times GROUND_SCALE: a
// drag of one pixel moves the ground by that many units.
class CTestMapView : public CMapViewWindow
{
public:
    static constexpr float GROUND_SCALE = 10.0f;

    CTestMapView() : CMapViewWindow(nullptr) {}

    void ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3*, GFXVector3*) override
    {
        out[0] = float(x) * GROUND_SCALE;
        out[1] = float(y) * GROUND_SCALE;
        out[2] = 0.0f;
    }
    int OnMouseMove(int32_t, MWin*, int32_t, int32_t) override { return ++moves; }
    void OnDoubleClick(int32_t, int32_t) override {}
    int OnLeftClick(int32_t, int32_t, uint32_t) override { return 1; }
    int OnRightClick(int32_t, int32_t, uint32_t) override { return 1; }
    bool IsDefaultMode() const override { return true; }
    void SetDefaultMode() override {}
    bool IsOrderMode() const override { return false; }
    void SetOrderMode() override {}
    bool IsSpellTargetMode() const override { return false; }
    void SetSpellTargetMode() override {}
    int32_t GetHighlightMapKind() const override { return 0; }
    CSectorMapper* GetSectorMapper() const override { return nullptr; }

    int moves = 0;
};

// The view's scene makes the global resource manager when there is none;
// declared before the view, this lets it go after the view, or later tests
// would find one that indexes no pictures.
class CScopedViewResources
{
public:
    CScopedViewResources() : m_Made(CResourceManager::GetGlobal() == nullptr) {}
    ~CScopedViewResources()
    {
        if (m_Made) {
            CResourceManager::ReleaseGlobal();
        }
    }
    CScopedViewResources(const CScopedViewResources&) = delete;
    CScopedViewResources& operator=(const CScopedViewResources&) = delete;

private:
    bool m_Made;
};

// The camera's ground target once every pending move is taken up.
GFXVector2 SettledTarget(ICamera& camera)
{
    camera.Update(100.0f);
    return GFXVector2{camera.GetTargetX(), camera.GetTargetY()};
}
} // namespace

TEST(MapViewWindow, ADragPansTheGroundUnderTheCursorCutToFourHundredUnits)
{
    struct SCase
    {
        const char* name;
        int16_t fromX, fromY, toX, toY;
        float moveX, moveY;
    };
    const SCase cases[] = {
        // The ground under the cursor follows it: a drag right moves the
        // target left.
        {"short drag", 10, 10, 20, 10, -100.0f, 0.0f},
        {"exactly the limit", 0, 0, 0, 40, 0.0f, -400.0f},
        {"far drag, cut", 0, 0, 60, 80, -240.0f, -320.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedViewResources resources;
        CTestMapView view;
        ICamera* camera = view.GetCamera();
        ASSERT_NE(camera, nullptr);
        const GFXVector2 before = SettledTarget(*camera);
        view.DragPan(c.fromX, c.fromY, c.toX, c.toY);
        const GFXVector2 after = SettledTarget(*camera);
        EXPECT_NEAR(after.x - before.x, c.moveX, 0.01f);
        EXPECT_NEAR(after.y - before.y, c.moveY, 0.01f);
    }
}

TEST(MapViewWindow, ThePitchLimitsAreFreedThenPutBack)
{
    CScopedViewResources resources;
    CTestMapView view;
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    view.ToggleCameraPitchLimits();
    EXPECT_FLOAT_EQ(camera->GetPitchMin(), -1.4137167f);
    EXPECT_FLOAT_EQ(camera->GetPitchMax(), 1.4137167f);
    view.ToggleCameraPitchLimits();
    EXPECT_FLOAT_EQ(camera->GetPitchMin(), 0.4986655f);
    EXPECT_FLOAT_EQ(camera->GetPitchMax(), 1.4137167f);
}

TEST(MapViewWindow, TheCursorIsMadeAgainOnlyForAnotherImage)
{
    CScopedViewResources resources;
    CTestMapView view;
    EXPECT_EQ(view.GetDefaultCursor(), "Arrow.png");
    view.SetCursor("Attack.png", 0);
    EXPECT_EQ(view.GetCurrentCursor(), "Attack.png");
    EXPECT_EQ(view.GetDefaultCursor(), "Arrow.png");
    // The same image again: only the remembered default changes.
    view.SetCursor("Attack.png", 1);
    EXPECT_EQ(view.GetCurrentCursor(), "Attack.png");
    EXPECT_EQ(view.GetDefaultCursor(), "Attack.png");
}

TEST(MapViewWindow, BrightnessAndContrastComeFromTheVideoPreferences)
{
    struct SCase
    {
        int32_t value;
        float brightness;
        float contrast;
    };
    const SCase cases[] = {
        {48, -0.02f, 0.96f},   // the default brightness
        {53, 0.03f, 1.06f},    // the default contrast
        {0, -0.5f, 0.0f},
        {50, 0.0f, 1.0f},
        {100, 0.5f, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(CMapViewWindow::BrightnessFromPreference(c.value), c.brightness, 1e-6f);
        EXPECT_NEAR(CMapViewWindow::ContrastFromPreference(c.value), c.contrast, 1e-6f);
    }
}

TEST(MapViewWindow, ACrossFadeTakesItsDurationInCappedStepsThenEnds)
{
    CScopedViewResources resources;
    CTestMapView view;
    view.BeginCrossFade(1, 2.0f, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(view.GetScreenAlpha(), 1.0f);
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        view.UpdateCrossFade(0.5f);
        EXPECT_NEAR(view.GetScreenAlpha(), expected, 1e-5f);
    }
    // Past the end the fade resets: the picture whole, the fade over.
    view.UpdateCrossFade(0.5f);
    EXPECT_FLOAT_EQ(view.GetScreenAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetCrossFadeRate(), 0.0f);
    EXPECT_EQ(view.IsCrossFadeUsed(), 0);

    // A slow frame advances the fade by the maximum step only.
    view.BeginCrossFade(0, 1.0f, 0.05f, nullptr);
    view.UpdateCrossFade(0.5f);
    EXPECT_NEAR(view.GetScreenAlpha(), 0.05f, 1e-5f);

    // A fade of no time is over at once, not a division by zero.
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        view.BeginCrossFade(1, duration, 0.05f, nullptr);
        EXPECT_FLOAT_EQ(view.GetScreenAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(view.GetCrossFadeRate(), 0.0f);
        EXPECT_TRUE(std::isfinite(view.GetScreenAlpha()));
    }
}

TEST(MapViewWindow, ASavedCrossFadeComesBackWithItsTextureOnlyOnRestore)
{
    CScopedViewResources resources;
    CTestMapView view;
    view.BeginCrossFade(0, 4.0f, 1.0f, nullptr);
    view.UpdateCrossFade(1.0f);
    EXPECT_NEAR(view.GetScreenAlpha(), 0.25f, 1e-5f);
    view.SaveCrossFade();
    EXPECT_FLOAT_EQ(view.GetScreenAlpha(), 1.0f);
    view.RestoreCrossFade();
    EXPECT_NEAR(view.GetScreenAlpha(), 0.25f, 1e-5f);
    EXPECT_NEAR(view.GetCrossFadeRate(), 0.25f, 1e-5f);
}

// The effect engine's side: the post effects over the null device.
class MapViewEffectsTest : public SceneNodeGraphicsTest
{
protected:
    MapViewEffectsTest() : previousFolder(std::filesystem::current_path())
    {
        const std::filesystem::path data(GetTestDataDir());
        std::filesystem::current_path(data);
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~MapViewEffectsTest() override
    {
        ReleaseAllDXSASObjects();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
};

TEST_F(MapViewEffectsTest, TheFocusFadesOutAtTheOldPointThenGrowsAtTheNew)
{
    CScopedViewResources resources;
    CTestMapView view;
    view.SetPositionAndSize(1000, 500, 0, 0, true);
    view.CreateDXSASEffectEngine();
    ASSERT_NE(view.GetDXSASEngine(), nullptr);
    ASSERT_TRUE(view.GetDXSASEngine()->IsInitialized());
    // Nothing to fade out first: the next update moves the focus to the
    // point, which then grows to full strength at 0.45 a second.
    view.BeginFocusAt(100.0f, 100.0f);
    for (int32_t step = 0; step < 4; ++step) {
        view.UpdateFocus(1.0f);
    }
    EXPECT_FLOAT_EQ(view.GetFocusStrength(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetFocusRate(), 0.0f);
    // A new point: the old focus fades first, about 2.2 s.
    view.BeginFocusAt(500.0f, 250.0f);
    view.UpdateFocus(2.0f);
    EXPECT_NEAR(view.GetFocusStrength(), 0.1f, 1e-5f);
    view.UpdateFocus(0.5f);
    EXPECT_FLOAT_EQ(view.GetFocusStrength(), 0.0f);
    EXPECT_FLOAT_EQ(view.GetFocusRate(), 0.45f);
    view.UpdateFocus(1.0f);
    EXPECT_NEAR(view.GetFocusStrength(), 0.45f, 1e-5f);
    // A view update fades the focus out for good.
    view.FadeOutFocus();
    view.UpdateFocus(1.0f);
    EXPECT_FLOAT_EQ(view.GetFocusStrength(), 0.0f);
    EXPECT_FLOAT_EQ(view.GetFocusRate(), 0.0f);
}

TEST_F(MapViewEffectsTest, WithoutAnEngineAnEffectChangeIsLoggedAndNothingElse)
{
    CTestLog log;
    CScopedViewResources resources;
    CTestMapView view;
    view.EnableDXSASEffect(CMapViewWindow::EFFECT_BLOOM, 1);
    view.SetDXSASParameterFloat(CMapViewWindow::EFFECT_BLOOM, "Brightness", 0.5f);
    EXPECT_EQ(log.Count("CMapViewWindow failed to enable DXSAS effect because DXSAS engine was not initialized"), 1u);
    EXPECT_EQ(log.Count("CMapViewWindow failed to set DXSAS UI parameter: Brightness in effect: Bloom becuase the "
                        "DXSAS engine was not initialized"),
              1u);
    // The shake's own state follows the switch even so.
    view.StartCameraShake(1, 2.0f);
    EXPECT_TRUE(view.IsShaking());
    view.Update(3.5f);
    EXPECT_FALSE(view.IsShaking());
}
