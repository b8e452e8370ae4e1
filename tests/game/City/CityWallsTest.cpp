#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The wall pieces' tile designs; the outer corners carry one effect.
void AddWallDesigns(CScopedTileDesigns& designs)
{
    for (const char* set : {"CityWalls_Stone", "CityWalls_WallOfFire"}) {
        for (const char* piece : {"_Straight", "_Straight2", "_InnerCorner", "_Filler", "_Gate"}) {
            designs.Add(std::string(set) + piece);
        }
        designs.Add(std::string(set) + "_OuterCorner", {"FX_Torch"});
    }
}

// A city of one tile at (3, 3) with its owner, and wall sets made by name.
class CityWallsTest : public CityMapWorldTest
{
protected:
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        m_Owner = AddPlayer();
        m_World->LocalPlayerIndex = m_Owner;
        m_City = Found(m_Owner, 3, 3, "Stonegate");
        ASSERT_NE(m_City, nullptr);
    }
    void TearDown() override
    {
        m_City = nullptr;
        CityMapWorldTest::TearDown();
        DeleteAllCityWallSets();
    }

    // A wall set of two straights and one of every other piece, its icons
    // named after the set; the list keeps it.
    static CCityWallSet* MakeWallSet(const char* name, int32_t defenseBonus, bool withIcons = true)
    {
        CCityWallSet* set = CreateCityWallSet();
        set->SetInternalName(name, 1);
        const std::string prefix = name;
        for (const char* tag : {"Straight", "InnerCorner", "OuterCorner", "Filler", "Gate"}) {
            set->SetField(tag, (prefix + "_" + tag).c_str());
        }
        set->SetField("Straight", (prefix + "_Straight2").c_str());
        if (withIcons) {
            for (const char* tag : {"StraightIcon", "InnerCornerIcon", "OuterCornerIcon", "GateIcon",
                                    "StraightSelectionIcon", "InnerCornerSelectionIcon",
                                    "OuterCornerSelectionIcon", "GateSelectionIcon"}) {
                set->SetField(tag, (prefix + "_" + tag + ".png").c_str());
            }
        }
        set->SetField("DefenseBonus", std::to_string(defenseBonus).c_str());
        set->Release();
        return set;
    }

    static bool Has(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    int32_t m_Owner = -1;
    CCity* m_City = nullptr;   // the world's
};
} // namespace

TEST_F(CityWallsTest, TheWallSetRaisesTheRingAndPicksEachPiecesArt)
{
    // A city without a wall set stays open.
    m_City->UpdateCityWalls();
    EXPECT_EQ(m_City->GetWallSegmentCount(), 0);

    CCityWallSet* stone = MakeWallSet("CityWalls_Stone", 10);
    m_City->ClearWallGraphics();
    m_City->UpdateWallDisplay(nullptr);
    EXPECT_FALSE(m_City->AreWallGraphicsDirty());
    m_City->SetWallSet(stone);
    EXPECT_TRUE(m_City->AreWallGraphicsDirty());
    EXPECT_TRUE(m_City->IsWallFogDirty());
    m_City->UpdateCityWalls();
    ASSERT_EQ(m_City->GetWallSegmentCount(), 12);

    struct SCase
    {
        int32_t type, column, row;
        const char* piece;
        const char* icon;
        const char* selection;
    };
    const SCase cases[] = {
        {0, 0, 0, "CityWalls_Stone_Straight", "CityWalls_Stone_StraightIcon.png",
         "CityWalls_Stone_StraightSelectionIcon.png"},
        // Entry (row + 2 x column) modulo the list's length.
        {3, 1, 1, "CityWalls_Stone_Straight2", "CityWalls_Stone_StraightIcon.png",
         "CityWalls_Stone_StraightSelectionIcon.png"},
        {2, 7, 4, "CityWalls_Stone_Straight", "CityWalls_Stone_StraightIcon.png",
         "CityWalls_Stone_StraightSelectionIcon.png"},
        {6, 0, 0, "CityWalls_Stone_InnerCorner", "CityWalls_Stone_InnerCornerIcon.png",
         "CityWalls_Stone_InnerCornerSelectionIcon.png"},
        {9, -3, -1, "CityWalls_Stone_OuterCorner", "CityWalls_Stone_OuterCornerIcon.png",
         "CityWalls_Stone_OuterCornerSelectionIcon.png"},
        {16, 0, 0, "CityWalls_Stone_Gate", "CityWalls_Stone_GateIcon.png",
         "CityWalls_Stone_GateSelectionIcon.png"},
        // The gate's second cell and the filler draw no icon; only the
        // filler has a piece.
        {17, 0, 0, nullptr, nullptr, nullptr},
        {20, 0, 0, "CityWalls_Stone_Filler", nullptr, nullptr},
        {21, 0, 0, nullptr, nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        const char* piece = m_City->GetWallPiece(c.type, c.column, c.row, 0);
        const char* icon = m_City->GetWallIcon(c.type, 0);
        const char* selection = m_City->GetWallSelectionIcon(c.type);
        EXPECT_EQ(std::string(piece != nullptr ? piece : "-"), std::string(c.piece != nullptr ? c.piece : "-"));
        EXPECT_EQ(std::string(icon != nullptr ? icon : "-"), std::string(c.icon != nullptr ? c.icon : "-"));
        EXPECT_EQ(std::string(selection != nullptr ? selection : "-"),
                  std::string(c.selection != nullptr ? c.selection : "-"));
    }
    // The fire pieces come from their own set, once there is one.
    EXPECT_EQ(m_City->GetWallPiece(0, 0, 0, 1), nullptr);
    MakeWallSet(CCity::WALL_OF_FIRE_SET, 0);
    EXPECT_STREQ(m_City->GetWallPiece(12, 0, 0, 1), "CityWalls_WallOfFire_Gate");
    EXPECT_STREQ(m_City->GetWallIcon(4, 1), "CityWalls_WallOfFire_InnerCornerIcon.png");

    // The owner's upgrade takes only a stronger set, through SetWallSet.
    CCityWallSet* palisade = MakeWallSet("CityWalls_Palisade", 5);
    CCityWallSet* iron = MakeWallSet("CityWalls_Iron", 20);
    m_City->UpdateWallDisplay(nullptr);
    EXPECT_EQ(m_City->UpgradeWalls(palisade), 0);
    EXPECT_FALSE(m_City->AreWallGraphicsDirty());
    EXPECT_EQ(m_City->UpgradeWalls(iron), 1);
    EXPECT_EQ(m_City->PeekWallSet(), iron);
    EXPECT_TRUE(m_City->AreWallGraphicsDirty());
    EXPECT_STREQ(m_City->GetWallPiece(8, 0, 0, 0), "CityWalls_Iron_OuterCorner");
}

TEST_F(CityWallsTest, GraphicsGoThroughTheSceneSinkAndFollowFogAndSelection)
{
    CScopedTileDesigns designs;
    AddWallDesigns(designs);
    CScopedRecordingSceneSink scene;
    CRecordingSceneSink& sink = scene.m_Sink;
    m_City->SetWallSet(MakeWallSet("CityWalls_Stone", 10));
    m_City->UpdateCityWalls();
    m_City->UpdateWallDisplay(nullptr);
    EXPECT_FALSE(m_City->AreWallGraphicsDirty());
    EXPECT_FALSE(m_City->IsWallFogDirty());
    const std::vector<std::string> calls = sink.m_Calls;

    // Segment 0 is the north-west corner: the south-east quarter of tile
    // (2, 2), its icon 30 units up; segment 2 is the gate's second cell,
    // drawn by the first.
    EXPECT_TRUE(Has(calls, "Create TILE_DESIGN WallNode_Stonegate_0|CityWalls_Stone_OuterCorner||1"));
    EXPECT_TRUE(Has(calls, "Place WallNode_Stonegate_0|275,0,275"));
    EXPECT_TRUE(Has(calls, "Create TACTICAL_ICON WallIconNode_Stonegate_0|CityWalls_Stone_OuterCornerIcon.png|"
                           "gfx/fx/fxo/tactical_icon_batch.fxo|50"));
    EXPECT_TRUE(Has(calls, "Place WallIconNode_Stonegate_0|275,30,275"));
    EXPECT_TRUE(Has(calls, "Create GROUND_MARKER CitySelectionIconNode_Stonegate_1|"
                           "CityWalls_Stone_GateSelectionIcon.png||50"));
    EXPECT_TRUE(sink.CallsStartingWith("Create TILE_DESIGN WallNode_Stonegate_2|").empty());
    EXPECT_EQ(sink.CallsStartingWith("Create TILE_DESIGN").size(), 11u);
    EXPECT_EQ(sink.CallsStartingWith("Create TACTICAL_ICON").size(), 11u);
    EXPECT_EQ(sink.CallsStartingWith("Create GROUND_MARKER").size(), 11u);
    // The four outer corners light their designs' effects.
    EXPECT_TRUE(Has(calls, "Create PARTICLES WallNode_Stonegate_0_Effect0|FX_Torch||1"));
    EXPECT_EQ(sink.CallsStartingWith("Create PARTICLES").size(), 4u);
    // Never seen: nothing of the walls shows.
    EXPECT_TRUE(Has(calls, "Show WallNode_Stonegate_0|0"));
    EXPECT_TRUE(Has(calls, "Show WallIconNode_Stonegate_0|0"));

    // In sight of the local player: the model clear, the icon shown.
    sink.m_Calls.clear();
    m_Mapper->GetVisibilityGrid()->AddSightSource(3, 3, 1.0f, m_Owner, 900);
    m_City->UpdateWallFog();
    EXPECT_TRUE(Has(sink.m_Calls, "Fade WallNode_Stonegate_0|0|2"));
    EXPECT_TRUE(Has(sink.m_Calls, "Show WallIconNode_Stonegate_0|1"));
    EXPECT_TRUE(Has(sink.m_Calls, "Show WallNode_Stonegate_0_Effect0|1"));

    // Hidden walls hide the selection decals, shown ones show them again.
    sink.m_Calls.clear();
    m_City->SetWallsHidden(1);
    m_City->SetWallsHidden(1);
    EXPECT_EQ(sink.CallsStartingWith("Show CitySelectionIconNode_Stonegate_0|0").size(), 1u);
    EXPECT_EQ(m_City->GetWallDisplayMode(), CCity::WALL_DISPLAY_HIDDEN);
    m_City->SetWallsHidden(0);
    EXPECT_EQ(sink.CallsStartingWith("Show CitySelectionIconNode_Stonegate_0|1").size(), 1u);
    EXPECT_EQ(m_City->GetWallDisplayMode(), CCity::WALL_DISPLAY_NORMAL);

    // The owner's colour goes to every icon and selection decal again.
    sink.m_Calls.clear();
    m_City->RecolorWalls();
    EXPECT_EQ(sink.CallsStartingWith("Colours WallIconNode_Stonegate_").size(), 11u);
    EXPECT_EQ(sink.CallsStartingWith("Colours CitySelectionIconNode_Stonegate_").size(), 11u);
    EXPECT_TRUE(sink.CallsStartingWith("Colours WallNode_").empty());

    // A wall of fire redraws the walls with the fire pieces over them.
    MakeWallSet(CCity::WALL_OF_FIRE_SET, 0);
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetField("ModType", "City");
    modifier->SetField("Attribute", "WallOfFire");
    modifier->SetField("Value", "1");
    SmartPtr<COrvaneGameModifierInstance> fire;
    fire.Attach(CreateGameModifierInstance(modifier.Get()));
    m_City->AddModifierInstance(fire.Get());
    EXPECT_TRUE(m_City->AreWallGraphicsDirty());
    sink.m_Calls.clear();
    m_City->UpdateWallDisplay(nullptr);
    EXPECT_TRUE(Has(sink.m_Calls, "Release WallNode_Stonegate_0"));
    EXPECT_TRUE(Has(sink.m_Calls, "Create TILE_DESIGN FireWallNode_Stonegate_0|CityWalls_WallOfFire_OuterCorner||1"));
    EXPECT_TRUE(Has(sink.m_Calls, "Create TACTICAL_ICON WallOfFireIconNode_Stonegate_0|"
                                  "CityWalls_WallOfFire_OuterCornerIcon.png|gfx/fx/fxo/tactical_icon_batch.fxo|50"));
    EXPECT_TRUE(Has(sink.m_Calls, "Fade FireWallNode_Stonegate_0|0|2"));

    // Every node goes back with the graphics.
    m_City->ClearWallGraphics();
    EXPECT_EQ(sink.GetLiveNodeCount(), 0);
    EXPECT_EQ(m_City->GetWallSegmentCount(), 12);
}

TEST_F(CityWallsTest, ALoadedCityTakesItsWallSetByNameAndRaisesItsRing)
{
    m_City->SetWallSet(MakeWallSet("CityWalls_Stone", 10));
    m_City->UpdateCityWalls();
    const std::vector<uint8_t> saved = SaveToBytes(*m_City, TEST_ARCHIVE_VERSION);
    // As a saved game does: the city is made again on its tile, then read.
    m_World->RemoveCity(m_City, -1);
    m_City = nullptr;
    CCity* loaded = Found(m_Owner, 3, 3, "Stonegate");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWallSegmentCount(), 0);
    ASSERT_EQ(LoadFromBytes(*loaded, saved), 1);
    ASSERT_NE(loaded->PeekWallSet(), nullptr);
    EXPECT_STREQ(loaded->PeekWallSet()->GetInternalName(), "CityWalls_Stone");
    EXPECT_EQ(loaded->GetWallSegmentCount(), 12);
    EXPECT_TRUE(loaded->AreWallGraphicsDirty());
}

// A window may hold a city past the world's end (the main screen's city list
// keeps its rows until its next frame), and a load replaces every definition
// before it lets go: the city must hold no wall set by then.
TEST_F(CityWallsTest, ACityHeldPastTheWorldsClearHoldsNoDefinitions)
{
    m_City->SetWallSet(MakeWallSet("CityWalls_Stone", 10));
    ASSERT_NE(m_City->PeekWallSet(), nullptr);
    SmartPtr<CCity> held(m_City);
    m_City = nullptr;
    m_World->Clear();
    EXPECT_EQ(held->PeekWallSet(), nullptr);
    // As a loaded game's definitions replace the old ones.
    DeleteAllCityWallSets();
    held.Reset(nullptr);
}
