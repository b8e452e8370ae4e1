// The recruit window over a live headless game on the null device, with a
// wandering champion of the sample's "NPC_Hero_Maelis" carrying a sword,
// a tunic, hair and a face of the test's own: the stats with the combat
// header once, the carried items without clothes, hair and face, the price
// the recruitment charges (a campaign's price applied), only Yes posting,
// reopening for another champion, and a champion gone while shown.
#include "game/Screens/UnitScreens/RecruitWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/NPCChamp.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/RecruitWndEntries.h"
#include "game/Screens/UnitScreens/RecruitNPCChoicePopupWndMessageData.h"
#include "game/Screens/UnitScreens/UnitDetailsHeaderEntryWnd.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string RecruitItemXml(const char* name, const char* slot, const char* subtype)
{
    return std::string("<GameItemType InternalName=\"") + name + "\"><DisplayName>" + name +
           "</DisplayName><Type>" + slot + "</Type>" + (subtype != nullptr ? std::string("<Subtype>") + subtype + "</Subtype>" : "") +
           "<CanBeEquipped>1</CanBeEquipped></GameItemType>";
}

// A campaign game whose campaign prices the champion's type.
class CRecruitCampaignContext : public IGameContext
{
public:
    CRecruitCampaignContext()
    {
        m_Campaign.SetKeepAlive(0);
        m_Campaign.SetField("RecruitCostOverride", "NPC_Hero_Maelis,15");
    }
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    CCampaignDef* GetCampaign() const override { return const_cast<CCampaignDef*>(&m_Campaign); }

private:
    CCampaignDef m_Campaign;
};

class RecruitWndTest : public CMainScreenPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        CMainScreenPanelTest::SetUpTestSuite();
        const std::string items = "<GameItemTypes>" + RecruitItemXml("Test_RecruitSword", "Weapon", nullptr) +
                                  RecruitItemXml("Test_RecruitTunic", "Torso", "Clothes") +
                                  RecruitItemXml("Test_RecruitHair", "Head", "Hair") +
                                  RecruitItemXml("Test_RecruitFace", "Face", nullptr) + "</GameItemTypes>";
        ASSERT_EQ(GenericLoadXMLBuffer(items.data(), items.size(), "recruit_items.xml", nullptr, nullptr, 0), S_OK);
    }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Root.SetSize(1024, 768);
        m_Window = new CRecruitWnd(&m_Root);
        m_Window->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Window->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Window->PollResources(), 0);
        m_Root.Show();
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        m_Window->Hide(false);
        CMainScreenPanelTest::TearDown();
    }

    // A wandering champion of player `owner` next to a militia of the local
    // player, wearing the test's four items.
    SmartPtr<CNPCChamp> MakeChampion(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("NPC_Hero_Maelis"));
        EXPECT_TRUE(type);
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_NPC_CHAMPION, owner, "Maelis", x, y,
                                               type.Get(), 1, 1, -1, -1, -1));
        SmartPtr<CNPCChamp> champion(dynamic_cast<CNPCChamp*>(made.Get()));
        EXPECT_TRUE(champion);
        std::vector<SmartPtr<CGameItemType>> held;
        std::vector<CGameItemType*> items;
        for (const char* name : {"Test_RecruitSword", "Test_RecruitTunic", "Test_RecruitHair", "Test_RecruitFace"}) {
            held.emplace_back();
            held.back().Attach(FindGameItemType(name, 0));
            EXPECT_TRUE(held.back()) << name;
            items.push_back(held.back().Get());
        }
        if (champion) {
            champion->SetEquipment(items);
            m_Helpers.push_back(MakeUnit(m_Local, x + 1, y));
        }
        return champion;
    }

    int32_t WandererOwner() const
    {
        for (int32_t index = 0; index < m_World->PlayerCount; ++index) {
            if (index != m_Local && m_World->GetPlayer(index) != nullptr) {
                return index;
            }
        }
        return -1;
    }

    void Open(CNPCChamp* champion)
    {
        SmartPtr<CRecruitNPCChoicePopupWndMessageData> payload(
            new CRecruitNPCChoicePopupWndMessageData(champion, LocalPlayer()));
        m_Window->SetMessageData(payload.Get());
        m_Window->Show();
    }

    void Press(uint32_t control)
    {
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, control), 0, 0);
    }

    // The stats list's rows: "header" or the stat row's label.
    std::vector<std::string> StatRows() const
    {
        std::vector<std::string> rows;
        CCustomListBox* list = m_Window->GetStatsList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* row = list->GetEntry(i);
            rows.push_back(dynamic_cast<CUnitDetailsHeaderEntryWnd*>(row) != nullptr ? "header" : "stat");
        }
        return rows;
    }

    std::vector<std::string> ItemNames() const
    {
        std::vector<std::string> names;
        CCustomListBox* list = m_Window->GetEquipmentList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CRecruitWndItemEntry*>(list->GetEntry(i));
            names.push_back(row != nullptr && row->GetItemType() != nullptr ? row->GetItemType()->GetInternalName()
                                                                            : "(not an item row)");
        }
        return names;
    }

    CRecruitWnd* m_Window = nullptr;   // a child of m_Root
    std::vector<UnitRef> m_Helpers;
};
} // namespace

// The attributes, then one header, then the combat stats; the sword alone
// of the four items.
TEST_F(RecruitWndTest, ShowsStatsUnderOneCombatHeaderAndOnlyCarriedItems)
{
    SmartPtr<CNPCChamp> champion = MakeChampion(WandererOwner());
    ASSERT_TRUE(champion);
    Open(champion.Get());
    const std::vector<std::string> rows = StatRows();
    size_t attributes = 0;
    for (const std::string& name : m_Window->GetStatNames()) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name.c_str()));
        if (stat && !stat->HasCategory(UNIT_STAT_CATEGORY_UNIT_DETAILS_COMBAT_STAT)) {
            ++attributes;
        }
    }
    ASSERT_GT(attributes, 0u);
    ASSERT_EQ(rows.size(), m_Window->GetStatNames().size() + 1);
    EXPECT_EQ(rows[attributes], "header");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "header"), 1);
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"Test_RecruitSword"});

    // Opened again for another champion: its rows only.
    SmartPtr<CNPCChamp> second = MakeChampion(WandererOwner());
    ASSERT_TRUE(second);
    second->SetEquipment({});
    Open(second.Get());
    EXPECT_EQ(m_Window->GetChampion(), second.Get());
    EXPECT_TRUE(ItemNames().empty());
    EXPECT_EQ(StatRows().size(), rows.size());
}

// The message states what the recruitment charges: a campaign's price for
// the champion's type, and the plain price outside one.
TEST_F(RecruitWndTest, MessageShowsThePriceTheRecruitmentCharges)
{
    SmartPtr<CNPCChamp> champion = MakeChampion(WandererOwner());
    ASSERT_TRUE(champion);
    CUnitType* type = champion->GetUnitType();
    const std::string oldText = type->GetNPCRecruitmentText();
    type->SetField("NPCRecruitmentText", "Recruit for %d gold");
    CRecruitCampaignContext campaign;
    SetGameContext(&campaign);
    ASSERT_EQ(champion->GetRecruitCostFor(LocalPlayer(), 1), 15);
    Open(champion.Get());
    EXPECT_STREQ(m_Window->GetStaticText(CRecruitWnd::CONTROL_MESSAGE), "Recruit for 15 gold");
    SetGameContext(nullptr);
    m_Window->Hide(false);
    const int32_t plain = champion->GetRecruitCostFor(LocalPlayer(), 1);
    Open(champion.Get());
    const std::string expected =
        plain == 0 ? std::string(champion->GetRecruitCostText(LocalPlayer(), 1)) : "Recruit for " + std::to_string(plain) + " gold";
    EXPECT_EQ(m_Window->GetStaticText(CRecruitWnd::CONTROL_MESSAGE), expected);
    type->SetField("NPCRecruitmentText", oldText.c_str());
}

// No and Yes both close the window; only Yes recruits.
TEST_F(RecruitWndTest, OnlyYesRecruits)
{
    LocalPlayer()->AdjustResource("Gold", 100000.0f, 0, 0.0f, 0);
    // Any player may recruit the type: no research asked for.
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("NPC_Hero_Maelis"));
    ASSERT_TRUE(type);
    const int32_t rating = type->GetSpawnRating();
    type->SetField("SpawnRating", "-1");
    for (uint32_t button : {uint32_t(CRecruitWnd::CONTROL_NO), uint32_t(CRecruitWnd::CONTROL_YES)}) {
        SCOPED_TRACE(button == CRecruitWnd::CONTROL_YES ? "Yes" : "No");
        SmartPtr<CNPCChamp> champion = MakeChampion(WandererOwner());
        ASSERT_TRUE(champion);
        const float gold = LocalPlayer()->GetResourceAmount("Gold");
        const int32_t price = champion->GetRecruitCostFor(LocalPlayer(), 1);
        Open(champion.Get());
        CTestLog log;
        Press(button);
        EXPECT_TRUE(m_Window->IsHidden(false));
        EXPECT_EQ(m_Window->GetChampion(), nullptr);
        DeliverQueuedEvents();
        const bool yes = button == CRecruitWnd::CONTROL_YES;
        EXPECT_EQ(champion->IsRecruited(), yes) << log.Read();
        EXPECT_FLOAT_EQ(LocalPlayer()->GetResourceAmount("Gold"), yes ? gold - float(price) : gold);
    }
    type->SetField("SpawnRating", std::to_string(rating).c_str());
}

// A champion that leaves play while shown closes the window with a warning.
TEST_F(RecruitWndTest, ChampionGoneClosesTheWindow)
{
    SmartPtr<CNPCChamp> champion = MakeChampion(WandererOwner());
    ASSERT_TRUE(champion);
    Open(champion.Get());
    CTestLog log;
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_TICK, 0), 20, 0);
    EXPECT_FALSE(m_Window->IsHidden(false));
    champion->Destroy(1, 0);
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_TICK, 0), 20, 0);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(log.Count("WARNING: RecruitWnd: champion"), 1u);
    // Yes on a window that lost its champion posts nothing.
    DeliverQueuedEvents();
    EXPECT_FALSE(champion->IsRecruited());
}
