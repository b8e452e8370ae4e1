/*
 * Builds a screen from a layout pack written by the test and checks that its texture pack is
 * requested through the global resource manager and queued once. The fixture sets up the manager
 * and drawing before the test body and clears the layout caches afterwards. The screen builds its
 * controls in its constructor, so the pack must be written and its folder scanned before that.
 */
#include "engine/DrawManager.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ResourceManager.h"

#include "tests/engine/GUI/LayoutTestFiles.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

namespace
{
class EditFieldResourcesTest : public NullDrawManagerTest
{
protected:
    EditFieldResourcesTest()
    {
        CResourceManager::CreateGlobal();
        // A failure here is recorded, but the test body still runs.
        EXPECT_TRUE(SUCCEEDED(Start()));
    }
    ~EditFieldResourcesTest() override
    {
        // The test's locals, the screen included, are already destroyed when this runs.
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CResourceManager::ReleaseGlobal();
    }
};

class CPackScreen : public classEditFieldWin
{
public:
    explicit CPackScreen(MWin* parent) : classEditFieldWin(parent)
    {
        // "Ok" must match the OBJID in the layout text; index 0 is what GetControl(0) later looks
        // up.
        SetControlName("Ok", 0);
        SetLayoutFile("ResWnd");
        LoadCachedLayout(GetLayoutPath().c_str(), this);
        SetControlsReady(true);
        CreateControlsFromLayout();
    }
    ~CPackScreen() override { DeleteAllChildren(); }
};
} // namespace

TEST_F(EditFieldResourcesTest, ScreenLoadsItsTexturePackOnce)
{
    CLayoutTestFolder folder;
    const std::string layout =
        "OBJECT\nOBJID Root\nTAG Frame\nEXPANDEDW 200\nEXPANDEDH 100\n!OBJECT\n"
        "OBJECT\nOBJID Ok\nPARENTID Root\nTAG Button\nX 10\nY 10\nEXPANDEDW 32\nEXPANDEDH 16\n"
        "EVENT Default\nIMAGEFILE img.png\n!EVENT\n!OBJECT\n";
    const std::string pack = folder.WritePack("ResWnd.zudedo", layout, {{"img.png", {32, 16}}});
    ScanLayoutFolder(folder.Path().c_str(), 0);

    // Declared before the screen, so the parent is destroyed after its child.
    MWin top;
    CPackScreen screen(&top);
    EXPECT_EQ(screen.PollResources(), 1);   // nothing more to ask for in the base
    EXPECT_FALSE(screen.AreResourcesLoaded());
    screen.LoadResources();
    // Without the graphics thread the pack task runs at once.
    EXPECT_TRUE(screen.AreResourcesLoaded());
    EXPECT_EQ(CResourceManager::GetGlobal()->IsTexturePackLoaded(screen.GetLayoutPath().c_str()), 1);
    // Counted after the first load, so a second queued task would show as a difference.
    const uint32_t tasks = drawManager.GetTasksAdded();
    screen.LoadResources();
    EXPECT_EQ(drawManager.GetTasksAdded(), tasks);   // queued once
    MWin* ok = screen.GetControl(0);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->GetPainter(), nullptr);
    EXPECT_TRUE(ok->GetPainter()->HasState(1));
}
