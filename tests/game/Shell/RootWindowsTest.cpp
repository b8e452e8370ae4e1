/*
 * Checks the map zooms and the map editor's campaign switch against preferences files written for
 * the tests. Each store is installed with SetPrefs, queried through the global getters and removed
 * again, so its values do not reach a later test.
 */
#include "game/Shell/RootWindows.h"

#include "engine/Core/Prefs.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The map zooms are stored in hundredths, 255 stands for the half zoom, and
// a zoom fraction out of 0..1 is held to it.
TEST(MapZoomPrefsTest, ZoomsAreReadInHundredthsWithTheHalfZoomCode)
{
    struct SCase
    {
        const char* prefs;
        float tactical;
        float editor;
    };
    // A missing key gives the default, 0.86 or 0.7. 25500 is 255 in hundredths and must give 0.5,
    // so the code is recognised before the range is applied; 86000 becomes 860 and is held to 1,
    // -40 becomes -0.4 and is held to 0.
    const SCase cases[] = {
        {"", 0.86f, 0.7f},
        {"[Display]\nTacticalMapZoom=25500\nEditorMapZoom=86\n", 0.5f, 0.86f},
        {"[Display]\nTacticalMapZoom=86\nEditorMapZoom=100\n", 0.86f, 1.0f},
        {"[Display]\nTacticalMapZoom=86000\nEditorMapZoom=-40\n", 1.0f, 0.0f},
        {"[Display]\nTacticalMapZoom=51\n", 0.51f, 0.7f},
    };
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.prefs);
        SetPrefs(std::make_unique<CPrefs>(folder.Write("Prefs.ini", c.prefs), 0));
        EXPECT_FLOAT_EQ(GetTacticalMapZoom(), c.tactical);
        EXPECT_FLOAT_EQ(GetEditorMapZoom(), c.editor);
        SetPrefs(nullptr);
    }
}

TEST(MapZoomPrefsTest, TheEditorsCampaignOverrideIsReadFromTheFile)
{
    EXPECT_EQ(IsMapEditorCampaignOverride(), 0) << "no preferences";
    CScratchFolder folder;
    const std::string path = folder.Write("Prefs.ini", "[Hidden]\nMapEditorCampaignMapsOverrideCoreData=1\n");
    SetPrefs(std::make_unique<CPrefs>(path, 0));
    const int32_t readThrough = CPrefs::GetReadThrough();
    EXPECT_EQ(IsMapEditorCampaignOverride(), 1);
    EXPECT_EQ(CPrefs::GetReadThrough(), readThrough) << "the store's switch is put back";
    SetPrefs(nullptr);
}
