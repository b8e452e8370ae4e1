#include "game/Shell/RootWindows.h"

#include "engine/Core/Prefs.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The map zooms are stored in hundredths, and 255 stands for the half zoom.
TEST(MapZoomPrefsTest, ZoomsAreReadInHundredthsWithTheHalfZoomCode)
{
    struct SCase
    {
        const char* prefs;
        float tactical;
        float editor;
    };
    const SCase cases[] = {
        {"", 860.0f, 0.5f},
        {"[Display]\nTacticalMapZoom=25500\nEditorMapZoom=86\n", 0.5f, 0.86f},
        {"[Display]\nTacticalMapZoom=86\nEditorMapZoom=100\n", 0.86f, 1.0f},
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
