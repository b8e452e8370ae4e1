// The tile editor window as the host of its view: the level-of-detail
// display's two values and the filter it hands the view, its own two key
// commands, the building colours, the loading text, Close, and what it is
// without a layout.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/TileEditor/TileEditorOptionsWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/game/Editors/TileEditor/TileEditorPalettesTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The editor made from its layout over the view (the palettes' fixture).
class TileEditorWndTest : public TileEditorPalettesTest
{
protected:
    // Moves the spinner first and hands the editor the change message second, so an editor that
    // reads the spinner on that message finds the new entry. The ASSERT returns from this helper
    // only: without a spinner the failure is recorded and the calling test runs on.
    void ChooseLODEntry(uint32_t entry)
    {
        CSpinner* spinner = m_Editor->GetLODSpinner();
        ASSERT_NE(spinner, nullptr);
        spinner->SetSelectedIndex(entry);
        m_Editor->HandleMessage(
            nullptr, MakeMWinMessage(CSpinner::MSG_CHANGED, uint16_t(CTileEditorWnd::CONTROL_LOD_SPINNER)), entry, 1);
    }

    // A kind queued twice counts twice, so a test that expects 1 also rules out a double request.
    size_t CountQueued(int32_t kind) const
    {
        size_t count = 0;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            count += m_Manager.GetRequestAt(i).m_PopupId == kind ? 1 : 0;
        }
        return count;
    }

    // Drops the top byte, so colours compare without alpha: a tint of 0xFFD4BE94 reads 0xD4BE94.
    static uint32_t Rgb(const PushButton* swatch) { return swatch->GetTintColor() & 0x00FFFFFFu; }
};

// A window made without a layout: no controls, no view, no spinner.
class TileEditorWndBareTest : public ::testing::Test
{
protected:
    TileEditorWndBareTest() { m_Editor = new CTileEditorWnd(&m_Root); }
    ~TileEditorWndBareTest() override
    {
        m_Root.DeleteAllChildren();
        ClearPopupWindows();
    }

    MWin m_Root;
    CTileEditorWnd* m_Editor = nullptr;   // the root's child
};
} // namespace

TEST_F(TileEditorWndBareTest, MadeWithItsOptionsAndPanelsAsTheOneEditor)
{
    EXPECT_EQ(g_pTileEditorWnd, m_Editor);
    ASSERT_NE(m_Editor->GetOptionsWindow(), nullptr);
    EXPECT_EQ(g_pTileEditorOptionsWnd, m_Editor->GetOptionsWindow());
    EXPECT_EQ(m_Editor->GetOptionsWindow()->GetParent(), m_Editor);
    EXPECT_NE(m_Editor->GetTransformPanel(), nullptr);
    EXPECT_NE(m_Editor->GetAnimationPanel(), nullptr);
    EXPECT_NE(m_Editor->GetEmitterPanel(), nullptr);
    EXPECT_NE(m_Editor->GetMiscPanel(), nullptr);
    EXPECT_EQ(m_Editor->GetCurrentTool(), CTileEditorWnd::CONTROL_POINTER);
    EXPECT_EQ(m_Editor->IsOutlineShown(), 1u);
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 1u);
    EXPECT_FLOAT_EQ(m_Editor->GetMinObjectScale(), 0.01f);
    EXPECT_FLOAT_EQ(m_Editor->GetMaxObjectScale(), 4.0f);
    // The root is emptied here and not left to the fixture, so the globals can be read after the
    // editor is gone. m_Editor dangles from this line on, which is why just the globals are looked
    // at.
    m_Root.DeleteAllChildren();
    EXPECT_EQ(g_pTileEditorWnd, nullptr);
    EXPECT_EQ(g_pTileEditorOptionsWnd, nullptr);
}

TEST_F(TileEditorWndBareTest, WithoutASpinnerTheFilterIsAllLevels)
{
    EXPECT_EQ(m_Editor->GetLODLevel(), CTileEditorWnd::LOD_ALL);
    EXPECT_EQ(m_Editor->GetLODSelection(), CTileEditorWnd::LOD_ALL);
    // Pins the number itself: the two checks above would still pass if LOD_ALL changed its value.
    // Here level and selection are both 40, whereas a spinner's entry 7 gives level 4 with
    // selection 40.
    EXPECT_EQ(m_Editor->GetLODLevel(), 40);
}

TEST_F(TileEditorWndBareTest, WithoutTheGuideCommand3FlipsNothingAndCommand4AlwaysFlipsTheOutline)
{
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_THUMBNAIL_GUIDE);
    EXPECT_EQ(m_Editor->IsThumbnailGuideShown(), 0u);
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_OUTLINE);
    EXPECT_EQ(m_Editor->IsOutlineShown(), 0u);
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_OUTLINE);
    EXPECT_EQ(m_Editor->IsOutlineShown(), 1u);
}

TEST_F(TileEditorWndBareTest, WithoutSwatchesNoBuildingColourChanges)
{
    // Nothing to tint, no view to colour: and nothing breaks.
    m_Editor->SetBuildingColor("BuildingPrimaryColor", 1, 2, 3, 255);
    m_Editor->OpenColorPicker(CTileEditorWnd::CONTROL_COLOR_PRIMARY);
    EXPECT_EQ(m_Editor->GetColorSwatch(0), nullptr);
}

TEST_F(TileEditorWndTest, InitializeLeavesThePointerAndTheLayoutsControls)
{
    ASSERT_NE(m_View, nullptr);
    EXPECT_EQ(m_View->GetOwnerWindow(), m_Editor);
    EXPECT_EQ(m_Editor->GetCurrentTool(), CTileEditorWnd::CONTROL_POINTER);
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_POINTER));
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_2X2));
    EXPECT_FALSE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_1X1));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Editor->GetStructureFilters()[i], 1u) << i;
        EXPECT_EQ(m_Editor->GetLandscapeFilters()[i], 1u) << i;
    }
    EXPECT_EQ(m_Editor->GetLODExclusive(), 0u);
    EXPECT_EQ(m_Editor->GetLODOverride(), 0u);
    ASSERT_NE(m_Editor->GetLODSpinner(), nullptr);
    EXPECT_EQ(m_Editor->GetLODSpinner()->GetValueCount(), 9u);
    EXPECT_EQ(m_Editor->GetLODSpinner()->GetSelectedIndex(), 7u);
    EXPECT_EQ(m_Editor->IsThumbnailGuideShown(), 0u);
    EXPECT_TRUE(m_Editor->GetControl(CTileEditorWnd::CONTROL_THUMBNAIL_GUIDE)->IsHidden(false));
    EXPECT_TRUE(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOADING_TITLE)->IsHidden(false));
    // The four panels have types of their own, and a braced list in a range-for needs one element
    // type, hence the casts to MWin*.
    for (MWin* panel : {static_cast<MWin*>(m_Editor->GetTransformPanel()),
                        static_cast<MWin*>(m_Editor->GetAnimationPanel()),
                        static_cast<MWin*>(m_Editor->GetEmitterPanel()), static_cast<MWin*>(m_Editor->GetMiscPanel())}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetParent(), m_Editor->GetToolsSheet());
    }
    const PushButton* primary = m_Editor->GetColorSwatch(0);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->IsTintEnabled());
    EXPECT_EQ(Rgb(primary), 0xD4BE94u);
    EXPECT_EQ(Rgb(m_Editor->GetColorSwatch(1)), 0xB5BAB8u);
    EXPECT_EQ(Rgb(m_Editor->GetColorSwatch(2)), 0xD12929u);
}

TEST_F(TileEditorWndTest, TheLODSpinnersEntriesGiveLevelAndSelection)
{
    ASSERT_NE(m_View, nullptr);
    struct SCase
    {
        uint32_t entry;
        int32_t level;
        int32_t selection;
    };
    // Entries 0 to 6 count down, level and selection both being 7 minus the entry: entry 2 gives
    // 5. Entries 7 and 8 share level 4, and just the selection, 40 or 41, tells them apart, so
    // code that has to know which of the two is chosen must ask for the selection.
    const SCase cases[] = {{0, 7, 7}, {1, 6, 6}, {2, 5, 5}, {3, 4, 4}, {4, 3, 3},
                           {5, 2, 2}, {6, 1, 1}, {7, 4, 40}, {8, 4, 41}};
    for (const SCase& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        ChooseLODEntry(c.entry);
        EXPECT_EQ(m_Editor->GetLODLevel(), c.level);
        EXPECT_EQ(m_Editor->GetLODSelection(), c.selection);
        EXPECT_EQ(m_View->IsLODFilterExact(), 0u);
    }
    // An entry shown with the level itself: the view takes it.
    ChooseLODEntry(2);
    EXPECT_EQ(m_View->GetLODFilterLevel(), 5);
    EXPECT_EQ(m_View->GetLODFilterSelection(), 5);
}

TEST_F(TileEditorWndTest, TheOverridePassesTheExclusiveFlagSoTheFilterStays)
{
    ASSERT_NE(m_View, nullptr);
    ChooseLODEntry(3);
    // The override goes on while the exclusive flag is still 0. If the override's own flag were
    // passed to the view, the filter would turn exact here; it stays 0 because the exclusive flag
    // is what is handed on.
    Press(CTileEditorWnd::CONTROL_LOD_OVERRIDE);
    EXPECT_EQ(m_Editor->GetLODOverride(), 1u);
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_LOD_OVERRIDE));
    EXPECT_EQ(m_View->IsLODFilterExact(), 0u);

    Press(CTileEditorWnd::CONTROL_LOD_EXCLUSIVE);
    EXPECT_EQ(m_Editor->GetLODExclusive(), 1u);
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_LOD_EXCLUSIVE));
    EXPECT_EQ(m_View->IsLODFilterExact(), 1u);
    EXPECT_EQ(m_View->GetLODFilterLevel(), 4);

    // The override off again: the exclusive filter is handed on unchanged.
    Press(CTileEditorWnd::CONTROL_LOD_OVERRIDE);
    // The reverse of the first step: the override is now 0 and the exclusive flag 1, and the view
    // still reads 1, so it follows the exclusive flag in both mixed states.
    EXPECT_EQ(m_Editor->GetLODOverride(), 0u);
    EXPECT_EQ(m_View->IsLODFilterExact(), 1u);
}

TEST_F(TileEditorWndTest, Command3ShowsTheGuideOnlyWhileItsControlExists)
{
    ASSERT_NE(m_View, nullptr);
    MWin* guide = m_Editor->GetControl(CTileEditorWnd::CONTROL_THUMBNAIL_GUIDE);
    ASSERT_NE(guide, nullptr);
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_THUMBNAIL_GUIDE);
    EXPECT_EQ(m_Editor->IsThumbnailGuideShown(), 1u);
    EXPECT_FALSE(guide->IsHidden(false));
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_THUMBNAIL_GUIDE);
    EXPECT_EQ(m_Editor->IsThumbnailGuideShown(), 0u);
    EXPECT_TRUE(guide->IsHidden(false));

    // The guide gone from the layout: the flag stays; the outline command
    // and the view's commands still act.
    delete guide;
    // The guide pointer dangles from here, so the rest goes through the editor, which has to
    // notice that the control is gone. The flag was 0 before this command and would read 1 if it
    // flipped without a control.
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_THUMBNAIL_GUIDE);
    EXPECT_EQ(m_Editor->IsThumbnailGuideShown(), 0u);
    m_Editor->OnViewCommand(CTileEditorWnd::COMMAND_OUTLINE);
    EXPECT_EQ(m_Editor->IsOutlineShown(), 0u);
    // Command 5 is neither of the editor's own two and reaches the view, where it flips bloom. The
    // state is read first, so the check holds whichever way bloom starts.
    const uint8_t bloom = m_View->IsBloomOn();
    m_Editor->OnViewCommand(5);
    EXPECT_EQ(m_View->IsBloomOn(), bloom != 0 ? 0 : 1);
}

TEST_F(TileEditorWndTest, BuildingColoursFollowTheirNamesInAnyCase)
{
    ASSERT_NE(m_View, nullptr);
    struct SCase
    {
        const char* name;
        int32_t swatch;      // -1: none changes
        int32_t colorIndex;
    };
    // For the three names that match, the colour index is the swatch plus 6. A name must match
    // whole: "BuildingRoof" and "PRIMARY" are just parts of one and change nothing. The -1 equals
    // no loop index, so the loops below then expect each swatch and colour as it was before.
    const SCase cases[] = {
        {"BuildingPrimaryColor", 0, 6},  {"buildingsecondarycolor", 1, 7}, {"BUILDINGROOFCOLOR", 2, 8},
        {"BuildingRoof", -1, -1},        {"PRIMARY", -1, -1},              {"", -1, -1},
    };
    // Red grows by 10 with each case, so a swatch cannot pass by still holding the colour of an
    // earlier case. The first case expects 10 << 16 | 20 << 8 | 30, which is 0x0A141E.
    uint32_t red = 10;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t before[3];
        for (int32_t i = 0; i < 3; ++i) {
            before[i] = Rgb(m_Editor->GetColorSwatch(i));
        }
        // The entries are copied one by one before the call, because the view's table is read
        // again after it and the two states have to be compared.
        SDefColor table[CTileEditorViewWindow::COLOR_COUNT];
        for (int32_t i = 0; i < CTileEditorViewWindow::COLOR_COUNT; ++i) {
            table[i] = m_View->GetColorTable()[i];
        }
        m_Editor->SetBuildingColor(c.name, red, 20, 30, 255);
        for (int32_t i = 0; i < 3; ++i) {
            const uint32_t expected = i == c.swatch ? (red << 16 | 20u << 8 | 30u) : before[i];
            EXPECT_EQ(Rgb(m_Editor->GetColorSwatch(i)), expected) << "swatch " << i;
        }
        for (int32_t i = 0; i < CTileEditorViewWindow::COLOR_COUNT; ++i) {
            const SDefColor& now = m_View->GetColorTable()[i];
            if (i == c.colorIndex) {
                // The view's table holds fractions of 255: red 10 becomes about 0.0392. The
                // changed colour is compared with a tolerance for rounding, the untouched ones
                // exactly.
                EXPECT_NEAR(now.r, float(red) / 255.0f, 1e-5f);
                EXPECT_NEAR(now.b, 30.0f / 255.0f, 1e-5f);
            } else {
                EXPECT_EQ(now.r, table[i].r) << "colour " << i;
                EXPECT_EQ(now.g, table[i].g) << "colour " << i;
            }
        }
        red += 10;
    }
    // A null name has to count as no match. Nothing is read afterwards, so getting past this line
    // is the check.
    m_Editor->SetBuildingColor(nullptr, 1, 2, 3, 4);
}

TEST_F(TileEditorWndTest, TheLoadingTextStandsInForTheViewUntilTheStart)
{
    ASSERT_NE(m_View, nullptr);
    m_Editor->ShowLoadingMessage();
    EXPECT_FALSE(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOADING_TITLE)->IsHidden(false));
    EXPECT_TRUE(m_View->IsHidden(false));
    m_Editor->HideLoadingMessage();
    EXPECT_TRUE(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOADING_TITLE)->IsHidden(false));
    EXPECT_FALSE(m_View->IsHidden(false));
}

TEST_F(TileEditorWndTest, TileSizeButtonsSetTheViewsQuadrants)
{
    ASSERT_NE(m_View, nullptr);
    Press(CTileEditorWnd::CONTROL_TILE_SIZE_1X1);
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_1X1));
    EXPECT_FALSE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_2X2));
    ASSERT_NE(m_View->GetTileDesign(), nullptr);
    // Each bit stands for one quadrant: 1x1 sets the lowest bit alone, and 2x2 sets all four, 1 +
    // 2 + 4 + 8 = 15.
    EXPECT_EQ(m_View->GetTileDesign()->GetSubTileFlags(), 1u);
    Press(CTileEditorWnd::CONTROL_TILE_SIZE_2X2);
    EXPECT_FALSE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_1X1));
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_2X2));
    EXPECT_EQ(m_View->GetTileDesign()->GetSubTileFlags(), 15u);
}

TEST_F(TileEditorWndTest, CloseGoesBackToTheWorkshop)
{
    m_Editor->Show();
    ASSERT_FALSE(m_Editor->IsHidden(false));
    Press(CTileEditorWnd::CONTROL_CLOSE);
    EXPECT_TRUE(m_Editor->IsHidden(false));
    // The manager is not updated in this test, so the workshop's request is still in the queue to
    // be counted, and exactly one is allowed.
    EXPECT_EQ(CountQueued(POPUP_KIND_WORKSHOP), 1u);
}

TEST_F(TileEditorWndTest, OptionsOpensPopup33NamingTheEditor)
{
    Press(CTileEditorWnd::CONTROL_OPTIONS);
    EXPECT_EQ(CountQueued(CTileEditorOptionsWnd::POPUP_KIND), 1u);
}

TEST_F(TileEditorWndTest, AtTheProgramsEndRowsEntriesAndTheDesignGo)
{
    ASSERT_NE(m_View, nullptr);
    Press(CTileEditorWnd::CONTROL_STRUCTURE);
    ASSERT_NE(Palette(), nullptr);
    ASSERT_GT(Palette()->GetEntryCount(), 0u);
    // The placing mode is set before the placement begins, so the release below meets a placement
    // under way and not an idle view.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    m_View->BeginPlacement(FindProp(CRATE), false);
    // The release empties the window without deleting it: palette, grid and view are still asked
    // afterwards. The view's design pointer is null from then on, so later callers must check it.
    m_Editor->ReleaseForShutdown();
    EXPECT_EQ(Palette()->GetEntryCount(), 0u);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetEntryCount(), 0u);
    EXPECT_EQ(m_View->GetTileDesign(), nullptr);
    EXPECT_EQ(m_View->GetHeldObject(), nullptr);
}

TEST_F(TileEditorWndTest, Popup32ShowsTheEditorOverItsLoadingText)
{
    ASSERT_NE(m_View, nullptr);
    m_Manager.QueueRequest(CPopupRequest(32));
    // The popup may need several updates to open. The loop stops as soon as the editor shows, and
    // after five frames at the latest, so a popup that never opens fails the ASSERT below and does
    // not hang the test.
    for (int32_t frame = 0; frame < 5 && m_Editor->IsHidden(false); ++frame) {
        m_Manager.Update();
    }
    ASSERT_FALSE(m_Editor->IsHidden(false));
    EXPECT_FALSE(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOADING_TITLE)->IsHidden(false));
    EXPECT_TRUE(m_View->IsHidden(false)) << "the view waits for the start-up process";
}

TEST_F(TileEditorWndTest, ThePresentationsStartEndsTheLoadingText)
{
    ASSERT_NE(m_View, nullptr);
    InstallShellPresentation();
    IGamePresentation& presentation = GetGamePresentation();
    EXPECT_TRUE(presentation.HasTileEditorWindow());
    m_Editor->ShowLoadingMessage();
    presentation.StartTileEditor();
    EXPECT_TRUE(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOADING_TITLE)->IsHidden(false));
    EXPECT_FALSE(m_View->IsHidden(false));
    // No ASSERT stands between the install and this call: one that failed there would return early
    // and leave the presentation installed for the tests that follow.
    RemoveShellPresentation();
}
