/*
 * Checks when a tutorial page opens and what opening it leaves behind. Each test starts from a
 * small world with two players, two lessons and the option switched on, then calls
 * OpenTutorialPage and reads the outcome from the recorded presentation calls and the seen marks.
 * The marks hang on whichever player is local at that moment, so the tests move LocalPlayerIndex
 * instead of building a second world. The lesson list, the option table and the game context are
 * global, so a test that installs one must see it removed again.
 */
#include "game/Triggers/TutorialPages.h"

#include "engine/Core/PrefsOptionTable.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Both values are also the indices AddPlayer has to return, so SetUp must add the players in this
// order.
constexpr int32_t LOCAL_PLAYER = 0;
constexpr int32_t OTHER_PLAYER = 1;

class CTutorialCampaignContext : public IGameContext
{
public:
    bool IsTutorialCampaign() const override { return m_Tutorial; }
    // True until a test overwrites it, which has to happen before the context is asked.
    bool m_Tutorial = true;
};

// A 8 x 8 world map with the local player 0 and player 1, the tutorial
// option on, two lessons and a recording presentation.
class TutorialPagesTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Grid.Build(std::vector<std::string>(8, std::string(8, 'L')));
        // The map is part of the fixture's grid, so a reference is taken before the world gets its
        // pointer; a release on the world's side is then not the last one.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        for (int32_t index : {LOCAL_PLAYER, OTHER_PLAYER}) {
            CPlayer* player = new CPlayer();
            player->SetPlayerIndex(index);
            ASSERT_EQ(m_World->AddPlayer(player), index);
        }
        m_World->LocalPlayerIndex = LOCAL_PLAYER;
        SetTutorialOption(1);
        AddTutorial("Tutorial_FirstCity", "FIRST_CITY_FOUNDED", "A city was founded.");
        AddTutorial("Tutorial_Build", "UI_FIRSTPRESS_CITYBUILDBTN", nullptr);
    }

    void TearDown() override
    {
        // Lessons and option table would outlive the fixture and leak into the next test, so both
        // go before the world does.
        UnloadTutorialDefs();
        SetPrefsOptionTable(nullptr);
        WorldTest::TearDown();
    }

    static void SetTutorialOption(int32_t on)
    {
        // One slot more than the option's index, which makes that index the last slot of the
        // table.
        auto table = std::make_unique<CPrefsOptionTable>(TUTORIAL_PAGES_OPTION + 1);
        table->RegisterBoolOption("GameOptions", "TutorialPopups", TUTORIAL_PAGES_OPTION, on);
        // Ownership moves to the global holder, so calling this again within a test swaps the
        // table.
        SetPrefsOptionTable(std::move(table));
    }

    static void AddTutorial(const char* name, const char* trigger, const char* report)
    {
        CTutorialDef* tutorial = NewTutorialDef(name);
        ASSERT_NE(tutorial, nullptr);
        tutorial->SetField("TutorialTrigger", trigger);
        if (report != nullptr) {
            tutorial->SetField("ReportItemText", report);
        }
        // Drops the reference NewTutorialDef handed out; the lesson stays registered until
        // UnloadTutorialDefs.
        tutorial->Release();
    }

    const std::vector<std::string>& Calls() const { return m_Presentation.m_Presentation.m_Calls; }

    CTestGrid m_Grid;
    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(TutorialPagesTest, ATutorialOpensOncePerPlayerAndMarksItsTileReport)
{
    CCountedObject* hub = Make(7, 3, 5);
    // OpenTutorialPage takes the hub as a raw pointer, so this reference keeps it alive over both
    // calls that pass it.
    SmartPtr<CCountedObject> held(hub);
    EXPECT_EQ(OpenTutorialPage("FIRST_CITY_FOUNDED", LOCAL_PLAYER, hub), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenLoreBookTutorialPage Tutorial_FirstCity",
                                                  "PlaceTileReportMarker gfx/icons/exclamation_icon.png|3|5",
                                                  "ShowReportItem A city was founded.|1|Gfx\\Icons\\Event_Important.png|1"}));
    // The mark is stored as a first-time event of the player, named by the trigger with
    // TUTORIAL_TRIGGER_ in front.
    EXPECT_TRUE(m_World->GetPlayer(LOCAL_PLAYER)->HasSeenFirstTimeEvent("TUTORIAL_TRIGGER_FIRST_CITY_FOUNDED"));
    EXPECT_EQ(IsTutorialTriggerSeen("FIRST_CITY_FOUNDED"), 1);

    // Seen: neither again nor through "no player named".
    EXPECT_EQ(OpenTutorialPage("FIRST_CITY_FOUNDED", LOCAL_PLAYER, hub), 0);
    EXPECT_EQ(OpenTutorialPage("FIRST_CITY_FOUNDED", -1, nullptr), 0);
    EXPECT_EQ(Calls().size(), 3u);

    // Another player's game has its own marks: a fresh local player sees it.
    m_World->LocalPlayerIndex = OTHER_PLAYER;
    EXPECT_EQ(IsTutorialTriggerSeen("FIRST_CITY_FOUNDED"), 0);
    // With -1 the local player, now 1, is meant. No hub is passed, so the page is the last call
    // recorded and no marker or report follows it.
    EXPECT_EQ(OpenTutorialPage("FIRST_CITY_FOUNDED", -1, nullptr), 1);
    EXPECT_EQ(Calls().back(), "OpenLoreBookTutorialPage Tutorial_FirstCity");
}

TEST_F(TutorialPagesTest, NothingOpensWhereTheRulesHoldItBack)
{
    struct SCase
    {
        const char* name;
        const char* trigger;
        int32_t player;
        int32_t option;   // -1: no option table at all
        bool tutorialCampaign;
        // False in each row: holding a page back must not use it up.
        bool marked;      // the trigger is marked seen all the same
    };
    const SCase cases[] = {
        {"option 28 off", "UI_FIRSTPRESS_CITYBUILDBTN", LOCAL_PLAYER, 0, false, false},
        {"no option table", "UI_FIRSTPRESS_CITYBUILDBTN", LOCAL_PLAYER, -1, false, false},
        {"the tutorial campaign", "UI_FIRSTPRESS_CITYBUILDBTN", LOCAL_PLAYER, 1, true, false},
        {"another player", "UI_FIRSTPRESS_CITYBUILDBTN", OTHER_PLAYER, 1, false, false},
        {"trigger in other case", "ui_firstpress_citybuildbtn", LOCAL_PLAYER, 1, false, false},
        {"no tutorial for it", "TRAIN_FIRST_CARAVAN", LOCAL_PLAYER, 1, false, false},
        {"empty trigger", "", LOCAL_PLAYER, 1, false, false},
    };
    for (const SCase& c : cases) {
        if (c.option < 0) {
            SetPrefsOptionTable(nullptr);
        } else {
            SetTutorialOption(c.option);
        }
        // Lives for one pass on the stack, so it is uninstalled below before the pass ends.
        CTutorialCampaignContext context;
        context.m_Tutorial = c.tutorialCampaign;
        SetGameContext(&context);
        EXPECT_EQ(OpenTutorialPage(c.trigger, c.player, nullptr), 0) << c.name;
        SetGameContext(nullptr);
        EXPECT_TRUE(Calls().empty()) << c.name;
        EXPECT_EQ(IsTutorialTriggerSeen(c.trigger), c.marked ? 1 : 0) << c.name;
    }
    // Once allowed, the page held back opens: nothing above used it up.
    SetTutorialOption(1);
    EXPECT_EQ(OpenTutorialPage("UI_FIRSTPRESS_CITYBUILDBTN", LOCAL_PLAYER, nullptr), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenLoreBookTutorialPage Tutorial_Build"}));
}

TEST_F(TutorialPagesTest, WithoutALocalPlayerEveryTriggerCountsAsSeen)
{
    // The world holds players 0 and 1, so index 5 finds nobody.
    m_World->LocalPlayerIndex = 5;
    EXPECT_EQ(IsTutorialTriggerSeen("FIRST_CITY_FOUNDED"), 1);
    MarkTutorialTriggerSeen("FIRST_CITY_FOUNDED");
    EXPECT_EQ(OpenTutorialPage("FIRST_CITY_FOUNDED", -1, nullptr), 0);
    EXPECT_TRUE(Calls().empty());
}
