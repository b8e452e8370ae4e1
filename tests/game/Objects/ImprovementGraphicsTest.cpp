/*
 * Checks what an improvement asks of the scene, the sound system and the effect manager, by
 * comparing recorded call strings and nodes with expected ones. The fixture loads the definitions,
 * then creates a world with one player and a tile mapper. A typical test makes a farm, changes its
 * state, runs a draw pass and reads the calls that pass logged. The farm, the scene recorder and
 * the visibility grid are shared through the fixture, while played sounds go to a global list.
 * Tests that install a sound factory or an effect manager take it out again before they end.
 */
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Objects/ImprovementTestWorld.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/EffectTriggerDef.h"
#include "engine/RecordingEffectManager.h"
#include "engine/SoundEmitter.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/CrtRandom.h"

#include <map>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// Serves as owner, sight-source player and local player alike, so it has to match the index that
// AddPlayer returns in SetUp.
constexpr int32_t VIEWING_PLAYER = 0;
// The ID becomes part of the node names, as in ImprovementNode7_TD_Farm_Timber. The expected
// strings spell out the 7, so a new value here means changing them too.
constexpr int32_t FARM_ID = 7;
// The angle expected for a farm whose rotation is 1: one rotation step is a quarter turn.
constexpr float HALF_PI = 1.57079633f;

// A farm drawn with the sample farm art on an 8 x 8 map of 100-unit tiles,
// the local player 0 and a recording scene sink.
class ImprovementGraphicsTest : public CDefinitionsTest
{
protected:
    ImprovementGraphicsTest() : m_Players(VIEWING_PLAYER, {VIEWING_PLAYER}) {}

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
        ReadXml(ReadDataFile("WorldArt.xml"), "WorldArt.xml");
        // These two types are written inline, but their ArtDef names point into WorldArt.xml,
        // which is read just before. Farmstead and Watchpost use different art, so a type change
        // can be seen in the icon.
        ReadXml("<ImprovementTypes><ImprovementType InternalName='Farmstead'><ArtDef>Art_Farm</ArtDef>"
                "<LaborToBuild>5</LaborToBuild></ImprovementType>"
                "<ImprovementType InternalName='Watchpost'><ArtDef>Art_Outpost</ArtDef>"
                "<LaborToBuild>5</LaborToBuild></ImprovementType></ImprovementTypes>");
        FinishLoadingAllDefinitions();
        // The sink is asked for tile designs by name. These three are the names the farm's two
        // styles use, while under construction or finished.
        for (const char* design : {"TD_Farm_Construction", "TD_Farm_Timber", "TD_Farm_Stone"}) {
            m_Designs.Add(design);
        }
        CreateWorldObject();
        ASSERT_NE(GetWorld(), nullptr);
        // The check on the returned index ties the real player to VIEWING_PLAYER. Were it another
        // number, the farm's owner and the local player would not be this player.
        ASSERT_EQ(GetWorld()->AddPlayer(new CPlayer()), 0);
        GetWorld()->LocalPlayerIndex = VIEWING_PLAYER;
        // Four times two gives the eight tiles along each axis, so the map spans 800 by 800 units.
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 4, 4, 2, 2), S_OK);
    }

    void TearDown() override
    {
        // The fixture's reference goes first, so that it does not keep the farm alive past the
        // world and the definitions the farm was made from.
        m_Farm = SmartPtr<CImprovement>();
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    // Builds an unfinished farm and keeps it in m_Farm, which drops the hold on the farm of an
    // earlier call. A reference returned before is then good only if something else, such as a
    // city, still holds that farm. Every farm made here has the same ID and so the same node
    // names; tests that need a second improvement at the same time build it themselves.
    CImprovement& MakeFarm(const char* style, int32_t x, int32_t y, int32_t rotation)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName("Farmstead"));
        CImprovement* farm = new CImprovement(type.Get());
        // With keep-alive off, references alone decide how long the farm lives; m_Farm takes one
        // on the next line.
        farm->SetKeepAlive(0);
        m_Farm = SmartPtr<CImprovement>(farm);
        farm->SetObjectID(FARM_ID);
        farm->SetOwner(VIEWING_PLAYER);
        farm->SetArtStyle(style);
        farm->SetRotation(rotation);
        farm->SetSectorMapper(&m_Mapper);
        // The tile decides the world position: tile (2, 3) has its centre at x = 2.5 * 100 = 250
        // and z = 3.5 * 100 = 350, the numbers the matrix and link line tests expect.
        farm->SetTilePosition(x, y, 0.0f, 0.0f, false);
        return *farm;
    }

    // One pass of the graphic requests, the calls it made.
    std::vector<std::string> Draw(CImprovement& farm)
    {
        // Emptying the log first limits the result to this pass. The caller gets a copy, which
        // stays intact when the log is cleared again; until then the sink's own list holds the
        // same calls.
        m_Scene.m_Sink.m_Calls.clear();
        farm.ApplyGraphicState(nullptr);
        return m_Scene.m_Sink.m_Calls;
    }

    // The red, green, blue and alpha the icon was last tinted with; empty
    // when it was not.
    static std::vector<float> IconColour(const std::vector<std::string>& calls)
    {
        // The text after the prefix is split at commas: "1,0,0,1" becomes four floats. Callers
        // should check for a size of four before they index, since no match leaves the vector
        // empty.
        const std::string prefix = "Colours ImprovementIconNode7|";
        std::vector<float> colour;
        for (const std::string& made : calls) {
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // this is a starts-with test.
            if (made.rfind(prefix, 0) != 0) {
                continue;
            }
            // Starting over at each match makes the last tint win instead of joining several into
            // one long list.
            colour.clear();
            std::stringstream values(made.substr(prefix.size()));
            std::string value;
            while (std::getline(values, value, ',')) {
                colour.push_back(std::stof(value));
            }
        }
        return colour;
    }

    // Compares whole strings, so an expected call must spell out every field. It says nothing
    // about order or about how often the call was made; tests that care compare the list or its
    // size.
    static bool Has(const std::vector<std::string>& calls, const std::string& call)
    {
        for (const std::string& made : calls) {
            if (made == call) {
                return true;
            }
        }
        return false;
    }

    // The sight lasts until a source with the same tile, player and ID 900 is removed. Tests that
    // end it repeat those values.
    void See(int32_t x, int32_t y) { m_Mapper.GetVisibilityGrid()->AddSightSource(x, y, 1.0f, VIEWING_PLAYER, 900); }
    // Adds a sight source and takes it away at once, which leaves the tile explored but out of
    // sight. The ID differs from the one See uses, so the two do not mix.
    void Explore(int32_t x, int32_t y)
    {
        m_Mapper.GetVisibilityGrid()->AddSightSource(x, y, 1.0f, VIEWING_PLAYER, 901);
        m_Mapper.GetVisibilityGrid()->RemoveSightSource(x, y, VIEWING_PLAYER, 901);
    }

    // The cast is unchecked, so the node must come from the recording sink, and expected must
    // point to 16 floats. The tolerance absorbs rounding from the sine and cosine of the turn.
    static void ExpectMatrix(const CSceneNode* node, const float* expected)
    {
        const auto* recorded = static_cast<const CSinkTestNode*>(node);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(recorded->m_Matrix[i], expected[i], 1e-4f) << "element " << i;
        }
    }

    // Members are destroyed in reverse order, so the farm pointer goes before the scene recorder
    // and before the mapper, whose plain address the farm was given.
    CScopedTileDesigns m_Designs;
    CInstalledPlayerQueries m_Players;
    COrvaneSectorMapper m_Mapper;
    CScopedRecordingSceneSink m_Scene;
    SmartPtr<CImprovement> m_Farm;
};
} // namespace

// A design node's name joins the improvement's ID and its design, so finishing the farm shows up
// as a node with a new name and not as a change to the old one.
TEST_F(ImprovementGraphicsTest, TheDesignAndIconFollowTheConstructionState)
{
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    std::vector<std::string> calls = Draw(farm);
    EXPECT_TRUE(Has(calls, "Create TILE_DESIGN ImprovementNode7_TD_Farm_Construction|TD_Farm_Construction|"
                           "gfx/fx/fxo/OrvaneMergedTileDesign.fxo|1"));
    // The sample farm has no construction icon: no icon node.
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("Create TACTICAL_ICON").empty());

    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    calls = Draw(farm);
    EXPECT_TRUE(Has(calls, "Create TACTICAL_ICON ImprovementIconNode7|Icon_Farm_Timber.png|"
                           "gfx/fx/fxo/tactical_icon_batch.fxo|100"));
    // The parent is named first and the child second: the design hangs below the icon, so the icon
    // is the top node of a finished farm.
    EXPECT_TRUE(Has(calls, "Attach ImprovementIconNode7|ImprovementNode7_TD_Farm_Timber"));
    // The icon takes the relation colour: dark green without a player colour.
    // The icon takes its owner's colour: the local player's own units and
    // buildings are blue (a little noise on each channel).
    const std::vector<float> colour = IconColour(calls);
    ASSERT_EQ(colour.size(), 4u);
    // Because of the noise the channels are compared with a margin and not with fixed values. With
    // blue at 0.9, for example, red and green must both stay below 0.6.
    EXPECT_GT(colour[2], colour[0] + 0.3f);
    EXPECT_GT(colour[2], colour[1] + 0.3f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_EQ(farm.GetCurrentIcon(), "Icon_Farm_Timber.png");

    // A style without a construction design shows its finished design
    // while it is built.
    CImprovement& stone = MakeFarm("Stone", 2, 3, 0);
    calls = Draw(stone);
    EXPECT_TRUE(Has(calls, "Create TILE_DESIGN ImprovementNode7_TD_Farm_Stone|TD_Farm_Stone|"
                           "gfx/fx/fxo/OrvaneMergedTileDesign.fxo|1"));
}

// A type change (a city's hub levelling up) shows the new art's icon at
// once: the screens read it before the map draws the improvement again, and
// a game without the map's graphics never draws it.
TEST_F(ImprovementGraphicsTest, ANewTypeShowsItsOwnIconBeforeAnyDraw)
{
    struct SCase
    {
        const char* name;
        bool finished;
        const char* icon;
    };
    const SCase cases[] = {
        {"finished", true, "Icon_Outpost.png"},
        {"under construction", false, "Icon_Outpost_Construction.png"},
    };
    SmartPtr<CImprovementType> watchpost;
    watchpost.Attach(FindImprovementTypeByName("Watchpost"));
    ASSERT_TRUE(watchpost);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
        // The finished farm is shown to have its own icon before the swap, so the icon read
        // afterwards can come from nothing but the new type. The unfinished farm keeps its state
        // too and must get the construction icon.
        if (c.finished) {
            ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
            ASSERT_EQ(farm.GetCurrentIcon(), "Icon_Farm_Timber.png");
        }
        ASSERT_EQ(farm.SetImprovementType(watchpost.Get()), 1);
        EXPECT_EQ(farm.GetCurrentIcon(), c.icon);
        // The next draw agrees.
        Draw(farm);
        EXPECT_EQ(farm.GetCurrentIcon(), c.icon);
    }
}

TEST_F(ImprovementGraphicsTest, AnIconTakesItsDesignsDepthUnlessItsCityHidesIt)
{
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    Draw(farm);
    // Comparing the whole list also proves that one pass sizes the icon exactly once.
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Size "),
              std::vector<std::string>{"Size ImprovementIconNode7|100,100"});
    EXPECT_EQ(farm.IsIconShown(), 1);
    EXPECT_EQ(farm.IsIconHidden(), 0);

    // A city's building asked to hide its icon keeps its size; without a
    // city the icon always shows.
    farm.SetOwnerCity(9);
    m_Scene.m_Sink.m_Calls.clear();
    // An argument of 0 asks for the icon to be hidden. No city 9 exists in this world, so the
    // owner city's ID alone is enough for the request to be followed.
    farm.ApplyIconScale(0);
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("Size ").empty());
    EXPECT_EQ(farm.IsIconShown(), 0);
    EXPECT_EQ(farm.IsIconHidden(), 1);
    farm.SetOwnerCity(-1);
    farm.ApplyIconScale(0);
    // The log was not cleared since the hidden case, which added no Size call, so the count of one
    // belongs to the call just above.
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Size ").size(), 1u);
    EXPECT_EQ(farm.IsIconShown(), 1);

    // Without an icon (the sample farm has none while it is built) nothing
    // changes.
    CImprovement& building = MakeFarm("Timber", 4, 4, 0);
    // Draw clears the log, so the Size calls of the first farm cannot be mistaken for calls of
    // this one.
    Draw(building);
    building.ApplyIconScale(1);
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("Size ").empty());
    EXPECT_EQ(building.IsIconShown(), 0);
}

TEST_F(ImprovementGraphicsTest, APlainNodeIsTurnedInPlaceAndAnIconCarriesItsDesignBelow)
{
    CImprovement& farm = MakeFarm("Timber", 2, 3, 1);
    Draw(farm);
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(farm.GetGraphic());
    ASSERT_TRUE(graphic);
    // At tile (2, 3)'s centre, turned a quarter.
    float expected[16];
    // Under construction the farm has no icon, so its design node is itself the graphic and
    // carries both the turn and the world position. The height, the middle coordinate, is 0.
    BuildMapObjectMatrix(expected, 0.0f, 0.0f, HALF_PI, 250.0f, 0.0f, 350.0f);
    ExpectMatrix(graphic.Get(), expected);

    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    Draw(farm);
    graphic.Attach(farm.GetGraphic());
    ASSERT_TRUE(graphic);
    EXPECT_STREQ(graphic->GetName(), "ImprovementIconNode7");
    // Once finished, the graphic is the icon: it stands 30 units above the tile's centre and
    // ignores the farm's rotation.
    BuildMapObjectMatrix(expected, 0.0f, 0.0f, 0.0f, 250.0f, 30.0f, 350.0f);
    ExpectMatrix(graphic.Get(), expected);
    const auto* icon = static_cast<const CSinkTestNode*>(graphic.Get());
    ASSERT_EQ(icon->m_Children.size(), 1u);
    // The design's matrix is relative to the icon. Its -30 cancels the icon's 30, which puts the
    // design back on the ground, and the quarter turn now sits here.
    BuildMapObjectMatrix(expected, 0.0f, 0.0f, HALF_PI, 0.0f, -30.0f, 0.0f);
    ExpectMatrix(icon->m_Children[0], expected);
}

TEST_F(ImprovementGraphicsTest, FogLookFollowsTheLocalPlayersSightOfTheTile)
{
    struct SCase
    {
        const char* name;
        int sight;   // 0 unexplored, 1 explored and left, 2 in sight
        const char* fade;
        const char* fog;
        bool hidden;
    };
    // Unexplored and explored tiles give the same fog call, so the hidden flag is what tells them
    // apart. A null fade means the fade is not checked, not that none may be logged.
    const SCase cases[] = {
        {"unexplored", 0, nullptr, "Fog ImprovementNode7_TD_Farm_Construction|1", true},
        {"explored", 1, "Fade ImprovementNode7_TD_Farm_Construction|0|1",
         "Fog ImprovementNode7_TD_Farm_Construction|1", false},
        {"in sight", 2, "Fade ImprovementNode7_TD_Farm_Construction|0|2",
         "Fog ImprovementNode7_TD_Farm_Construction|2", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A tile of its own for each case.
        const int32_t x = c.sight * 2;
        // Sight is set up before the farm is made and drawn, since the pass reads the grid's state
        // at that moment. The cases use x = 0, 2 and 4 in row 3.
        if (c.sight == 1) {
            Explore(x, 3);
        } else if (c.sight == 2) {
            See(x, 3);
        }
        CImprovement& farm = MakeFarm("Timber", x, 3, 0);
        farm.SetRegistered(true);
        const std::vector<std::string> calls = Draw(farm);
        if (c.fade != nullptr) {
            EXPECT_TRUE(Has(calls, c.fade));
        }
        EXPECT_TRUE(Has(calls, c.fog));
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(farm.GetGraphic());
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->IsHidden(), c.hidden);
        // The graphic and the registration are undone while the farm is still held; the next case
        // then starts with neither, although its farm has the same ID.
        farm.RemoveGraphic();
        farm.SetRegistered(false);
    }
}

TEST_F(ImprovementGraphicsTest, AnExploredImprovementStaysDrawnWhenItLeavesSight)
{
    See(2, 3);
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    farm.SetRegistered(true);
    Draw(farm);
    // Removes the very source that See added: same tile, player and ID. The tile stays explored.
    m_Mapper.GetVisibilityGrid()->RemoveSightSource(2, 3, VIEWING_PLAYER, 900);
    m_Scene.m_Sink.m_Calls.clear();
    // On an explored tile the request to hide leaves the node visible and switches off its
    // effects, which is the 0 at the end of the expected call.
    farm.HideGraphic();
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(farm.GetGraphic());
    ASSERT_TRUE(graphic);
    EXPECT_FALSE(graphic->IsHidden());
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "Effects ImprovementNode7_TD_Farm_Construction|0"));
    farm.SetRegistered(false);
}

TEST_F(ImprovementGraphicsTest, OnlyAnotherPlayersImprovementOnAnUnexploredTileIsHidden)
{
    // The second player gets index 1, the owner used for the foreign farms below.
    ASSERT_EQ(GetWorld()->AddPlayer(new CPlayer()), 1);
    Explore(5, 5);
    struct SCase
    {
        int32_t owner;
        int32_t x;
        bool hidden;
    } const cases[] = {{VIEWING_PLAYER, 1, false}, {1, 1, true}, {1, 5, false}};
    // Tile (1, 5) is unexplored and (5, 5) explored. The local player's own farm shows on the
    // unexplored tile, the other player's farm is hidden there, and the latter shows again once
    // the tile is explored.
    for (const SCase& c : cases) {
        CImprovement& farm = MakeFarm("Timber", c.x, 5, 0);
        farm.SetOwner(c.owner);
        // The result is both returned and stored, so the return value and IsHidden have to agree.
        EXPECT_EQ(farm.UpdateHidden(), c.hidden) << c.owner << " at " << c.x;
        EXPECT_EQ(farm.IsHidden(), c.hidden);
    }
    CTestLog log;
    CImprovement& lost = MakeFarm("Timber", 1, 5, 0);
    lost.SetOwner(1);
    // Without a mapper there is no grid to ask. The improvement then counts as hidden, and the one
    // call logs one error.
    lost.SetSectorMapper(nullptr);
    EXPECT_TRUE(lost.UpdateHidden());
    EXPECT_EQ(log.Count("ERROR: Improvement has no SectorMapper."), 1u);
}

// The map editor's world has no local player: its revealed map shows the
// improvements its tools place, an unrevealed map still hides them.
TEST_F(ImprovementGraphicsTest, WithoutALocalPlayerOnlyARevealedMapShowsTheImprovement)
{
    // The local player is kept in two places, the query double and the world. Both must change
    // together; the check below reads the value through the queries.
    m_Players.m_Queries.m_Local = -1;
    GetWorld()->LocalPlayerIndex = -1;
    ASSERT_EQ(GetGameObjectPlayerQueries().GetLocalPlayerIndex(), -1);
    for (const bool revealed : {true, false}) {
        SCOPED_TRACE(revealed ? "revealed" : "not revealed");
        m_Mapper.GetVisibilityGrid()->SetRevealAll(revealed);
        CImprovement& farm = MakeFarm("Timber", 2, 2, 0);
        farm.SetRegistered(true);
        Draw(farm);
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(farm.GetGraphic());
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->IsHidden(), !revealed);
        // Each pass needs a fresh graphic, so that the hidden flag reflects this setting of the
        // map and not the last one.
        farm.RemoveGraphic();
        farm.SetRegistered(false);
    }
    // The grid and both local player values go back to what SetUp left, so that TearDown meets the
    // usual state.
    m_Mapper.GetVisibilityGrid()->SetRevealAll(false);
    m_Players.m_Queries.m_Local = VIEWING_PLAYER;
    GetWorld()->LocalPlayerIndex = VIEWING_PLAYER;
}

TEST_F(ImprovementGraphicsTest, OnlyACityHubWithoutItsIconLogsTheFogError)
{
    CTestLog log;
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    Draw(farm);
    farm.UpdateFogLook();
    EXPECT_EQ(log.Count("ERROR (CImprovement): Could not modify improvement graphic scene node"), 0u);

    // The log counts from its creation on. It stood at 0 after the plain farm, so a total of 1
    // means that this second update logged the error once.
    farm.MarkAsCityHub();   // a hub whose city does not exist
    farm.UpdateFogLook();
    EXPECT_EQ(log.Count("ERROR (CImprovement): Could not modify improvement graphic scene node"), 1u);
}

TEST_F(ImprovementGraphicsTest, AnOutpostsLinkLineRunsStraightThenDiagonallyToItsCity)
{
    CImprovement* hub = new CImprovement(nullptr);   // the city holds the only reference
    hub->SetKeepAlive(0);
    // The hub needs a tile of its own, since its centre, (50, 50) for tile (0, 0), is where the
    // link line must end.
    hub->SetSectorMapper(&m_Mapper);
    hub->SetTilePosition(0, 0, 0.0f, 0.0f, false);
    CCity* city = new CCity(9);
    city->SetCityHub(hub);
    GetWorld()->AddCity(city);

    CImprovement& outpost = MakeFarm("Timber", 2, 3, 0);
    outpost.SetIsOutpost(1);
    outpost.SetServedCityID(9);
    Draw(outpost);
    m_Scene.m_Sink.m_Calls.clear();
    outpost.ShowSelectionLook();
    // From (250, 350): 100 units straight to (250, 250), 4 dots; then 200
    // units diagonally to the hub's centre (50, 50), 8 dots; then the end.
    const std::vector<std::string> lines = m_Scene.m_Sink.CallsStartingWith("PathLine ImprovementLinkLine7|13|");
    // The 13 in the prefix is the number of points, 4 + 8 + 1. The distance is 200 in x and 300 in
    // z, so 300 - 200 = 100 units are left for the straight part, and points lie 25 units apart on
    // an axis.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("PathLine ImprovementLinkLine7|13|250,50,350|250,50,325|", 0), 0u);
    // This is the corner: from here x and z both fall by 25 at each point, where before only z
    // did. The middle number, 50, is the line's height.
    EXPECT_NE(lines[0].find("|250,50,250|225,50,225|"), std::string::npos);
    EXPECT_NE(lines[0].find("|50,50,50|003300FF|1"), std::string::npos);
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "Show ImprovementLinkLine7|1"));

    outpost.HideSelectionLook();
    // Hiding replaces the line with one of 0 points and also switches its node off.
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "PathLine ImprovementLinkLine7|0|FFFFFFFF|1"));
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "Show ImprovementLinkLine7|0"));

    // An improvement that is no outpost shows no selection line.
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    Draw(farm);
    m_Scene.m_Sink.m_Calls.clear();
    farm.ShowSelectionLook();
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("PathLine").empty());
}

TEST_F(ImprovementGraphicsTest, ACityHubCarriesTheCitysBannerAboveItsIcon)
{
    // The hub is held by the fixture and by the city. It is left unfinished on purpose of the next
    // check: in that state the farm's art has no icon to offer.
    CImprovement& hub = MakeFarm("Timber", 2, 3, 0);
    hub.MarkAsCityHub();
    hub.SetName("Vale");   // a city shows its hub's name
    CCity* city = new CCity(9);
    city->SetCityHub(&hub);
    GetWorld()->AddCity(city);
    hub.SetOwnerCity(9);
    const std::vector<std::string> calls = Draw(hub);
    // A hub gets an icon node even without an icon file, hence the empty field between the bars.
    // The banner needs this node as its parent.
    EXPECT_TRUE(Has(calls, "Create TACTICAL_ICON ImprovementIconNode7_cityhub||gfx/fx/fxo/tactical_icon_batch.fxo|100"));
    EXPECT_TRUE(Has(calls, "Create HUD_MARKER CityHUDNode9|Vale||1"));
    EXPECT_TRUE(Has(calls, "Attach ImprovementIconNode7_cityhub|CityHUDNode9"));
    ASSERT_NE(city->GetHUDGraphic(), nullptr);
    EXPECT_STREQ(city->GetHUDGraphic()->GetName(), "CityHUDNode9");

    hub.RemoveGraphic();
    // Removing the hub's graphic must also clear the city's pointer to the banner, which hung
    // below it.
    EXPECT_EQ(city->GetHUDGraphic(), nullptr);
}

// The city's enchantments hang their effects on the hub's graphic, which
// still goes whole with the hub's: the visit keeps no hold on it.
TEST_F(ImprovementGraphicsTest, EnchantmentEffectsHangOnTheHubAndGoWithItsGraphic)
{
    CImprovement& hub = MakeFarm("Timber", 2, 3, 0);
    hub.MarkAsCityHub();
    CCity* city = new CCity(9);
    city->SetCityHub(&hub);
    GetWorld()->AddCity(city);
    hub.SetOwnerCity(9);
    SmartPtr<COrvaneGameModifier> ward(new COrvaneGameModifier());
    ward->SetField("ModType", "City");
    ward->SetEffect("FX_WardGlow");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(ward.Get()));
    city->AddModifierInstance(instance.Get());
    // The hub is drawn first because the effect needs its node to hang on.
    Draw(hub);

    // The scene node is counted in this local variable and not in the sink. That is why the sink's
    // live count can reach 0 below while the scene still exists. The counter is declared first so
    // that it outlives the node.
    int32_t sceneNodes = 0;
    SmartPtr<CSceneNode> scene(new CSinkTestNode("scene", sceneNodes));
    m_Scene.m_Sink.m_Calls.clear();
    city->CreateEnchantmentEffects(scene.Get());
    // The parent is the hub's icon node and not the scene handed in.
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "Attach ImprovementIconNode7_cityhub|FX_WardGlow"));

    hub.RemoveGraphic();
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 0) << "the hub's graphic or its effect is still held";
}

// The flags are tested from left to right and the first true one wins: (false, true, true) gives
// the shield although the third flag is set as well. With no flag set the result is null and not
// an empty path, so callers must check for it.
TEST_F(ImprovementGraphicsTest, TheClothIconIsTheFirstUnlockTheCityHas)
{
    EXPECT_STREQ(CImprovement::ChooseClothMapIcon(true, true, true), "gfx/fx/ClothIcon_Conclave.dds");
    EXPECT_STREQ(CImprovement::ChooseClothMapIcon(false, true, true), "gfx/fx/ClothIcon_Shield.dds");
    EXPECT_STREQ(CImprovement::ChooseClothMapIcon(false, false, true), "gfx/fx/ClothIcon_Town.dds");
    EXPECT_EQ(CImprovement::ChooseClothMapIcon(false, false, false), nullptr);
}

// The hub's cloth icon follows the options its city has taken: none without
// one, the first by rank, replaced when a higher-ranked option is taken.
TEST_F(ImprovementGraphicsTest, AHubShowsTheClothIconOfItsCitysFirstUnlock)
{
    CImprovement& hub = MakeFarm("Timber", 2, 3, 0);
    hub.MarkAsCityHub();
    CCity* city = new CCity(9);
    city->SetCityHub(&hub);
    GetWorld()->AddCity(city);
    hub.SetOwnerCity(9);
    // Gives the city one option: a modifier whose attribute is the option's name, wrapped in an
    // instance that also carries the name as its source.
    const auto take = [&](const char* option) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", option);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceType(17);   // an ability bonus option
        instance->SetSourceName(option);
        city->AddModifierInstance(instance.Get());
    };
    // Each later pass is asked for, as the city asks when it changes.
    const auto icons = [&](const char* prefix) {
        // The pass runs first and the request for the next one comes after it, so a new look is
        // already due when the next draw starts. The returned calls are those of the pass just
        // made.
        Draw(hub);
        hub.RequestLookUpdate(true);
        return m_Scene.m_Sink.CallsStartingWith(prefix);
    };
    EXPECT_TRUE(icons("ClothIcon ").empty());
    take("UnlockTradeGuild");
    take("UnlockFortress");
    std::vector<std::string> shown = icons("ClothIcon ");
    // Two options are taken by now, yet a single icon is shown.
    ASSERT_EQ(shown.size(), 1u);
    // The match stops after the tile (2, 3), so the fields behind it are left open.
    EXPECT_EQ(shown[0].rfind("ClothIcon gfx/fx/ClothIcon_Shield.dds|2,3|", 0), 0u) << shown[0];
    take("UnlockConclave");
    // Drawn directly and not through the helper, because the removal and the new icon must both be
    // found in the same pass. The helper filters by one prefix, and a second call would draw
    // again.
    Draw(hub);
    const std::vector<std::string> removed = m_Scene.m_Sink.CallsStartingWith("RemoveClothIcon ");
    shown = m_Scene.m_Sink.CallsStartingWith("ClothIcon ");
    EXPECT_EQ(removed, std::vector<std::string>{"RemoveClothIcon gfx/fx/ClothIcon_Shield.dds|2,3"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("ClothIcon gfx/fx/ClothIcon_Conclave.dds|", 0), 0u) << shown[0];
    hub.RemoveGraphic();
}

TEST_F(ImprovementGraphicsTest, RemovingTheGraphicLetsGoOfEveryNode)
{
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    Draw(farm);
    // Makes the zero below meaningful: there were nodes to let go of.
    EXPECT_GT(m_Scene.m_Sink.GetLiveNodeCount(), 0);
    farm.RemoveGraphic();
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 0);
}

namespace
{
// The sounds the objects play without position (in view), in order.
std::vector<std::string> g_PlayedSounds;

// Stands in for the real emitter. Improvements get their emitters from the installed factory, so a
// test has no pointer to them; the names go to the global list, which tests clear before each
// sound they check.
class CFlatSoundRecorder : public CSoundEmitter
{
public:
    // Sounds played with a position are not recorded, so they cannot appear in the list.
    int32_t Play(const char*, int32_t) override { return 0; }
    int32_t PlayUnpositioned(const char* name, int32_t) override
    {
        g_PlayedSounds.push_back(name);
        return 1;
    }
    int32_t StopIfPlaying() override { return 0; }
    void SetPosition(float, float, float) override {}
    void SetDistances(float, float) override {}
    int32_t Stop() override { return 0; }
    // There is no real sound handle, so the recorder's own address serves as one that is not null.
    void* GetHandle() const override { return const_cast<CFlatSoundRecorder*>(this); }
};

// Matches the plain function pointer that SetSoundEmitterFactory takes. The emitter is created
// with new, and the caller becomes its owner.
CSoundEmitter* MakeFlatSoundRecorder()
{
    return new CFlatSoundRecorder;
}

// The names of the effects started, in order.
std::vector<std::string> StartedEffectNames(const std::vector<std::string>& calls)
{
    std::vector<std::string> names;
    for (const std::string& call : calls) {
        if (call.rfind("StartEffect ", 0) == 0) {
            // "StartEffect " is 12 characters long, and the name runs from there to the first bar.
            // In "StartEffect Fx_Banner|" the bar is at 21, so the length is 21 - 12 = 9.
            names.push_back(call.substr(12, call.find('|') - 12));
        }
    }
    return names;
}

// A bare improvement (no type, no sounds) on tile (1, 1) of the mapper.
CImprovement* MakeBareImprovement(CSectorMapper& mapper, int32_t id)
{
    // Returned without a reference, so the caller must put it in a smart pointer or hand it to a
    // city as its hub.
    CImprovement* improvement = new CImprovement(nullptr);
    improvement->SetKeepAlive(0);
    improvement->SetObjectID(id);
    improvement->SetSectorMapper(&mapper);
    improvement->SetTilePosition(1, 1, 0.0f, 0.0f, false);
    return improvement;
}
} // namespace

TEST_F(ImprovementGraphicsTest, APreviewHangsTheStateDesignInTheGivenSceneInTheOwnersBuildingColours)
{
    CFactionConfig* faction = new CFactionConfig();   // the player's reference alone keeps it
    faction->SetKeepAlive(0);
    // This reference keeps the faction alive while it is handed over. Releasing it afterwards
    // leaves the player's.
    faction->AddRef();
    faction->SetField("BuildingPrimaryColor", "255, 0, 0");
    faction->SetField("BuildingRoofColor", "0, 0, 255");
    GetWorld()->GetPlayer(VIEWING_PLAYER)->SetFaction(faction, 0);
    faction->Release();

    CImprovement& farm = MakeFarm("Timber", 2, 3, 1);
    SSceneNodeRequest sceneRequest;
    sceneRequest.name = "PreviewScene";
    CSceneNode* scene = GetSceneSink().CreateNode(sceneRequest);
    // Cleared after the scene node is made, so its own Create call stays out of the exact list
    // compared below.
    m_Scene.m_Sink.m_Calls.clear();
    // The list must match in order as well. The three colour groups are primary, secondary and
    // roof; a channel of 255 becomes 1, so "255, 0, 0" reads 1,0,0,1 with alpha added.
    EXPECT_EQ(farm.CreatePreviewGraphic(scene), 1);
    // No secondary colour in the faction: white.
    EXPECT_EQ(m_Scene.m_Sink.m_Calls,
              (std::vector<std::string>{"Create TILE_DESIGN ImprovementNodeTemp7|TD_Farm_Construction|"
                                        "gfx/fx/fxo/OrvaneMergedTileDesign.fxo|1",
                                        "Colours ImprovementNodeTemp7|1,0,0,1|1,1,1,1|0,0,1,1",
                                        "Place ImprovementNodeTemp7|0,0,0",
                                        "Attach PreviewScene|ImprovementNodeTemp7"}));
    const auto* sceneNode = static_cast<const CSinkTestNode*>(scene);
    ASSERT_EQ(sceneNode->m_Children.size(), 1u);
    // At the scene's origin, turned as the improvement stands.
    float expected[16];
    BuildMapObjectMatrix(expected, 0.0f, 0.0f, HALF_PI, 0.0f, 0.0f, 0.0f);
    ExpectMatrix(sceneNode->m_Children[0], expected);

    // The finished design, in another scene; nothing on the map's root.
    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    m_Scene.m_Sink.m_Calls.clear();
    EXPECT_EQ(farm.CreatePreviewGraphic(scene), 1);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN ImprovementNodeTemp7|TD_Farm_Timber|").size(), 1u);
    EXPECT_TRUE(m_Scene.m_Sink.GetRootNodes().empty());

    // No scene, or no design: nothing made.
    m_Scene.m_Sink.m_Calls.clear();
    EXPECT_EQ(farm.CreatePreviewGraphic(nullptr), 0);
    SmartPtr<CImprovement> bare(MakeBareImprovement(m_Mapper, 8));
    EXPECT_EQ(bare->CreatePreviewGraphic(scene), 0);
    EXPECT_TRUE(m_Scene.m_Sink.m_Calls.empty());
    // The previews hang on the scene alone: releasing it brings the live count to 0 with both of
    // them gone.
    m_Scene.m_Sink.ReleaseNode(scene);
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 0);
}

TEST_F(ImprovementGraphicsTest, APreviewWithoutAnOwnerFactionIsWhite)
{
    CImprovement& farm = MakeFarm("Stone", 2, 3, 0);
    // Owner -1 is no player, so there is no faction to ask and all three colour groups fall back
    // to white.
    farm.SetOwner(-1);
    SSceneNodeRequest sceneRequest;
    sceneRequest.name = "PreviewScene";
    CSceneNode* scene = GetSceneSink().CreateNode(sceneRequest);
    EXPECT_EQ(farm.CreatePreviewGraphic(scene), 1);
    EXPECT_TRUE(Has(m_Scene.m_Sink.m_Calls, "Colours ImprovementNodeTemp7|1,1,1,1|1,1,1,1|1,1,1,1"));
    m_Scene.m_Sink.ReleaseNode(scene);
}

TEST_F(ImprovementGraphicsTest, ANewArtStyleReplacesTheSelectionSounds)
{
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    // MakeFarm has already set the style once, so the sound comes from the style's art and not
    // from a call in this test.
    EXPECT_EQ(farm.GetSelectionSounds(), std::vector<std::string>{"Sfx_Farm_Select.ogg"});
    farm.SetArtStyle("Timber");
    EXPECT_EQ(farm.GetSelectionSounds(), std::vector<std::string>{"Sfx_Farm_Select.ogg"}) << "set twice, kept once";
    farm.SetArtStyle("Stone");
    EXPECT_TRUE(farm.GetSelectionSounds().empty()) << "the stone farm has no sound of its own";
}

TEST_F(ImprovementGraphicsTest, ASelectionSoundIsPickedWithTheGamesGeneratorOrComesFromTheHub)
{
    SetSoundEmitterFactory(&MakeFlatSoundRecorder);
    // The view covers the whole map, so the bare improvements on tile (1, 1), with its centre at
    // (150, 150), are in sight of it.
    m_Mapper.SetViewRect(0, 800, 800, 0);
    SmartPtr<CImprovement> farm(MakeBareImprovement(m_Mapper, 19));
    const char* const sounds[] = {"Sfx_Farm_Select.ogg", "Sfx_Farm_Bell.ogg", "Sfx_Farm_Cow.ogg"};
    for (const char* sound : sounds) {
        farm->AddSelectionSound(sound);
    }
    // The generator is seeded, its first number taken modulo 3 for the expected index, and seeded
    // again so that the improvement meets the same number. This holds only while the pick uses the
    // first number drawn and the size of the sound list; an extra draw before it would shift the
    // result.
    for (uint32_t seed : {1u, 2u, 3u, 7u, 42u}) {
        platform::CrtSrand(seed);
        const int expected = platform::CrtRand() % 3;
        platform::CrtSrand(seed);
        g_PlayedSounds.clear();
        EXPECT_EQ(farm->PlaySelectionSound(), 1);
        EXPECT_EQ(g_PlayedSounds, std::vector<std::string>{sounds[expected]}) << "seed " << seed;
    }

    // A silent improvement of a city speaks with the hub's sound; a silent
    // hub, a city without a hub or no city at all stay silent.
    CImprovement* hub = MakeBareImprovement(m_Mapper, 20);   // the city holds the only reference
    hub->AddSelectionSound("Sfx_Hub_Horn.ogg");
    CCity* city = new CCity(9);
    city->SetCityHub(hub);
    GetWorld()->AddCity(city);
    SmartPtr<CImprovement> silent(MakeBareImprovement(m_Mapper, 21));
    silent->SetOwnerCity(9);
    g_PlayedSounds.clear();
    EXPECT_EQ(silent->PlaySelectionSound(), 1);
    EXPECT_EQ(g_PlayedSounds, std::vector<std::string>{"Sfx_Hub_Horn.ogg"});

    SmartPtr<CImprovement> silentHub(MakeBareImprovement(m_Mapper, 22));
    // This improvement is the hub of its own city, so turning to the hub for a sound leads back to
    // itself. The call must still end and return 0.
    silentHub->SetOwnerCity(10);
    CCity* quietCity = new CCity(10);
    quietCity->SetCityHub(silentHub.Get());
    GetWorld()->AddCity(quietCity);
    GetWorld()->AddCity(new CCity(11));
    SmartPtr<CImprovement> homeless(MakeBareImprovement(m_Mapper, 23));
    SmartPtr<CImprovement> hubless(MakeBareImprovement(m_Mapper, 24));
    hubless->SetOwnerCity(11);
    g_PlayedSounds.clear();
    EXPECT_EQ(silentHub->PlaySelectionSound(), 0);
    EXPECT_EQ(homeless->PlaySelectionSound(), 0);
    EXPECT_EQ(hubless->PlaySelectionSound(), 0);
    EXPECT_TRUE(g_PlayedSounds.empty());

    // Without a sound system the pick is still made; nothing plays.
    SetSoundEmitterFactory(nullptr);
    SmartPtr<CImprovement> unheard(MakeBareImprovement(m_Mapper, 25));
    unheard->AddSelectionSound("Sfx_Unheard.ogg");
    // A result of 1 therefore means that a sound was chosen, not that it was heard.
    EXPECT_EQ(unheard->PlaySelectionSound(), 1);
    EXPECT_TRUE(g_PlayedSounds.empty());
}

TEST_F(ImprovementGraphicsTest, TheAttachedEffectsAreThoseOfTheStatesDesignAndFollowSight)
{
    // These designs carry effects, unlike those SetUp added by name alone. TD_Farm_Stone is left
    // out on purpose of the last check, which expects a null effect list.
    CScopedTileDesigns designs;
    designs.Add("TD_Farm_Construction", {"Fx_Scaffold_Dust"});
    designs.Add("TD_Farm_Timber", {"Fx_Chimney_Smoke", "Fx_Banner"});
    CRecordingEffectManager effects;
    SetEffectManager(&effects);

    // The farm's tile must be in sight before the draw, as effects run only while the local player
    // sees it.
    See(2, 3);
    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);
    farm.SetRegistered(true);
    ASSERT_NE(farm.GetAmbientEffects(), nullptr);
    ASSERT_EQ(farm.GetAmbientEffects()->size(), 1u);
    EXPECT_EQ((*farm.GetAmbientEffects())[0]->GetData().effectName, "Fx_Scaffold_Dust");
    Draw(farm);
    // A finished farm starts its own design's effects, not the scaffold's again.
    ASSERT_EQ(farm.OnConstructionComplete(1, 0), 1);
    Draw(farm);
    // The list covers both draws. The dust appears once, from the first, so finishing the farm did
    // not start it again.
    EXPECT_EQ(StartedEffectNames(effects.m_OwnCalls),
              (std::vector<std::string>{"Fx_Scaffold_Dust", "Fx_Chimney_Smoke", "Fx_Banner"}));
    EXPECT_TRUE(farm.AreAmbientEffectsActive());

    // Out of sight they stop; the stone farm's design is unknown here: none.
    m_Mapper.GetVisibilityGrid()->RemoveSightSource(2, 3, VIEWING_PLAYER, 900);
    farm.UpdateFogLook();
    EXPECT_FALSE(farm.AreAmbientEffectsActive());
    farm.SetRegistered(false);
    EXPECT_EQ(MakeFarm("Stone", 2, 3, 0).GetAmbientEffects(), nullptr);

    // The recorder lives on this function's stack, so the installed pointer must be cleared before
    // the function returns.
    SetEffectManager(nullptr);
}

TEST_F(ImprovementGraphicsTest, ACompleteAttachedUpgradeStaysUnderTheOutpostsDesign)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Farmstead"));
    // Built by hand and not with MakeFarm, which would give it ID 7 and let go of it as soon as
    // the farm itself is made. ID 8 keeps the two apart in the node names.
    SmartPtr<CImprovement> upgrade(new CImprovement(type.Get()));
    upgrade->SetKeepAlive(0);
    upgrade->SetObjectID(8);
    upgrade->SetArtStyle("Stone");
    upgrade->SetOwner(VIEWING_PLAYER);
    upgrade->SetSectorMapper(&m_Mapper);
    upgrade->SetTilePosition(2, 3, 0.0f, 0.0f, false);
    ASSERT_EQ(upgrade->OnConstructionComplete(1, 0), 1);

    CImprovement& farm = MakeFarm("Timber", 2, 3, 0);   // unfinished: no icon, the design is the graphic
    farm.AttachUpgrade(upgrade.Get());
    Draw(farm);
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(farm.GetGraphic());
    ASSERT_TRUE(graphic);
    const auto* design = static_cast<const CSinkTestNode*>(graphic.Get());
    // The upgrade's design becomes a child of the farm's design node, under its own ID and style.
    ASSERT_EQ(design->m_Children.size(), 1u);
    EXPECT_STREQ(design->m_Children[0]->GetName(), "ImprovementNode8_TD_Farm_Stone");
    // The test's own reference has to go first, or the node would still be alive when the count is
    // checked. The design pointer must not be used after this.
    graphic = SmartPtr<CSceneNode>();
    farm.RemoveGraphic();
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 0);
}
