#include "game/Screens/ResearchLevelUpWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/ResearchLevelUpWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/ShellPresentation.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The popup over the live game on City_Test (the local player 0 and one
// computer player), with the game's popup manager over the fixture's root:
// its queue shows what a button opened. The research flow's popup requests
// reach the recording presentation.
class ResearchLevelUpWndTest : public CMainGameWndTest
{
protected:
    ResearchLevelUpWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        m_Popup = new CResearchLevelUpWnd(&m_Root);
        m_Popup->LoadResources();
        ASSERT_NE(m_Popup->PollResources(), 0);
        ASSERT_TRUE(m_Popup->IsInitialized());
        m_Player = LocalPlayer();
        ASSERT_NE(m_Player, nullptr);
        m_Research = m_Player->GetTechManager();
        ASSERT_NE(m_Research, nullptr);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        CMainGameWndTest::TearDown();
    }

    // A technology not learned whose way there is `length` techs long (the
    // target last); null when the tree has none.
    CTechData* FindTarget(size_t length)
    {
        for (CTechData* tech : m_Research->GetTechs()) {
            if (tech == nullptr || m_Research->IsTechUnlocked(tech->GetInternalName()) != 0) {
                continue;
            }
            m_Research->SetResearchTarget(tech);
            if (m_Research->GetResearchQueue().size() == length) {
                return tech;
            }
        }
        return nullptr;
    }

    // The research flow finishes the front of the queue with points to
    // spare: the popup request it makes is recorded.
    void FinishFrontWithSpare(float spare)
    {
        SmartPtr<CTechData> front;
        front.Attach(FindTechData(m_Research->GetResearchQueue().front().c_str()));
        ASSERT_TRUE(front);
        const float cost = float(front->GetResearchCostFor(m_Research));
        ASSERT_EQ(m_Research->DoResearch(cost - m_Research->GetResearchPoints(front->GetInternalName()) + spare), 1);
    }

    void Open(CTechData* tech)
    {
        SmartPtr<CMessageData> payload(
            new CResearchLevelUpWndMessageData_LearnedTech(m_Player->GetPlayerIndex(), tech));
        m_Popup->SetMessageData(payload.Get());
        m_Popup->Show();
    }

    intptr_t Click(uint32_t control)
    {
        return m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Popup->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    std::string ButtonText(uint32_t control) const
    {
        const MWin* window = m_Popup->GetControl(control);
        return window != nullptr && window->GetText() != nullptr ? window->GetText() : "";
    }

    bool Shown(uint32_t control) const
    {
        const MWin* window = m_Popup->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    COrvanePopupManager m_Manager;
    CResearchLevelUpWnd* m_Popup = nullptr;   // a child of m_Root
    CPlayer* m_Player = nullptr;
    CTechManager* m_Research = nullptr;
};
} // namespace

// The last queued technology learned: "ResearchNext" cannot go on (greyed,
// and a click leaves the research alone), the other button reads
// "OpenResearch" and opens the kingdom window on research right after the
// popup; the next-research panel is hidden and says there is none.
TEST_F(ResearchLevelUpWndTest, AnEmptyQueueDisablesResearchNextAndOffersToOpenResearch)
{
    SmartPtr<CTechData> learned(FindTarget(1));
    ASSERT_TRUE(learned);
    FinishFrontWithSpare(5.0f);
    ASSERT_TRUE(m_Research->GetResearchQueue().empty());
    ASSERT_EQ(m_Presentation.Count("ShowResearchLearnedPopup"), 1u);

    Open(learned.Get());
    EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_TITLE), "Research Complete");
    EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_TECH_NAME), learned->GetDisplayName());
    const MWin* next = m_Popup->GetControl(CResearchLevelUpWnd::CONTROL_BUTTON_NEXT);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsDisabled());
    EXPECT_TRUE(next->IsGreyed());
    EXPECT_EQ(ButtonText(CResearchLevelUpWnd::CONTROL_BUTTON_NEXT), "Continue Research");
    EXPECT_EQ(ButtonText(CResearchLevelUpWnd::CONTROL_BUTTON_RESEARCH), "Choose Research");
    EXPECT_FALSE(Shown(CResearchLevelUpWnd::CONTROL_QUEUE_PANEL));
    EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_QUEUE_NAME), "Nothing queued");
    EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_QUEUE_TURNS), "");

    EXPECT_EQ(Click(CResearchLevelUpWnd::CONTROL_BUTTON_NEXT), 1);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_EQ(m_Presentation.Count("ShowResearchLearnedPopup"), 1u);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);

    Open(learned.Get());
    EXPECT_EQ(Click(CResearchLevelUpWnd::CONTROL_BUTTON_RESEARCH), 1);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    const CPopupRequest& request = m_Manager.GetRequestAt(0);
    EXPECT_EQ(request.m_PopupId, 50);
    EXPECT_EQ(request.m_MayOpenOver, 1);
    const auto* page = dynamic_cast<const CKingdomWndMessageData*>(request.GetMessageData());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetContext(), CKingdomWndMessageData::CONTEXT_RESEARCH);
    EXPECT_EQ(page->GetPlayerIndex(), -1);
    EXPECT_EQ(page->GetSubPage(), 0);
}

// A technology learned with points to spare and another queued: the panel
// shows the next one and its turns. "ResearchNext" hides the popup and
// spends the carried points through the player's research request; they
// suffice, so the next technology is learned and its popup is asked for.
// Without carried points the click only closes.
TEST_F(ResearchLevelUpWndTest, ResearchNextSpendsTheCarriedPointsAndRaisesTheNextPopup)
{
    struct SCase { const char* name; float spare; size_t popupsAfter; bool nextLearned; };
    const SCase cases[] = {
        // First: the second case's points would still be carried.
        {"no carried points", 0.0f, 1u, false},
        {"carried points enough for the next", 1.0e6f, 2u, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Presentation.m_Calls.clear();
        SmartPtr<CTechData> target(FindTarget(2));
        ASSERT_TRUE(target);
        SmartPtr<CTechData> first;
        first.Attach(FindTechData(m_Research->GetResearchQueue().front().c_str()));
        FinishFrontWithSpare(c.spare);
        ASSERT_EQ(m_Research->GetResearchQueue().size(), 1u);
        ASSERT_EQ(m_Presentation.Count("ShowResearchLearnedPopup"), 1u);

        Open(first.Get());
        EXPECT_FALSE(m_Popup->GetControl(CResearchLevelUpWnd::CONTROL_BUTTON_NEXT)->IsDisabled());
        EXPECT_EQ(ButtonText(CResearchLevelUpWnd::CONTROL_BUTTON_RESEARCH), "Change Research");
        EXPECT_TRUE(Shown(CResearchLevelUpWnd::CONTROL_QUEUE_PANEL));
        EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_QUEUE_NAME), target->GetDisplayName());
        const int32_t turns = m_Player->GetTurnsToResearchTech(target->GetInternalName());
        EXPECT_EQ(Text(CResearchLevelUpWnd::CONTROL_QUEUE_TURNS), std::to_string(turns) + " turns");

        EXPECT_EQ(Click(CResearchLevelUpWnd::CONTROL_BUTTON_NEXT), 1);
        EXPECT_TRUE(m_Popup->IsHidden(false));
        EXPECT_EQ(m_Research->IsTechUnlocked(target->GetInternalName()) != 0, c.nextLearned);
        EXPECT_EQ(m_Presentation.Count("ShowResearchLearnedPopup"), c.popupsAfter);
        if (c.nextLearned) {
            const std::string asked = "ShowResearchLearnedPopup 0|" + std::string(target->GetInternalName());
            EXPECT_EQ(m_Presentation.Count(asked), 1u);
        }
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
}

// The unlock list has one row per unlock the player's five collectors
// give, in their order, each holding its definition; a tech that unlocks
// nothing leaves it empty.
TEST_F(ResearchLevelUpWndTest, TheUnlockListHasARowPerUnlockAndNoneForATechThatUnlocksNothing)
{
    CTechData* rich = nullptr;
    size_t most = 0;
    std::vector<SUnlockInfo> expected;
    for (CTechData* tech : m_Research->GetTechs()) {
        std::vector<SUnlockInfo> unlocks;
        m_Player->CollectTechDefUnlocks(tech, unlocks);
        m_Player->CollectTechImprovementUnlocks(tech, unlocks, 1);
        m_Player->CollectTechUnitTypeUnlocks(tech, unlocks);
        m_Player->CollectTechListedUnlocks(tech, unlocks);
        m_Player->CollectTechAbilityUnlocks(tech, unlocks);
        if (unlocks.size() > most) {
            most = unlocks.size();
            rich = tech;
            expected = unlocks;
        }
    }
    ASSERT_NE(rich, nullptr);
    SmartPtr<CTechData> bare(new CTechData());
    bare->SetKeepAlive(0);
    bare->SetInternalName("Tech_UnlocksNothing", 1);

    struct SCase { const char* name; const CTechData* tech; size_t rows; };
    const SCase cases[] = {
        {"a tech with unlocks", rich, expected.size()},
        {"a tech that unlocks nothing", bare.Get(), 0u},
    };
    CCustomListBox* list = m_Popup->GetUnlockList();
    ASSERT_NE(list, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Popup->FillUnlockList(c.tech, m_Player);
        ASSERT_EQ(list->GetEntryCount(), c.rows);
        for (uint32_t index = 0; index < c.rows; ++index) {
            auto* row = dynamic_cast<CResearchLevelUpEntryWnd*>(list->GetEntry(index));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetTitle(), expected[index].title);
            EXPECT_EQ(row->GetDefinition(), expected[index].definition);
        }
    }
}

// The advisor is the faction's sage; a faction naming a sage type that does
// not exist, and no player at all, get "K_SimpleSage" when the data has one,
// else nothing and one warning. The install has no such type: the test
// registers its own and removes it again.
TEST_F(ResearchLevelUpWndTest, AFactionWithoutAnExistingSageGetsTheSimpleSage)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(m_Player->GetFaction());
    ASSERT_TRUE(faction);
    const std::string own = faction->GetSageUnitType();
    ASSERT_FALSE(own.empty());
    SmartPtr<CUnitType> simple;
    simple.Attach(FindUnitTypeByName(CResearchLevelUpWnd::FALLBACK_SAGE));
    ASSERT_FALSE(simple) << "the install's data gained the fallback sage type";

    struct SCase { const char* name; const char* sageType; bool withPlayer; bool withSimpleSage; const char* advisor; };
    const SCase cases[] = {
        {"the faction's sage", own.c_str(), true, false, own.c_str()},
        {"a sage type that does not exist", "Sage_NoSuchType", true, true, CResearchLevelUpWnd::FALLBACK_SAGE},
        {"no player", own.c_str(), false, true, CResearchLevelUpWnd::FALLBACK_SAGE},
        {"neither sage type exists", "Sage_NoSuchType", true, false, nullptr},
        {"no player and no simple sage", own.c_str(), false, false, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withSimpleSage) {
            simple.Attach(FindOrCreateUnitType(CResearchLevelUpWnd::FALLBACK_SAGE));
            ASSERT_TRUE(simple);
        }
        faction->SetField("SageUnitType", c.sageType);
        CTestLog log;
        SmartPtr<CUnitType> type;
        type.Attach(CResearchLevelUpWnd::FindAdvisorType(c.withPlayer ? m_Player : nullptr));
        if (c.advisor != nullptr) {
            ASSERT_TRUE(type);
            EXPECT_STREQ(type->GetInternalName(), c.advisor);
            EXPECT_EQ(log.Count("WARNING: "), 0u);
        } else {
            EXPECT_FALSE(type);
            EXPECT_EQ(log.Count("WARNING: Can't find unit type K_SimpleSage for advisor"), 1u);
            EXPECT_EQ(log.Count("WARNING: "), 1u);
        }
        if (simple) {
            RemoveUnitType(simple.Get());
            simple.Reset();
        }
    }
    faction->SetField("SageUnitType", own.c_str());
}

// The advisor stands in the scene as a display-only unit: of the player's
// colours (its owner id) but in no unit list of the player or the world,
// without an id, so no save holds it; hiding the popup lets it go.
TEST_F(ResearchLevelUpWndTest, TheAdvisorIsInNoUnitListAndGoesWithThePopup)
{
    SmartPtr<CTechData> learned(FindTarget(1));
    ASSERT_TRUE(learned);
    const uint32_t playerUnits = m_Player->GetNumUnits();
    const int32_t worldUnits = GetManagedObjectCount(MANAGED_LIST_UNITS);

    Open(learned.Get());
    CUnitSceneViewWindow* view = m_Popup->GetAdvisorView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCutSceneName(), CResearchLevelUpWnd::CUT_SCENE_NAME);
    SmartPtr<CUnit> advisor(m_Popup->GetAdvisor());
    ASSERT_TRUE(advisor);
    EXPECT_EQ(advisor->GetName(), CResearchLevelUpWnd::ADVISOR_NAME);
    EXPECT_EQ(advisor->GetOwner(), m_Player->GetPlayerIndex());
    EXPECT_EQ(advisor->GetObjectID(), -1);
    EXPECT_FALSE(IsManagedObject(MANAGED_LIST_UNITS, advisor.Get()));
    EXPECT_EQ(m_Player->GetNumUnits(), playerUnits);
    EXPECT_EQ(GetManagedObjectCount(MANAGED_LIST_UNITS), worldUnits);

    m_Popup->Hide();
    EXPECT_EQ(view->GetUnit(), nullptr);
    EXPECT_EQ(m_Popup->GetUnlockList()->GetEntryCount(), 0u);
    // Only this test's reference is left.
    EXPECT_EQ(advisor->GetRefCount(), 1);
    EXPECT_EQ(m_Player->GetNumUnits(), playerUnits);
}

// The shell opens the popup (kind 66, at the end of the queue) for the
// local player's research only; the payload names the tech by its key and
// tells the research now under way.
TEST_F(ResearchLevelUpWndTest, TheShellQueuesThePopupForTheLocalPlayerOnly)
{
    SmartPtr<CTechData> target(FindTarget(1));
    ASSERT_TRUE(target);
    CShellPresentation shell;
    struct SCase { const char* name; int32_t player; size_t queued; };
    const SCase cases[] = {
        {"the local player", m_Player->GetPlayerIndex(), 1u},
        {"a computer player", 1, 0u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.ShowResearchLearnedPopup(c.player, target.Get());
        ASSERT_EQ(m_Manager.GetQueueLength(), c.queued);
        if (c.queued == 0) {
            continue;
        }
        const CPopupRequest& request = m_Manager.GetRequestAt(0);
        EXPECT_EQ(request.m_PopupId, CResearchLevelUpWnd::POPUP_KIND);
        const auto* payload = dynamic_cast<const CResearchLevelUpWndMessageData*>(request.GetMessageData());
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->GetPlayerIndex(), c.player);
        EXPECT_EQ(payload->GetTechName(), target->GetInternalName());
        EXPECT_EQ(payload->GetTitle(), "Research Complete");
        EXPECT_EQ(payload->GetMessageText(), "Your scholars now study " + target->GetDisplayName() + ".");
        m_Manager.RemoveRequestAt(0);
    }
}
