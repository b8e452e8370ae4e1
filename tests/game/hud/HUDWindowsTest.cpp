/*
 * Exercises the HUD's small windows: the hit point bar, the stack badge, the tile yield badge and
 * the tactical text. Three plain tests cover the free helpers for width, colour and message
 * handling. The others build windows through the HUDWindowTest fixture, fill them through their
 * setters and read the result back from the controls. Most reuse one window for several fills, so
 * that anything left over from the previous fill shows up. The last two compare the windows with
 * no layouts at all and with the install's layouts, using the log as evidence.
 */
#include "game/Battle/TacticalUnit.h"
#include "game/Player/Player.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/TacticalHudWnd.h"
#include "game/World/World.h"
#include "game/hud/HUDWndSupport.h"
#include "game/hud/StackedUnitHudWnd.h"
#include "game/hud/TileYieldHUDEntries.h"
#include "game/hud/TileYieldHUDWnd.h"
#include "game/hud/UnitHPHUDWnd.h"

#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A tactical unit of the owner with the hit points, outside a battle.
struct STestTacticalUnit
{
    STestTacticalUnit(int32_t owner, int32_t maximum, int32_t current)
    {
        unit.SetKeepAlive(1);
        unit.SetOwner(owner);
        unit.SetMaxHitPoints(maximum);
        // The qualified name calls the base class's setter directly, bypassing any version
        // CTacticalUnit has of its own.
        unit.CBasicGameObject::SetHitPoints(current);
    }
    CTacticalUnit unit;
};
} // namespace

TEST(HUDWindows, HitPointBarWidthGrowsWithTheMaximumWithinItsBounds)
{
    struct SCase { uint32_t maximum; uint32_t width; };
    // The width starts at 40 and gains 140 over the first 300 hit points, so 150 gives 40 + 70 =
    // 110. From 300 on it stays at 180. The largest unsigned value must land on that cap too, and
    // not wrap round to a small width.
    const SCase cases[] = {{0, 40}, {150, 110}, {300, 180}, {1000, 180}, {0xFFFFFFFFu, 180}};
    for (const SCase& c : cases) {
        EXPECT_EQ(GetUnitHPBarWidthForHitPoints(c.maximum), c.width) << c.maximum;
    }
    EXPECT_EQ(GetUnitHPBarWidth(nullptr), 40u);
}

TEST(HUDWindows, FloatColoursRoundToBytes)
{
    // Channels are scaled by 255 and rounded, not truncated: 0.3 gives 76.5 and so 0x4D (77), and
    // 0.5 gives 127.5 and so 0x80. Values outside 0 to 1 are clamped, which turns 2 into FF and -1
    // into 00. Alpha is the fourth argument but ends up in the top byte.
    EXPECT_EQ(HUDColourToARGB(0.3f, 0.3f, 0.3f, 1.0f), 0xFF4D4D4Du);
    EXPECT_EQ(HUDColourToARGB(2.0f, -1.0f, 0.5f, 0.0f), 0x00FF0080u);
    const float rgba[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(HUDColourToARGB(rgba), 0xFFFF0000u);
    EXPECT_EQ(HUDColourToARGB(nullptr), 0u);
}

TEST(HUDWindows, SwallowOnlyTheMouseAndButtonMessages)
{
    // The message code is in the high 16 bits, so the first value is 0x80040007. The 7 in the low
    // half shows that low bits do not stop a message from being swallowed.
    for (uint32_t code : {0x8004u, 0x8006u, 0x800Au, 0x8020u}) {
        EXPECT_EQ(HUDWndHandleMessage(code << 16 | 7), 1) << std::hex << code;
    }
    for (uint32_t code : {0x8001u, 0x8016u, 0x8042u}) {
        EXPECT_EQ(HUDWndHandleMessage(code << 16), 0) << std::hex << code;
    }
}

TEST_F(HUDWindowTest, HitPointBarShowsTheUnitsShareInItsOwnersColour)
{
    // The bar's colour depends on whether the unit's owner is this player, so the index is set
    // before the first fill.
    m_World->LocalPlayerIndex = 1;
    CUnitHPHUDWnd* window = MakeWindow<CUnitHPHUDWnd>();
    auto* bar = dynamic_cast<CAnimatedSlider*>(window->GetControl(CUnitHPHUDWnd::CONTROL_STATUS));
    ASSERT_NE(bar, nullptr);

    struct SCase { int32_t owner; int32_t maximum; int32_t current; uint32_t colour; int16_t width; };
    // One window takes the three units in turn. The last fill has to shrink it from 180 to 40 + 30
    // * 140 / 300 = 54, so a width that could only grow would fail here.
    const SCase cases[] = {
        {1, 150, 90, 0xFF2DCB10u, 110},   // the local player's: green
        {2, 300, 12, 0xFFDC2813u, 180},   // another player's: red
        {1, 30, 30, 0xFF2DCB10u, 54},     // a weaker unit: a shorter bar
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.maximum);
        STestTacticalUnit tactical(c.owner, c.maximum, c.current);
        window->SetUnit(&tactical.unit);
        // The slider works in raw hit points, not in a percentage: 90 of 150 is stored as value 90
        // with maximum 150.
        EXPECT_EQ(bar->GetMaximum(), c.maximum);
        EXPECT_EQ(bar->GetValue(), c.current);
        EXPECT_EQ(bar->GetTintColor(), c.colour);
        EXPECT_EQ(window->GetWidth(), c.width);
        EXPECT_EQ(window->GetControl(CUnitHPHUDWnd::CONTROL_BACK)->GetWidth(), c.width);
        // The bar and its rim follow the back's width.
        EXPECT_EQ(bar->GetWidth(), c.width - 4);
        EXPECT_EQ(window->GetControl(CUnitHPHUDWnd::CONTROL_FRAME)->GetWidth(), c.width);
    }
    // Clearing the unit leaves the width of the last fill, 54, and does not fall back to the 40
    // that GetUnitHPBarWidth gives for null.
    window->SetUnit(nullptr);
    EXPECT_EQ(window->GetWidth(), 54);
    DeleteWindow(window);
}

TEST_F(HUDWindowTest, StackBadgeShowsTheCountOnTheCrest)
{
    CStackedUnitHudWnd* window = MakeWindow<CStackedUnitHudWnd>();
    ASSERT_NE(window->GetMedallionBox(), nullptr) << "the layout's medallion box is made as its own class";
    // The badge is immobilized first so that SetStack has something to undo: it must hide the
    // medallion, clear its picture and bring back the title and crest.
    window->SetImmobilized();
    window->SetStack(3, nullptr);
    EXPECT_STREQ(window->GetStaticText(CStackedUnitHudWnd::CONTROL_TITLE), "3");
    // A stack without a player: grey (0.3, 0.3, 0.3).
    EXPECT_EQ(window->GetControl(CStackedUnitHudWnd::CONTROL_CREST_TINT)->GetTintColor(), 0xFF4D4D4Du);
    EXPECT_FALSE(window->GetControl(CStackedUnitHudWnd::CONTROL_TITLE)->IsHidden(false));
    EXPECT_FALSE(window->GetControl(CStackedUnitHudWnd::CONTROL_CREST_TINT)->IsHidden(false));
    EXPECT_TRUE(window->GetControl(CStackedUnitHudWnd::CONTROL_MEDALLION)->IsHidden(false));
    EXPECT_EQ(window->GetMedallionBox()->GetImageName(), "") << "the immobilized picture is cleared";

    // A second fill on the same badge must replace both the number and the grey tint, which now
    // comes from the player's faction colour.
    window->SetStack(12, &Player(1));
    EXPECT_STREQ(window->GetStaticText(CStackedUnitHudWnd::CONTROL_TITLE), "12");
    EXPECT_EQ(window->GetControl(CStackedUnitHudWnd::CONTROL_CREST_TINT)->GetTintColor(),
              Player(1).GetFactionColor());
    DeleteWindow(window);
}

TEST_F(HUDWindowTest, ImmobilizedBadgeShowsOnlyTheMedallion)
{
    CStackedUnitHudWnd* window = MakeWindow<CStackedUnitHudWnd>();
    // The reverse order of the test above: a count is shown first, so SetImmobilized has to empty
    // the title text as well as hide it.
    window->SetStack(4, nullptr);
    window->SetImmobilized();
    EXPECT_STREQ(window->GetStaticText(CStackedUnitHudWnd::CONTROL_TITLE), "");
    EXPECT_TRUE(window->GetControl(CStackedUnitHudWnd::CONTROL_TITLE)->IsHidden(false));
    EXPECT_TRUE(window->GetControl(CStackedUnitHudWnd::CONTROL_CREST_TINT)->IsHidden(false));
    EXPECT_FALSE(window->GetControl(CStackedUnitHudWnd::CONTROL_MEDALLION)->IsHidden(false));
    CMedallionBox* medallion = window->GetMedallionBox();
    // The checks below dereference the box, so a missing one ends the test here.
    ASSERT_NE(medallion, nullptr);
    EXPECT_TRUE(medallion->IsInitialized());
    EXPECT_EQ(medallion->GetImageName(), "Imobleized.png");
    EXPECT_EQ(medallion->GetFrameName(), "Gfx//Medallions//Medallion_Frame_17.png");
    DeleteWindow(window);
}

TEST_F(HUDWindowTest, YieldBadgeTakesTheRowOfItsYieldsAndItsSize)
{
    CTileYieldHUDWnd* window = MakeWindow<CTileYieldHUDWnd>();
    CCustomListBox* grid = window->GetGrid();
    ASSERT_NE(grid, nullptr);

    struct SCase
    {
        const char* name;
        HUDYieldMap yields;
        bool essenceRow;
        const char* grain;
        const char* materials;
        const char* essence;   // null: not written
    };
    // The kind of row depends on the essence amount, not on whether the key is present: 0 still
    // gives the plain row, 2.5 the one with essence. A yield absent from the map is written as
    // "0", as grain is in the last case. Amounts are shown without trailing zeros, and 0.004 is
    // small enough to read "0".
    const SCase cases[] = {
        {"grain and materials", {{"TileYieldGrain", 2.0f}, {"TileYieldMaterials", 1.5f}}, false, "2", "1.5", nullptr},
        {"essence 0 uses the row without",
         {{"TileYieldGrain", 1.0f}, {"TileYieldMaterials", 3.0f}, {"TileYieldEssence", 0.0f}}, false, "1", "3",
         nullptr},
        {"essence", {{"TileYieldEssence", 2.5f}, {"TileYieldMaterials", 0.004f}}, true, "0", "0", "2.5"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each fill must replace the row and not add a second one, since the window is reused for
        // all cases.
        window->SetYields(c.yields);
        ASSERT_EQ(grid->GetEntryCount(), 1u) << "the previous row is gone";
        auto* row = dynamic_cast<CTileYieldHUDEntryWnd*>(grid->GetEntry(0));
        ASSERT_NE(row, nullptr);
        // The essence row is also a CTileYieldHUDEntryWnd, so the cast above accepts both kinds;
        // this second cast tells them apart.
        EXPECT_EQ(dynamic_cast<CTileYieldHUDWithEssenceEntryWnd*>(row) != nullptr, c.essenceRow);
        EXPECT_STREQ(row->GetStaticText(CTileYieldHUDEntryWnd::CONTROL_GRAIN), c.grain);
        EXPECT_STREQ(row->GetStaticText(CTileYieldHUDEntryWnd::CONTROL_MATERIALS), c.materials);
        // The plain row is not asked for an essence text, because that control id belongs to the
        // essence row.
        if (c.essence != nullptr) {
            EXPECT_STREQ(row->GetStaticText(CTileYieldHUDWithEssenceEntryWnd::CONTROL_ESSENCE), c.essence);
        }
        EXPECT_FALSE(row->IsHidden(false)) << "the row fits the grid";
        EXPECT_EQ(window->GetWidth(), row->GetWidth());
        EXPECT_EQ(window->GetHeight(), row->GetHeight());
    }
    // With no yields at all the old row goes and no row of zeros takes its place.
    window->SetYields({});
    EXPECT_EQ(grid->GetEntryCount(), 0u);
    DeleteWindow(window);
}

// One text in both controls, at the widths the window keeps whatever its
// layout says; the window is the program's tactical HUD until deleted.
TEST_F(HUDWindowTest, TacticalTextWritesTheTextAndItsShadow)
{
    CTacticalHudWnd* window = MakeWindow<CTacticalHudWnd>();
    // Making the window is enough to register it as the one GetTacticalHudWnd returns.
    EXPECT_EQ(GetTacticalHudWnd(), window);
    window->SetHitMissText("Critical Hit!");
    EXPECT_STREQ(window->GetStaticText(CTacticalHudWnd::CONTROL_TEXT), "Critical Hit!");
    EXPECT_STREQ(window->GetStaticText(CTacticalHudWnd::CONTROL_SHADOW), "Critical Hit!");
    // The two setters share the same pair of controls, so the later text overwrites the earlier
    // one in both the text and its shadow.
    window->SetCombatText("Miss");
    EXPECT_STREQ(window->GetStaticText(CTacticalHudWnd::CONTROL_TEXT), "Miss");
    EXPECT_STREQ(window->GetStaticText(CTacticalHudWnd::CONTROL_SHADOW), "Miss");
    EXPECT_EQ(window->GetWidth(), 600);
    MWin* back = window->GetControl(CTacticalHudWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    // The widths step in by 2 each time: window 600, back 598, texts 596.
    EXPECT_EQ(back->GetWidth(), 598);
    EXPECT_EQ(window->GetHeight(), back->GetHeight());
    for (uint32_t text : {CTacticalHudWnd::CONTROL_SHADOW, CTacticalHudWnd::CONTROL_TEXT}) {
        MWin* control = window->GetControl(text);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetWidth(), 596) << text;
        EXPECT_EQ(control->GetTextFormatFlags(), 1) << text;
    }
    DeleteWindow(window);
    // Deleting the window has to clear the global pointer, or later callers would reach a
    // destroyed object.
    EXPECT_EQ(GetTacticalHudWnd(), nullptr);
}

// A layout without the controls the fill needs: each setter warns, nothing
// breaks, and the controls that are there are still filled.
TEST_F(HUDWindowTest, MissingLayoutControlsAreWarnedAboutAndSkipped)
{
    // SetUp has already scanned the layout folder, so both the cache and the index are emptied
    // here. This must precede MakeWindow, whose Initialize would otherwise still find the layouts.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    CTestLog log;
    CStackedUnitHudWnd* stack = MakeWindow<CStackedUnitHudWnd>();
    CTileYieldHUDWnd* yields = MakeWindow<CTileYieldHUDWnd>();
    CUnitHPHUDWnd* bar = MakeWindow<CUnitHPHUDWnd>();
    stack->SetStack(2, nullptr);
    stack->SetImmobilized();
    yields->SetYields({{"TileYieldGrain", 1.0f}});
    STestTacticalUnit tactical(0, 100, 50);
    bar->SetUnit(&tactical.unit);
    EXPECT_GT(log.Count("WARNING: SetStaticTextNumber FAILED"), 0u);
    // A maximum of 100 gives 40 + 100 * 140 / 300 = 86.67, cut to 86. The width is computed from
    // the unit and so does not need the missing controls.
    EXPECT_EQ(bar->GetWidth(), 86) << "the width still follows the unit";
    // The casts give the braced list one element type, as the three window classes differ.
    for (MWin* window : {static_cast<MWin*>(stack), static_cast<MWin*>(yields), static_cast<MWin*>(bar)}) {
        DeleteWindow(window);
    }
}

// The install's HUD layouts give every control the windows and their rows
// address, of the class they address it as, without a complaint.
TEST_F(HUDWindowTest, InstallLayoutsMakeEveryNamedControl)
{
    // The log is opened before any window is made, so that complaints raised while the layouts
    // load are caught as well.
    CTestLog log;
    CUnitHPHUDWnd* bar = MakeWindow<CUnitHPHUDWnd>();
    CStackedUnitHudWnd* stack = MakeWindow<CStackedUnitHudWnd>();
    CTileYieldHUDWnd* yields = MakeWindow<CTileYieldHUDWnd>();
    CTacticalHudWnd* text = MakeWindow<CTacticalHudWnd>();
    // Each number is a count of controls, addressed below by the indices 0 up to one less than it.
    const struct { classEditFieldWin* window; uint32_t controls; } windows[] = {
        {bar, 3}, {stack, 4}, {yields, 2}, {text, 3}};
    for (const auto& [window, controls] : windows) {
        SCOPED_TRACE(window->GetName());
        for (uint32_t index = 0; index < controls; ++index) {
            EXPECT_NE(window->GetControl(index), nullptr) << index;
        }
        EXPECT_GT(window->GetWidth(), 2) << "sized from its first control";
    }
    EXPECT_NE(dynamic_cast<CAnimatedSlider*>(bar->GetControl(CUnitHPHUDWnd::CONTROL_STATUS)), nullptr);
    EXPECT_NE(yields->GetGrid(), nullptr);
    // An essence above 0 is needed to get the larger row, whose four controls are checked below.
    yields->SetYields({{"TileYieldGrain", 1.0f}, {"TileYieldEssence", 1.0f}});
    auto* row = dynamic_cast<CTileYieldHUDWithEssenceEntryWnd*>(yields->GetGrid()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    for (uint32_t index = 0; index < 4; ++index) {
        EXPECT_NE(row->GetControl(index), nullptr) << "yield row control " << index;
    }
    // Read only after SetYields, so that the row's own layout is covered too. The search is
    // case-sensitive, which is why "Error parsing" is looked for separately from "ERROR".
    const std::string logText = log.Read();
    EXPECT_EQ(logText.find("ERROR"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("Error parsing"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("Unknown edit field"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("WARNING"), std::string::npos) << logText;
    for (MWin* window : {static_cast<MWin*>(bar), static_cast<MWin*>(stack), static_cast<MWin*>(yields),
                         static_cast<MWin*>(text)}) {
        DeleteWindow(window);
    }
}
