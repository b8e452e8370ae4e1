/*
 * Checks what a player is told the first time something happens: first-encounter scenes, the
 * advisor's introduction and the research prompt. The fixture puts one player into a fresh world,
 * fills a cut-scene record and the flavor texts it names, and records each shown message as a
 * string. A test triggers an event and then compares the strings in Calls() with the names the
 * player remembers as seen. The game context, which tells a campaign from other play, is a global
 * pointer, so a test that sets it also clears it.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/UnitType.h"
#include "game/Player/ResourceQuantity.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// SetGameContext is given the address of a local object of this type, so the tests clear the
// context before that object leaves its scope.
class CTutorialCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
};

// The player's research points per turn: its per-turn "Research" entry.
// A city yielding that much research a turn: the player's research of the
// turn is what its cities, units and improvements yield.
SmartPtr<CCity> MakeResearchCity(float research)
{
    // The amount goes into the base of the city's "Research" entry: 5.0f is enough for the prompt
    // to appear, 0.0f holds it back.
    SmartPtr<CCity> city(new CCity(7));
    city->NewCityResourceData("Population", 0.0f);
    city->NewCityResourceData("Research", 0.0f)->AddToBase(research);
    return city;
}

class PlayerTutorialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene->SetKeepAlive(0);
        m_Players.m_Definitions.AddResource("Research", {0, 0});
        // Made directly and not through MakeWorld, so m_Players does not count this world as its
        // own and TearDown has to destroy it.
        CreateWorldObject();
        m_Player = new CPlayer();
        ASSERT_EQ(GetWorld()->AddPlayer(m_Player), 0);
        m_Player->AdjustResource("Research", 0.0f, 0, 0.0f, 0);
        m_Scene->SetField("FirstTimeEncounterCutscene_Kingdom", "Scene_Kingdom");
        m_Scene->SetField("FirstTimeEncounterCutscene_Fallen", "Scene_Empire");
        m_Scene->SetField("FirstTimeEncounterCutscene_TitleTag", "Dragon_Title");
        m_Scene->SetField("FirstTimeEncounterCutscene_TextTag", "Dragon_Text");
        CFlavorTextManager* manager = CreateFlavorTextManager();
        for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
                 {"Dragon_Title", "[ShortFactionName] sees a dragon"},
                 {"Dragon_Text", "<[CapitalName]|[SovereignName]|[UnitName]>"},
                 {"Introduction_Kingdom", "K [L_LeaderName] [NPCName]"},
                 {"Introduction_Empire", "E [L_LeaderName] [NPCName]"}}) {
            CFlavorText* flavor = manager->NewFlavorText(name);
            flavor->SetField("Topic", name);
            flavor->SetField("Text", text);
            // Gives back the reference NewFlavorText returned; the manager's own hold keeps the
            // text findable until TearDown.
            flavor->Release();
        }
    }

    void TearDown() override
    {
        DestroyFlavorTextManager();
        DestroyWorldObject();
    }

    // The local reference keeps the faction alive while SetFaction runs; after Release the
    // player's hold is what keeps it. A failed ASSERT_TRUE leaves this helper but not the test
    // that called it.
    void MakeEmpire(const char* shortName)
    {
        CFactionConfig* faction = new CFactionConfig();
        faction->SetKeepAlive(0);
        faction->AddRef();
        faction->SetAllegiance("Empire");
        faction->SetField("ShortName", shortName);
        m_Player->SetFaction(faction, 0);
        faction->Release();
        ASSERT_TRUE(m_Player->IsEmpire());
    }

    std::vector<std::string>& Calls() { return m_Players.m_Presentation.m_Presentation.m_Calls; }

    // Declared first and so destroyed last: the definitions inside it fail the test if something
    // still holds one of them when they end.
    CPlayerTestWorld m_Players;
    SmartPtr<CMiniCutSceneData> m_Scene{new CMiniCutSceneData()};
    CPlayer* m_Player = nullptr;
};

// The key names the event and the side's cut-scene: a player without a
// faction meets the kingdom's, an empire its own; each shows once.
TEST_F(PlayerTutorialTest, FirstTimeEventsShowOncePerSide)
{
    m_Player->TriggerFirstTimeEvent(m_Scene.Get(), nullptr, nullptr, "extra");
    m_Player->TriggerFirstTimeEvent(m_Scene.Get(), nullptr, nullptr, "extra");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], "ShowCutSceneMessage Scene_Kingdom| sees a dragon|<||[UnitName]>|extra")
        << "no faction: empty faction names, no capital and no sovereign give empty texts; without a unit its "
           "tag is not set";
    // The key joins "FirstTimeEvent_", the text tag and the chosen scene, here "Dragon_Text" and
    // "Scene_Kingdom".
    EXPECT_TRUE(m_Player->HasSeenFirstTimeEvent("FirstTimeEvent_Dragon_Text_Scene_Kingdom"));

    MakeEmpire("Vuz");
    // The same record shows again because the scene in the key is now "Scene_Empire", which the
    // player has not seen yet.
    m_Player->TriggerFirstTimeEvent(m_Scene.Get(), nullptr, nullptr, nullptr);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1], "ShowCutSceneMessage Scene_Empire|Vuz sees a dragon|<||[UnitName]>|");
    EXPECT_TRUE(m_Player->HasSeenFirstTimeEvent("FirstTimeEvent_Dragon_Text_Scene_Empire"));
}

// In a campaign nothing shows, but the event counts as seen.
TEST_F(PlayerTutorialTest, CampaignRecordsSilently)
{
    CTutorialCampaignContext campaign;
    SetGameContext(&campaign);
    m_Player->TriggerFirstTimeEvent(m_Scene.Get(), nullptr, nullptr, nullptr);
    SetGameContext(nullptr);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(m_Player->HasSeenFirstTimeEvent("FirstTimeEvent_Dragon_Text_Scene_Kingdom"));
}

// The advisor is taken and introduced in the empire's words unless the
// player is a kingdom: no faction counts as the empire's side.
TEST_F(PlayerTutorialTest, AdvisorIntroductionByAllegiance)
{
    SmartPtr<CUnitType> advisor(new CUnitType());
    advisor->SetKeepAlive(0);
    advisor->SetField("DisplayName", "Old Maren");
    m_Player->SetupNPCIntroduction(advisor.Get());
    // The two spaces belong to the template "E [L_LeaderName] [NPCName]"; without a faction the
    // leader name between them is empty.
    EXPECT_EQ(advisor->GetNPCRecruitmentTextWhenFree(), "E  Old Maren");
    EXPECT_EQ(advisor->IsNPCSpawned(), 1);
    EXPECT_EQ(advisor->GetNPCFreeRecruit(), 1);
    m_Player->SetupNPCIntroduction(nullptr);

    CFactionConfig* faction = new CFactionConfig();
    faction->SetKeepAlive(0);
    faction->AddRef();
    faction->SetAllegiance("Kingdom");
    faction->SetField("DisplayName", "Aldmark");
    m_Player->SetFaction(faction, 0);
    faction->Release();
    // Introducing the same advisor again replaces the earlier text, and the leader name now comes
    // from the faction's "DisplayName".
    m_Player->SetupNPCIntroduction(advisor.Get());
    EXPECT_EQ(advisor->GetNPCRecruitmentTextWhenFree(), "K Aldmark Old Maren");
}

// Names go in at their sorted place; an outside caller may record twice.
TEST_F(PlayerTutorialTest, RecordingKeepsByteOrderAndDuplicates)
{
    for (const char* name : std::initializer_list<const char*>{"b", "B", "a", "b", "", nullptr}) {
        m_Player->RecordFirstTimeEvent(name);
    }
    // In byte order "B" (0x42) sorts before "a" (0x61). Six names go in and four stay: the second
    // "b" is kept, the empty and the null one are dropped.
    EXPECT_EQ(m_Player->GetFirstTimeEventsSeen(), (std::vector<std::string>{"B", "a", "b", "b"}));
}

// The research prompt waits for turn 2 (4 in a campaign) and for research
// points; a queue chosen beforehand settles it silently.
TEST_F(PlayerTutorialTest, ResearchPromptTurnGates)
{
    const struct
    {
        bool campaign;
        int32_t turn;
        float research;
        bool prompted;
    } cases[] = {
        {false, 1, 5.0f, false}, {false, 2, 0.0f, false}, {false, 2, 5.0f, true},
        {true, 3, 5.0f, false},  {true, 4, 5.0f, true},
    };
    for (const auto& c : cases) {
        CScopedResourceTypes resourceTypes{"Research", "Population"};
        // A new player for each case, so that an event seen in one does not silence the next. It
        // is not the world's player and gets its index by hand.
        CPlayer player;
        player.SetPlayerIndex(0);
        SmartPtr<CCity> city = MakeResearchCity(c.research);
        player.AddCity(city.Get(), 1);
        CTutorialCampaignContext campaign;
        SetGameContext(c.campaign ? &campaign : nullptr);
        GetWorld()->TurnNumber = c.turn;
        // The recorder outlives the cases, so the calls of the one before must go first.
        Calls().clear();
        player.CheckFirstResearchTrack();
        // A prompt that is held back is not marked as seen and can still come on a later turn.
        // Unlike the encounter scenes, it does show in a campaign.
        EXPECT_EQ(player.HasSeenFirstTimeEvent("FirstResearchTrack"), c.prompted) << "turn " << c.turn;
        EXPECT_EQ(Calls().size(), c.prompted ? 1u : 0u) << "turn " << c.turn;
        player.CheckFirstResearchTrack();
        SetGameContext(nullptr);
        EXPECT_EQ(Calls().size(), c.prompted ? 1u : 0u) << "once only";
        // Taken out while both the city and the player still exist.
        player.RemoveCity(city.Get());
    }
}
} // namespace
