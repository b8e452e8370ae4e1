// The kingdom window's dynasty page over a live headless game on the null
// device: the succession texts, the pictures, the tree's framing, the
// player it falls back to and selecting through the crest windows.
#include "game/Screens/FamilyTreeSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/ICamera.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/Player/Player.h"
#include "game/Screens/DynastyCrestNodeWnd.h"
#include "game/Screens/DynastyEntries.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t GROWN = 200;
constexpr int32_t YOUNG = 10;

// The local player's dynasty: the head (a living unit) married to a spouse
// without a unit, their grown daughter (first in line, a living unit) and
// their young son; the page made and its resources in.
class FamilyTreeSubWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Dynasty = SmartPtr<CDynasty>(new CDynasty(m_Local));
        m_Head = Member("Aldric", false, GROWN, "Militia");
        m_Head->SetHead(1);
        m_Spouse = Member("Maelis", true, GROWN, nullptr);
        m_Head->SetSpouse(m_Spouse.Get());
        m_Spouse->SetSpouse(m_Head.Get());
        m_Daughter = Member("Ysolde", true, GROWN, "Militia");
        m_Son = Member("Bran", false, YOUNG, nullptr);
        for (CDynastyMember* child : {m_Daughter.Get(), m_Son.Get()}) {
            m_Head->AddChildID(child->GetDynastyID());
            child->SetParents(m_Spouse->GetDynastyID(), m_Head->GetDynastyID());
        }
        m_Daughter->SetSuccessionNumber(1);
        m_Son->SetSuccessionNumber(2);
        for (CDynastyMember* member : {m_Head.Get(), m_Daughter.Get(), m_Son.Get()}) {
            m_Dynasty->AddMember(*m_World, member);
        }
        m_World->GetLocalPlayer()->SetDynasty(m_Dynasty.Get());

        m_Page = new CFamilyTreeSubWnd(&m_Root);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
        m_Root.Show();
    }

    void TearDown() override
    {
        m_World->GetLocalPlayer()->SetDynasty(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    // A member of the local player, embodied by a new unit of the type when
    // one is named.
    SmartPtr<CDynastyMember> Member(const char* name, bool female, int32_t age, const char* unitType)
    {
        SmartPtr<CDynastyMember> member;
        member.Attach(m_World->CreateDynastyMember(name, m_Local));
        member->SetFemale(female ? 1 : 0);
        member->SetAge(age);
        if (unitType != nullptr) {
            int32_t x = 0;
            int32_t y = 0;
            EXPECT_TRUE(FindOpenRow(x, y));
            UnitRef unit = MakeUnit(m_Local, x, y, unitType);
            if (unit) {
                member->SetUnitID(unit->GetObjectID());
                m_Units.push_back(unit);
            }
        }
        return member;
    }

    CFamilyTreeNode* NodeOf(const CDynastyMember* member) const
    {
        SmartPtr<CFamilyTreeNode> node;
        node.Attach(FindFamilyTreeNode(member->GetDynastyID()));
        return node.Get();   // the list keeps it
    }

    CDynastyCrestNodeWnd* CrestOf(const CDynastyMember* member) const
    {
        CFamilyTreeNode* node = NodeOf(member);
        return node != nullptr && node->GetCrest() != nullptr
                   ? dynamic_cast<CDynastyCrestNodeWnd*>(node->GetCrest()->GetCrestWindow())
                   : nullptr;
    }

    std::string Quote() const
    {
        const char* text = m_Page->GetStaticText(CFamilyTreeSubWnd::CONTROL_QUOTE);
        return text != nullptr ? text : "";
    }

    std::string Picture() const
    {
        const auto* frame = dynamic_cast<const classEFFrame*>(m_Page->GetControl(CFamilyTreeSubWnd::CONTROL_PICTURE));
        return frame != nullptr ? frame->GetPictureFile() : "";
    }

    // The picture's own flag: the page itself is not shown.
    bool PictureHidden() const { return m_Page->GetControl(CFamilyTreeSubWnd::CONTROL_PICTURE)->IsHidden(false); }

    bool StatsShown() const { return m_Page->GetStatsList()->GetShownEntryCount() == CFamilyTreeSubWnd::STAT_COUNT; }

    SmartPtr<CDynasty> m_Dynasty;
    SmartPtr<CDynastyMember> m_Head;
    SmartPtr<CDynastyMember> m_Spouse;
    SmartPtr<CDynastyMember> m_Daughter;
    SmartPtr<CDynastyMember> m_Son;
    std::vector<UnitRef> m_Units;
    CFamilyTreeSubWnd* m_Page = nullptr;   // a child of m_Root
};
} // namespace

// The last two digits decide the suffix: 11, 12, 13 and 111, 112, 113 all
// read "th", where the last digit alone would give "111st".
TEST_F(FamilyTreeSubWndTest, OrdinalSuffixesFollowTheLastTwoDigits)
{
    struct SCase
    {
        int32_t rank;
        const char* key;
        const char* line;
    };
    const SCase cases[] = {
        {1, "FirstSuffix", "1st"},     {2, "SecondSuffix", "2nd"},   {3, "ThirdSuffix", "3rd"},
        {4, "FourthSuffix", "4th"},    {11, "FourthSuffix", "11th"}, {12, "FourthSuffix", "12th"},
        {13, "FourthSuffix", "13th"},  {21, "FirstSuffix", "21st"},  {22, "SecondSuffix", "22nd"},
        {23, "ThirdSuffix", "23rd"},   {101, "FirstSuffix", "101st"}, {111, "FourthSuffix", "111th"},
        {112, "FourthSuffix", "112th"}, {113, "FourthSuffix", "113th"},
    };
    const std::string faction = m_World->GetLocalPlayer()->GetFactionShortName();
    for (const SCase& c : cases) {
        EXPECT_STREQ(CFamilyTreeSubWnd::GetOrdinalSuffixKey(c.rank), c.key) << c.rank;
        m_Daughter->SetSuccessionNumber(c.rank);
        EXPECT_EQ(m_Page->FormatSuccessionLine(*m_World, *m_Daughter),
                  std::string(c.line) + " in line for the throne of " + faction)
            << c.rank;
    }
}

// What the member shows instead of (or with) the unit: the living grown
// daughter her unit and its stats; the young son the boy's picture; the
// spouse without a unit the grown woman's; the head without a rank the
// king's line; a member whose unit was destroyed reads dead under the tomb.
TEST_F(FamilyTreeSubWndTest, TheSelectedMemberShowsItsLineAndPicture)
{
    m_Page->Refresh();
    ASSERT_EQ(m_Page->GetSelectedMember(), m_Head.Get());
    const std::string faction = m_World->GetLocalPlayer()->GetFactionShortName();
    EXPECT_EQ(Quote().substr(0, Quote().find('\n')), "King of " + faction);
    EXPECT_NE(Quote().find("\nBorn "), std::string::npos) << Quote();

    struct SCase
    {
        CDynastyMember* member;
        const char* firstLine;   // null: not checked
        const char* picture;     // null: the unit is shown
    };
    m_Units.back()->SetDestroyed(true, false);   // the daughter's
    const SCase cases[] = {
        {m_Son.Get(), "2nd in line for the throne of ", "babyboy.png"},
        {m_Spouse.Get(), "Queen of ", "FemaleWarrior.png"},
        {m_Daughter.Get(), "Deceased", "TombSnow_Medallion.png"},
    };
    for (const SCase& c : cases) {
        m_Page->SelectMember(c.member, nullptr);
        const std::string first = Quote().substr(0, Quote().find('\n'));
        EXPECT_EQ(first.rfind(c.firstLine, 0), 0u) << c.member->GetName() << ": " << first;
        EXPECT_NE(Picture().find(c.picture), std::string::npos) << c.member->GetName() << ": " << Picture();
        EXPECT_FALSE(PictureHidden()) << c.member->GetName();
        EXPECT_FALSE(StatsShown()) << c.member->GetName();
    }
    m_Page->SelectMember(m_Head.Get(), nullptr);
    EXPECT_TRUE(StatsShown());
    EXPECT_TRUE(PictureHidden());
    const std::string hitPoints = m_Page->GetStatRow(4)->GetStaticText(CDynastyStatsEntryWnd::CONTROL_VALUE);
    EXPECT_EQ(hitPoints, std::to_string(long(m_Units.front()->GetUnitStat("UnitStat_HitPoints"))));
}

// The relatives of the son: his parents joined, no spouse, no children.
TEST_F(FamilyTreeSubWndTest, RelationsRowsNameTheRelatives)
{
    m_Page->Refresh();
    m_Page->SelectMember(m_Son.Get(), nullptr);
    CCustomListBox* list = m_Page->GetRelationsList();
    ASSERT_EQ(list->GetEntryCount(), 1u);
    EXPECT_STREQ(list->GetEntry(0)->GetStaticText(CDynastyRelationsEntryWnd::CONTROL_TITLE), "Son of");
    EXPECT_STREQ(list->GetEntry(0)->GetStaticText(CDynastyRelationsEntryWnd::CONTROL_NAMES), "Maelis & Aldric");
    m_Page->SelectMember(m_Head.Get(), nullptr);
    ASSERT_EQ(list->GetEntryCount(), 2u);
    EXPECT_STREQ(list->GetEntry(0)->GetStaticText(CDynastyRelationsEntryWnd::CONTROL_TITLE), "Married to");
    EXPECT_STREQ(list->GetEntry(1)->GetStaticText(CDynastyRelationsEntryWnd::CONTROL_NAMES), "Ysolde & Bran");
}

// The framing: a width of 100 puts the camera 190 away, its view at
// (0, -57); up to 30 the start distance stays. The built tree is framed by
// its root's width.
TEST_F(FamilyTreeSubWndTest, TheTreeIsFramedByItsWidth)
{
    struct SCase
    {
        float width;
        float distance;
        float viewY;
    };
    for (const SCase& c : {SCase{100.0f, 190.0f, -57.0f}, SCase{30.0f, 50.0f, -15.0f}, SCase{10.0f, 50.0f, -15.0f}}) {
        float distance = 0.0f;
        float viewX = 1.0f;
        float viewY = 0.0f;
        CFamilyTreeSubWnd::ComputeFraming(c.width, distance, viewX, viewY);
        EXPECT_FLOAT_EQ(distance, c.distance) << c.width;
        EXPECT_FLOAT_EQ(viewX, 0.0f) << c.width;
        EXPECT_FLOAT_EQ(viewY, c.viewY) << c.width;
    }
    m_Page->Refresh();
    ASSERT_NE(m_Page->GetRootNode(), nullptr);
    float distance = 0.0f;
    float viewX = 0.0f;
    float viewY = 0.0f;
    CFamilyTreeSubWnd::ComputeFraming(m_Page->GetRootNode()->GetHalfExtent() * 2.0f, distance, viewX, viewY);
    ICamera* camera = m_Page->GetTreeView()->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetZoom(), distance);
    EXPECT_FLOAT_EQ(camera->GetTargetY(), viewY);
}

// An index naming no player shows the local player's dynasty.
TEST_F(FamilyTreeSubWndTest, ABadPlayerIndexShowsTheLocalPlayer)
{
    for (int32_t index : {-1, 99, -7}) {
        m_Page->SetPlayerIndex(index);
        m_Page->Refresh();
        EXPECT_EQ(m_Page->GetShownPlayerIndex(), m_Local) << index;
        EXPECT_EQ(m_Page->GetSelectedMember(), m_Head.Get()) << index;
    }
}

// The daughter selected on her node, then the spouse half of the head's
// crest clicked: the spouse is selected, the head's crest shows the spouse
// side and the daughter's node is cleared.
TEST_F(FamilyTreeSubWndTest, ClickingTheSpouseCrestSelectsTheSpouseAndClearsThePreviousNode)
{
    m_Page->Refresh();
    CDynastyCrestNodeWnd* headCrest = CrestOf(m_Head.Get());
    CDynastyCrestNodeWnd* daughterCrest = CrestOf(m_Daughter.Get());
    ASSERT_NE(headCrest, nullptr);
    ASSERT_NE(daughterCrest, nullptr);
    EXPECT_EQ(headCrest->GetSpouse(), m_Spouse.Get());
    EXPECT_EQ(headCrest->GetSelectionLook(), 1);

    m_Page->SelectNode(NodeOf(m_Daughter.Get()), false);
    EXPECT_EQ(m_Page->GetSelectedMember(), m_Daughter.Get());
    EXPECT_EQ(daughterCrest->GetSelectionLook(), 1);
    EXPECT_EQ(headCrest->GetSelectionLook(), 0);

    MWin* spouseCrest = headCrest->GetControl(CDynastyCrestNodeWnd::CONTROL_SPOUSE_BACK);
    ASSERT_NE(spouseCrest, nullptr);
    EXPECT_EQ(headCrest->HandleMessage(spouseCrest, MakeMWinMessage(0x8020, spouseCrest->GetId()), 0, 0), 1);
    EXPECT_EQ(m_Page->GetSelectedMember(), m_Spouse.Get());
    EXPECT_EQ(headCrest->GetSelectionLook(), 2);
    EXPECT_EQ(daughterCrest->GetSelectionLook(), 0);
    EXPECT_FALSE(NodeOf(m_Daughter.Get())->IsMemberSideSelected());
}

// A member whose unit's type has no picture (and none is generated) gets
// one warning and an empty medallion.
TEST_F(FamilyTreeSubWndTest, AMemberWithoutAPortraitWarnsOnce)
{
    m_Page->Refresh();
    SmartPtr<CDynastyMember> stranger = Member("Osric", false, GROWN, "Human_Male");
    CTestLog log;
    m_Page->SelectMember(stranger.Get(), nullptr);
    EXPECT_EQ(log.Count("WARNING: CFamilyTreeSubWnd: dynasty member 'Osric' has no portrait"), 1u) << log.Read();
    EXPECT_EQ(m_Page->GetSelectedMember(), stranger.Get());
}
