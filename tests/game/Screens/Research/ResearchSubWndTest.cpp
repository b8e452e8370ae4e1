// The research tab over a live headless game on the null device, inside its
// kingdom window, on the sample tree (Arcana, Civics, Craft): Learn and
// Cancel by what is selected, the category switch and its buttons, the
// details sections, the camera's glide, one request per choice, the nodes'
// screen points, and bad input.
#include "game/Screens/Research/ResearchSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/ICamera.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/TechData.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/Research/ResearchTextEntryWnd.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/Research/ResearchTreeEntryWnd.h"
#include "game/Screens/Research/ResearchWndCategoryEntry.h"
#include "game/Screens/Research/ResearchWndDataEntry.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t MSG_BUTTON = 0x8020;
constexpr uint32_t MSG_UPDATE = 0x8042;
constexpr int32_t ARCANA = 0;
constexpr int32_t CIVICS = 1;
constexpr int32_t CRAFT = 2;

class ResearchSubWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        new CInfoCardSaveWnd(&m_Root);
        m_Kingdom = new CKingdomWnd(&m_Root);
        m_Kingdom->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Kingdom->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Kingdom->PollResources(), 0);
        m_Root.Show();
        m_Kingdom->Show();
        m_Tab = GetResearchSubWnd();
        ASSERT_NE(m_Tab, nullptr);
        m_Manager = Local()->GetTechManager();
        ASSERT_NE(m_Manager, nullptr);
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }

    void OpenTab()
    {
        SmartPtr<CKingdomWndMessageData> payload(
            new CKingdomWndMessageData(CKingdomWndMessageData::CONTEXT_RESEARCH, -1, 0));
        m_Kingdom->SetMessageData(payload.Get());
        m_Kingdom->Show();
        ASSERT_FALSE(m_Tab->IsHidden(false));
    }

    void Press(uint32_t control) { m_Tab->HandleMessage(m_Tab, (MSG_BUTTON << 16) | control, 0, 0); }
    void Tick(uint32_t ms) { m_Tab->HandleMessage(m_Tab, MSG_UPDATE << 16, ms, 0); }

    bool Disabled(uint32_t control) const { return m_Tab->IsControlDisabled(control); }

    std::string Selected() const
    {
        return m_Tab->GetSelectedTech() != nullptr ? m_Tab->GetSelectedTech()->GetInternalName() : "";
    }

    // Each row of the details list as "H:text" (a header), "D:title" (an
    // item) or "T" (a closing row).
    std::vector<std::string> DetailRows() const
    {
        std::vector<std::string> rows;
        const CCustomListBox* list = m_Tab->GetDetailsList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* row = list->GetEntry(i);
            if (auto* header = dynamic_cast<CResearchWndCategoryEntry*>(row)) {
                rows.push_back(std::string("H:") + header->GetStaticText(CResearchWndCategoryEntry::CONTROL_TITLE));
            } else if (auto* data = dynamic_cast<CResearchWndDataEntry*>(row)) {
                rows.push_back(std::string("D:") + data->GetStaticText(CResearchWndDataEntry::CONTROL_TITLE));
            } else if (dynamic_cast<CResearchTextEntryWnd*>(row) != nullptr) {
                rows.emplace_back("T");
            } else {
                rows.emplace_back("?");
            }
        }
        return rows;
    }

    CKingdomWnd* m_Kingdom = nullptr;
    CResearchSubWnd* m_Tab = nullptr;
    CTechManager* m_Manager = nullptr;
};
} // namespace

// Learn (9) and Cancel (8) by what is selected: a technology that can be
// learned, the current research, one learned before, one learned before
// that may be learned again; with a current research and without.
TEST_F(ResearchSubWndTest, LearnAndCancelFollowTheSelection)
{
    OpenTab();
    ASSERT_EQ(m_Manager->UnlockTech("Mining"), 1);
    ASSERT_EQ(m_Manager->UnlockTech("Tech_CivicMastery"), 1);
    struct SCase
    {
        const char* current;   // the research before selecting; "" for none (the cases without come first)
        const char* selected;
        bool learnDisabled;
        bool cancelDisabled;
    };
    const SCase cases[] = {
        {"", "Tech_Smelting", false, true},
        {"", "Mining", true, false},
        {"Tech_Masonry", "Tech_Smelting", false, false},
        {"Tech_Masonry", "Tech_Masonry", true, false},
        {"Tech_Masonry", "Mining", true, false},
        {"Tech_Masonry", "Tech_CivicMastery", true, false},
    };
    for (const SCase& c : cases) {
        if (c.current[0] != '\0') {
            Local()->SetCurrentTechResearch(c.current);
        }
        ASSERT_EQ(Local()->GetCurrentResearchName(), c.current);
        ASSERT_EQ(m_Tab->SelectTechByName(c.selected), 1);
        EXPECT_EQ(Disabled(CResearchSubWnd::CONTROL_LEARN_BUTTON), c.learnDisabled) << c.current << " " << c.selected;
        EXPECT_EQ(Disabled(CResearchSubWnd::CONTROL_DONE_BUTTON), c.cancelDisabled) << c.current << " " << c.selected;
    }
}

// Learning: the chosen technology becomes the research at once, Learn
// disables and Cancel enables, the kingdom window hides. One learned before
// is chosen again only when it is infinite (the double click's way, Learn
// being disabled for it).
TEST_F(ResearchSubWndTest, LearningChoosesAndHidesTheKingdomWindow)
{
    OpenTab();
    ASSERT_EQ(m_Manager->UnlockTech("Mining"), 1);
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Smelting"), 1);
    ASSERT_TRUE(Disabled(CResearchSubWnd::CONTROL_DONE_BUTTON));
    Press(CResearchSubWnd::CONTROL_LEARN_BUTTON);
    EXPECT_EQ(Local()->GetCurrentResearchName(), "Tech_Smelting");
    EXPECT_TRUE(Disabled(CResearchSubWnd::CONTROL_LEARN_BUTTON));
    EXPECT_FALSE(Disabled(CResearchSubWnd::CONTROL_DONE_BUTTON));
    EXPECT_TRUE(m_Kingdom->IsHidden(false));

    OpenTab();
    ASSERT_EQ(m_Tab->SelectTechByName("Mining"), 1);
    m_Tab->LearnSelectedTech(false);
    EXPECT_EQ(Local()->GetCurrentResearchName(), "Tech_Smelting") << "Mining is learned and not infinite";

    ASSERT_EQ(m_Manager->UnlockTech("Tech_CivicMastery"), 1);
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_CivicMastery"), 1);
    EXPECT_TRUE(Disabled(CResearchSubWnd::CONTROL_LEARN_BUTTON));
    LearnFromTree();
    EXPECT_EQ(m_Manager->GetResearchQueue().back(), "Tech_CivicMastery") << "infinite: chosen again";
    EXPECT_TRUE(m_Kingdom->IsHidden(false));
}

// A networked client's choice is one request per choice, whether by Learn,
// by the tree's double click or through the kingdom window's commit; opening,
// switching categories and leaving send nothing.
TEST_F(ResearchSubWndTest, OneRequestPerChoice)
{
    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const int32_t savedType = GetShellGameContext().GetGameType();
    GetShellGameContext().SetGameType(IGameContext::GAME_NETWORKED);
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);

    OpenTab();
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1);
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 4);
    m_Tab->CommitResearchChoice(0);
    DeliverQueuedEvents();
    EXPECT_EQ(transport.m_Sent.size(), 0u) << "browsing";

    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Masonry"), 1);
    Press(CResearchSubWnd::CONTROL_LEARN_BUTTON);
    DeliverQueuedEvents();
    EXPECT_EQ(transport.m_Sent.size(), 1u) << "Learn";
    OpenTab();
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Smelting"), 1);
    LearnFromTree();
    DeliverQueuedEvents();
    EXPECT_EQ(transport.m_Sent.size(), 2u) << "a double click";

    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    GetShellGameContext().SetGameType(savedType);
}

// A category switch selects the current research when it is of that
// category, else the first technology of the category not yet known, else
// (all known) its last one. A title back and a colour frame act as their
// category button, sound included.
TEST_F(ResearchSubWndTest, CategorySwitchSelectsAndEveryButtonOfACategoryActsAlike)
{
    OpenTab();
    ASSERT_EQ(m_Manager->UnlockTech("Mining"), 1);
    Local()->SetCurrentTechResearch("Tech_Masonry");
    ASSERT_EQ(Local()->GetCurrentResearchName(), "Tech_Masonry");
    struct SCase
    {
        uint32_t control;
        int32_t category;
        const char* sound;
    };
    const SCase presses[] = {
        {CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1, ARCANA, "Click_Tech_Civilization_1"},
        {CResearchSubWnd::CONTROL_CATEGORY_TITLE_BACK_1 + 2, CIVICS, "Click_Tech_Warfare_1"},
        {CResearchSubWnd::CONTROL_CATEGORY_TINT_1 + 2, CRAFT, "Click_Tech_Magic_1"},
        {CResearchSubWnd::CONTROL_CATEGORY_TINT_1, ARCANA, "Click_Tech_Civilization_1"},
        {CResearchSubWnd::CONTROL_CATEGORY_TITLE_BACK_1 + 4, CRAFT, "Click_Tech_Magic_1"},
        {CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 2, CIVICS, "Click_Tech_Warfare_1"},
    };
    for (const SCase& press : presses) {
        CScopedRecordingPresentation recording;
        Press(press.control);
        EXPECT_EQ(m_Tab->GetSelectedCategory(), press.category) << press.control;
        EXPECT_EQ(recording.m_Presentation.m_Calls, std::vector<std::string>{std::string("PlaySound ") + press.sound +
                                                                              "|1|0"})
            << press.control;
        for (int32_t category = 0; category < CResearchSubWnd::CATEGORY_COUNT; ++category) {
            EXPECT_EQ(m_Tab->IsControlHidden(CResearchSubWnd::CONTROL_TAB_LINE_1 + uint32_t(category)),
                      category == press.category)
                << press.control;
        }
    }
    // Craft holds the current research; in Arcana the first node not yet
    // known, and with all known its last node.
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 4);
    EXPECT_EQ(Selected(), "Tech_Masonry");
    ASSERT_GT(GetResearchTreeNodeCount(ARCANA), 1u);
    SmartPtr<CResearchTreeEntryNode> first;
    first.Attach(GetResearchTreeNode(0, ARCANA));
    ASSERT_TRUE(first);
    m_Manager->UnlockTech(first->GetTech()->GetInternalName());
    SmartPtr<CResearchTreeEntryNode> second;
    second.Attach(GetResearchTreeNode(1, ARCANA));
    ASSERT_TRUE(second);
    ASSERT_FALSE(m_Manager->IsTechKnown(second->GetTech()->GetInternalName()));
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1);
    EXPECT_EQ(Selected(), second->GetTech()->GetInternalName());
    for (size_t i = 0; i < GetResearchTreeNodeCount(ARCANA); ++i) {
        SmartPtr<CResearchTreeEntryNode> node;
        node.Attach(GetResearchTreeNode(i, ARCANA));
        m_Manager->UnlockTech(node->GetTech()->GetInternalName());
    }
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1);
    SmartPtr<CResearchTreeEntryNode> last;
    last.Attach(GetResearchTreeNode(GetResearchTreeNodeCount(ARCANA) - 1, ARCANA));
    EXPECT_EQ(Selected(), last->GetTech()->GetInternalName());
}

// The details: the technologies of other categories a technology needs
// under "TechsRequired" (those of its own category are the tree's), what
// it unlocks under "Unlocks", each section closed by an empty row; a
// technology that needs nothing outside its category and unlocks nothing
// gets no section.
TEST_F(ResearchSubWndTest, DetailsListTheSectionsThatApply)
{
    OpenTab();
    const std::string required = m_Tab->GetTableString("ResearchSubWnd", "TechsRequired", 0, 0);
    const std::string unlocks = m_Tab->GetTableString("ResearchSubWnd", "Unlocks", 0, 0);
    SmartPtr<CTechData> wards;
    wards.Attach(m_Manager->FindTechByName("Tech_WardStones"));
    ASSERT_TRUE(wards);

    ASSERT_EQ(m_Tab->SelectTechByName("Tech_TownCharters"), 1);
    std::vector<std::string> rows = DetailRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "H:" + required);
    EXPECT_EQ(rows[1], "D:" + wards->GetDisplayName());
    EXPECT_EQ(rows[2], "T");
    auto* wardRow = dynamic_cast<CResearchWndDataEntry*>(m_Tab->GetDetailsList()->GetEntry(1));
    ASSERT_NE(wardRow, nullptr);
    ASSERT_NE(wardRow->GetControl(CResearchWndDataEntry::CONTROL_TITLE), nullptr);
    EXPECT_EQ(wardRow->GetControl(CResearchWndDataEntry::CONTROL_TITLE)->GetTextColor(),
              m_Manager->GetTechCategoryColor(ARCANA))
        << "in the colour of its category";

    // The diamond's top: its prerequisites are all Craft.
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Engineering"), 1);
    rows = DetailRows();
    for (const std::string& row : rows) {
        EXPECT_NE(row, "H:" + required);
    }
    if (!rows.empty()) {
        EXPECT_EQ(rows.front(), "H:" + unlocks);
        EXPECT_EQ(rows.back(), "T");
    }
}

// The camera reaches a newly selected node only after more than 119 ms of
// update time; the glide ends on the node's ground point.
TEST_F(ResearchSubWndTest, TheCameraGlidesAfterTheSelectionDelay)
{
    OpenTab();
    CTreeSceneViewWindow* view = m_Tab->GetTreeView();
    ASSERT_NE(view, nullptr);
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 4);
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Engineering"), 1);
    const GFXVector3 target = m_Tab->GetCameraTarget();
    EXPECT_GT(target.x, 0.0f) << "the diamond's top stands right of the first column";
    ASSERT_TRUE(m_Tab->IsCameraPending());
    // The jump to the first column, held inside the category's box.
    const float start = camera->GetTargetX();
    Tick(60);
    Tick(59);
    EXPECT_TRUE(m_Tab->IsCameraPending()) << "119 ms";
    for (int i = 0; i < 40; ++i) {
        camera->Update(0.05f);
    }
    EXPECT_NEAR(camera->GetTargetX(), start, 1.0f) << "not moved yet";
    Tick(1);
    EXPECT_FALSE(m_Tab->IsCameraPending());
    for (int i = 0; i < 40; ++i) {
        camera->Update(0.05f);
    }
    // The category's box may hold the target back; it lies inside it.
    const CBoundingBox& box = m_Tab->GetCameraBounds()[CRAFT];
    const float expected = std::min(std::max(target.x, box.GetMin().x), box.GetMax().x);
    EXPECT_NEAR(camera->GetTargetX(), expected, 1.0f);
}

// The nodes of the shown category have screen points inside the tree view,
// the first column left of the later ones and a column's first entry above
// the next; the hidden categories' nodes and unknown names have none.
TEST_F(ResearchSubWndTest, NodesOfTheShownCategoryHaveScreenPoints)
{
    OpenTab();
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 4);
    const GFXRect rect = m_Tab->GetTreeView()->GetWindowRect();
    int32_t mx = -1;
    int32_t my = -1;
    ASSERT_EQ(m_Tab->GetTechNodeScreenPoint("mining", mx, my), 1) << "any letter case";
    EXPECT_GE(mx, rect.left);
    EXPECT_LT(my, rect.bottom);
    // Level 2 holds Masonry over Smelting (names in byte order), one column
    // right of Mining; it may stand outside the view until the camera moves.
    const CResearchTreeLayout& layout = m_Tab->GetTreeLayout();
    const SResearchLayoutNode* masonry = layout.FindNode("Tech_Masonry");
    const SResearchLayoutNode* smelting = layout.FindNode("Tech_Smelting");
    ASSERT_NE(masonry, nullptr);
    ASSERT_NE(smelting, nullptr);
    EXPECT_GT(masonry->position.z, smelting->position.z);
    int32_t ax = 0;
    int32_t ay = 0;
    int32_t bx = 0;
    int32_t by = 0;
    if (m_Tab->GetTechNodeScreenPoint("Tech_Masonry", ax, ay) == 1 &&
        m_Tab->GetTechNodeScreenPoint("Tech_Smelting", bx, by) == 1) {
        EXPECT_GT(ax, mx);
        EXPECT_EQ(ax, bx);
        EXPECT_LT(ay, by) << "the larger z above";
    }
    int32_t x = 7;
    int32_t y = 9;
    EXPECT_EQ(m_Tab->GetTechNodeScreenPoint("Tech_HedgeLore", x, y), 0) << "Arcana is hidden";
    EXPECT_EQ(m_Tab->GetTechNodeScreenPoint("Tech_Nowhere", x, y), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

// The tree is laid out once; showing the tab again with the same count of
// technologies keeps the nodes and their places.
TEST_F(ResearchSubWndTest, ShowingAgainKeepsTheLayout)
{
    OpenTab();
    ASSERT_GT(m_Tab->GetLaidOutCount(), 0u);
    SmartPtr<CResearchTreeEntryNode> before;
    before.Attach(FindResearchTreeNodeByName("Tech_Engineering"));
    ASSERT_TRUE(before);
    const GFXVector3 where = before->GetPosition();
    m_Tab->Hide();
    m_Tab->Show();
    SmartPtr<CResearchTreeEntryNode> after;
    after.Attach(FindResearchTreeNodeByName("Tech_Engineering"));
    EXPECT_EQ(after.Get(), before.Get());
    EXPECT_EQ(after->GetPosition().x, where.x);
    EXPECT_EQ(after->GetPosition().z, where.z);
}

// Bad input: an unknown name to select and a category out of range warn and
// change nothing.
TEST_F(ResearchSubWndTest, BadSelectionsWarnAndKeepTheState)
{
    OpenTab();
    const std::string selected = Selected();
    const int32_t category = m_Tab->GetSelectedCategory();
    CTestLog log;
    EXPECT_EQ(m_Tab->SelectTechByName("Tech_Nowhere"), 0);
    m_Tab->SelectCategoryIndex(3);
    EXPECT_EQ(log.Count("WARNING: CResearchSubWnd"), 2u);
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(m_Tab->GetSelectedCategory(), category);
}

// A details row opens the lore book on its improvement type or spell; a row
// of a technology opens nothing. Either way the row is deselected.
TEST_F(ResearchSubWndTest, DetailsRowsOpenTheLoreBookOnImprovementsAndSpells)
{
    OpenTab();
    const auto clickRow = [this](uint32_t index) {
        CCustomListBox* list = m_Tab->GetDetailsList();
        list->SelectEntryAt(index, false);
        m_Tab->HandleMessage(m_Tab, (CCustomListBox::MSG_ROW_CLICKED << 16) | CResearchSubWnd::CONTROL_DETAILS_LIST, 0,
                             0);
        EXPECT_EQ(list->GetSelectedEntry(), nullptr);
    };
    bool improvementSeen = false;
    for (const CTechData* tech : m_Manager->GetTechs()) {
        ASSERT_EQ(m_Tab->SelectTechByName(tech->GetInternalName()), 1);
        CCustomListBox* list = m_Tab->GetDetailsList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CResearchWndDataEntry*>(list->GetEntry(i));
            const CDataDefObject* object = row != nullptr ? row->PeekObject() : nullptr;
            if (object == nullptr) {
                continue;
            }
            CScopedRecordingPresentation recording;
            clickRow(i);
            if (object->GetTypeID() == CImprovementType::TYPE_ID) {
                improvementSeen = true;
                EXPECT_EQ(recording.m_Presentation.m_Calls,
                          std::vector<std::string>{std::string("OpenLoreBookForImprovementType ") +
                                                   object->GetInternalName()});
            } else if (object->GetTypeID() == CTechData::TYPE_ID) {
                EXPECT_TRUE(recording.m_Presentation.m_Calls.empty()) << object->GetInternalName();
            }
        }
    }
    EXPECT_TRUE(improvementSeen) << "the sample tree unlocks an improvement";
}

// A click in the tree view selects the technology of the node under it
// (the view's own point in the message's data word).
TEST_F(ResearchSubWndTest, AClickOnANodeSelectsItsTechnology)
{
    OpenTab();
    Press(CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 4);
    ASSERT_EQ(m_Tab->SelectTechByName("Tech_Masonry"), 1);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_EQ(m_Tab->GetTechNodeScreenPoint("Mining", x, y), 1);
    CTreeSceneViewWindow* view = m_Tab->GetTreeView();
    int32_t left = 0;
    int32_t top = 0;
    view->LocalToScreen(left, top);
    const uintptr_t point = (uintptr_t(uint16_t(y - top)) << 16) | uint16_t(x - left);
    m_Tab->HandleMessage(view, (0x8006u << 16) | CResearchSubWnd::CONTROL_TREE_VIEW, 0, point);
    EXPECT_EQ(Selected(), "Mining");
    // Far outside every node: nothing picked, the selection stays.
    m_Tab->HandleMessage(view, (0x8006u << 16) | CResearchSubWnd::CONTROL_TREE_VIEW, 0, (uintptr_t(5) << 16) | 5u);
    EXPECT_EQ(Selected(), "Mining");
}
