#include "game/Screens/OutpostUpgradeWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXMath.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/CloseUpCamera.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/OutpostUpgradeDoneEntryWnd.h"
#include "game/Screens/OutpostUpgradeEntryWnd.h"
#include "game/Screens/OutpostUpgradeWndMessageData.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t WHOLE_TILE = 15;

// The outpost window over the live game on City_Test: a city of the local
// player and, on open land apart from it, a finished outpost of the player
// (served by the city, whose production builds its upgrades). The sample
// data's outpost upgrades: the lookout post (open to all) and the palisade
// (behind a technology the player lacks, so never offered).
class OutpostUpgradeWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DeliverQueuedEvents();
        m_Outpost_ = new COutpostUpgradeWnd(&m_Root);
        m_Outpost_->LoadResources();
        ASSERT_NE(m_Outpost_->PollResources(), 0);
        TakenTestTiles taken;
        int32_t cityX = 0;
        int32_t cityY = 0;
        ASSERT_TRUE(FindOpenLandRow(*m_World, taken, cityX, cityY));
        ASSERT_TRUE(FindOpenLandRow(*m_World, taken, m_X, m_Y));
        // Without a city of its owner a wild improvement under way has no
        // production to build it and is razed as the events are delivered.
        m_City.Attach(m_World->CreateCity(m_World->LocalPlayerIndex, "Keep", -1, cityX + 1, cityY, nullptr, 0, 0, 0,
                                          -1, 0, 1));
        ASSERT_TRUE(m_City);
        m_Outpost = Build(m_World->LocalPlayerIndex, "Outpost", m_X + 1, m_Y, 1);
        ASSERT_TRUE(m_Outpost);
        ASSERT_TRUE(m_Outpost->IsStandaloneOutpost());
    }

    void TearDown() override
    {
        m_Outpost.Reset();
        m_City.Reset();
        CMainGameWndTest::TearDown();
    }

    // finished: built at once; otherwise the nearest city's production
    // builds it.
    SmartPtr<CImprovement> Build(int32_t owner, const char* typeName, int32_t x, int32_t y, int32_t finished = 0)
    {
        CImprovementBuildInfo request(owner, typeName);
        request.SetTile(x, y, SubTileData(WHOLE_TILE), 0);
        request.CostsPaid = 1;
        request.Built = finished;
        EXPECT_EQ(m_World->GetPlayer(owner)->BuildWildImprovement(request), 1) << typeName;
        SmartPtr<CImprovement> built;
        built.Attach(m_World->GetImprovementAtTile(x, y));
        return built;
    }

    void Open(CImprovement* outpost)
    {
        SmartPtr<COutpostUpgradeWndMessageData> payload(new COutpostUpgradeWndMessageData(outpost));
        m_Outpost_->SetMessageData(payload.Get());
        m_Outpost_->Show();
    }

    static std::vector<std::string> TypeNames(const CCustomListBox* list)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const CImprovementType* type = nullptr;
            if (auto* row = dynamic_cast<COutpostUpgradeEntryWnd*>(list->GetEntry(i))) {
                type = row->GetImprovementType();
            } else if (auto* done = dynamic_cast<COutpostUpgradeDoneEntryWnd*>(list->GetEntry(i))) {
                type = done->GetImprovementType();
            }
            names.push_back(type != nullptr ? type->GetInternalName() : "");
        }
        return names;
    }

    intptr_t Send(uint32_t code, uint32_t low, CCustomListBoxEntry* row = nullptr)
    {
        return m_Outpost_->HandleMessage(m_Outpost_, code << 16 | low, 0, reinterpret_cast<uintptr_t>(row));
    }

    // The row of the type; null when not offered.
    COutpostUpgradeEntryWnd* RowOf(const char* typeName) const
    {
        CCustomListBox* list = m_Outpost_->GetUpgradeList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<COutpostUpgradeEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetImprovementType() != nullptr &&
                std::string(row->GetImprovementType()->GetInternalName()) == typeName) {
                return row;
            }
        }
        return nullptr;
    }

    // As the list does on a click: the row selected, its notice sent.
    void Select(COutpostUpgradeEntryWnd* row)
    {
        m_Outpost_->GetUpgradeList()->SetSelectedEntry(row, false, false);
        Send(CCustomListBox::MSG_ROW_SELECTED, row->GetId(), row);
    }

    COutpostUpgradeWnd* m_Outpost_ = nullptr;   // a child of m_Root
    SmartPtr<CCity> m_City;
    SmartPtr<CImprovement> m_Outpost;
    int32_t m_X = 0;
    int32_t m_Y = 0;
};
} // namespace

// The offered upgrades are those the player may have that the outpost
// lacks; the ones it carries fill the built list.
TEST_F(OutpostUpgradeWndTest, AnUpgradeTheOutpostCarriesIsNotOfferedAgain)
{
    Open(m_Outpost.Get());
    EXPECT_EQ(TypeNames(m_Outpost_->GetUpgradeList()), (std::vector<std::string>{"Palisade", "Lookout"}));
    EXPECT_TRUE(TypeNames(m_Outpost_->GetBuiltList()).empty());
    m_Outpost_->Hide(false);

    SmartPtr<CImprovement> lookout = Build(m_World->LocalPlayerIndex, "Lookout", m_X + 1, m_Y);
    ASSERT_EQ(m_Outpost->GetNumAttachedUpgrades(), 1u);
    Open(m_Outpost.Get());
    EXPECT_EQ(TypeNames(m_Outpost_->GetUpgradeList()), std::vector<std::string>{"Palisade"});
    EXPECT_EQ(TypeNames(m_Outpost_->GetBuiltList()), std::vector<std::string>{"Lookout"});
}

// An upgrade the player cannot build (the palisade: its technology is not
// known) is listed greyed: selecting it disables Build, and neither Build
// nor a double click asks for anything. Selecting the lookout post enables
// Build again.
TEST_F(OutpostUpgradeWndTest, AnUnavailableUpgradeIsGreyedAndBuildsNothing)
{
    Open(m_Outpost.Get());
    COutpostUpgradeEntryWnd* palisade = RowOf("Palisade");
    COutpostUpgradeEntryWnd* lookout = RowOf("Lookout");
    ASSERT_NE(palisade, nullptr);
    ASSERT_NE(lookout, nullptr);
    EXPECT_TRUE(palisade->IsUnavailable());
    EXPECT_TRUE(palisade->IsGreyed());
    EXPECT_FALSE(lookout->IsUnavailable());
    Select(lookout);
    EXPECT_FALSE(m_Outpost_->IsControlDisabled(COutpostUpgradeWnd::CONTROL_BUILD));
    Select(palisade);
    EXPECT_TRUE(m_Outpost_->IsControlDisabled(COutpostUpgradeWnd::CONTROL_BUILD));
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    EXPECT_EQ(Send(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, palisade->GetId(), palisade), 1);
    // Build asked for by other means than the button builds nothing either.
    m_Outpost_->BuildSelectedUpgrade();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
    EXPECT_EQ(TypeNames(m_Outpost_->GetUpgradeList()), (std::vector<std::string>{"Palisade", "Lookout"}));
    EXPECT_TRUE(TypeNames(m_Outpost_->GetBuiltList()).empty());
}

// Build moves the upgrade to the built list at once, selects the next
// offered one and asks the world for the module on the outpost's tile (one
// "Event_BuildWildImprovement"); delivered, the upgrade is attached to the
// outpost, under way in the city's production.
TEST_F(OutpostUpgradeWndTest, BuildMovesTheUpgradeToTheBuiltListAndAsksTheWorld)
{
    Open(m_Outpost.Get());
    EXPECT_STREQ(m_Outpost_->GetStaticText(COutpostUpgradeWnd::CONTROL_CITY_NAME), "Keep")
        << "the city the outpost serves";
    COutpostUpgradeEntryWnd* lookout = RowOf("Lookout");
    ASSERT_NE(lookout, nullptr);
    // The row goes with the click: its type is held first.
    SmartPtr<CImprovementType> type(lookout->GetImprovementType());
    Select(lookout);
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, COutpostUpgradeWnd::CONTROL_BUILD), 1);
    EXPECT_EQ(TypeNames(m_Outpost_->GetUpgradeList()), std::vector<std::string>{"Palisade"});
    EXPECT_EQ(TypeNames(m_Outpost_->GetBuiltList()), std::vector<std::string>{"Lookout"});
    EXPECT_EQ(m_Outpost_->GetUpgradeList()->GetSelectedEntry(), RowOf("Palisade"));
    EXPECT_TRUE(m_Outpost_->IsControlDisabled(COutpostUpgradeWnd::CONTROL_BUILD));
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued + 1);

    DeliverQueuedEvents();
    EXPECT_FALSE(m_Outpost->IsDestroyed());
    ASSERT_EQ(m_Outpost->GetNumAttachedUpgrades(), 1u);
    EXPECT_TRUE(m_Outpost->HasAttachedUpgradeOfType(type.Get(), 0));
    EXPECT_FALSE(m_Outpost->HasAttachedUpgradeOfType(type.Get(), 1)) << "under way, not finished";
    EXPECT_EQ(m_City->GetBuildingManager()->GetQueuedImprovementCount(), 1);
}

// Another player's outpost shows its upgrades but builds none of them.
TEST_F(OutpostUpgradeWndTest, AnotherPlayersOutpostBuildsNothing)
{
    int32_t other = -1;
    for (int32_t i = 0; i < m_World->GetNumPlayers() && other == -1; ++i) {
        const CPlayer* player = m_World->GetPlayer(i);
        if (i != m_World->LocalPlayerIndex && player != nullptr && !player->IsAI()) {
            other = i;
        }
    }
    for (int32_t i = 0; i < m_World->GetNumPlayers() && other == -1; ++i) {
        if (i != m_World->LocalPlayerIndex && m_World->GetPlayer(i) != nullptr) {
            other = i;
        }
    }
    ASSERT_NE(other, -1);
    SmartPtr<CImprovement> foreign = Build(other, "Outpost", m_X + 3, m_Y, 1);
    ASSERT_TRUE(foreign);
    Open(foreign.Get());
    COutpostUpgradeEntryWnd* lookout = RowOf("Lookout");
    ASSERT_NE(lookout, nullptr);
    Select(lookout);
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    m_Outpost_->BuildSelectedUpgrade();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
    EXPECT_NE(RowOf("Lookout"), nullptr);
}

// Showing counts one full-screen popup and hides the characters flagged
// for it; Done lowers the count exactly once and shows them again.
TEST_F(OutpostUpgradeWndTest, DoneLowersTheFullscreenCountOnce)
{
    const uint32_t before = GetOpenFullscreenPopupCount();
    Open(m_Outpost.Get());
    EXPECT_EQ(GetOpenFullscreenPopupCount(), before + 1);
    EXPECT_TRUE(IsOutpostUpgradeHidingCharacters());
    SetOutpostUpgradePortraitRendering(true);
    EXPECT_FALSE(IsOutpostUpgradeHidingCharacters());
    SetOutpostUpgradePortraitRendering(false);
    EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, COutpostUpgradeWnd::CONTROL_DONE), 1);
    EXPECT_TRUE(m_Outpost_->IsHidden(false));
    EXPECT_EQ(GetOpenFullscreenPopupCount(), before);
    EXPECT_FALSE(IsOutpostUpgradeHidingCharacters());
    EXPECT_EQ(m_Outpost_->GetOutpost(), nullptr);
    m_Outpost_->Hide(false);
    EXPECT_EQ(GetOpenFullscreenPopupCount(), before);
}

// The close-up's camera: R = d cos 54 + d sin 54 / tan(f/2) + extra from
// the subject's aim point (d = 0.7 H above the ground), 36 degrees up,
// 135 degrees round; an outpost's stands 150 closer than a city's. A
// subject without height is aimed at as if it stood the default height,
// and no camera comes nearer than the distance range's lower end.
TEST(CloseUpCamera, StandsAtTheFormulasDistanceAndAimsAtTheSubject)
{
    struct SCase { const char* name; float height; float fov; float extra; float aim; bool nearest; };
    const float flatAim = 0.7f * CLOSE_UP_DEFAULT_HEIGHT;
    const SCase cases[] = {
        {"city", 100.0f, 0.6597344f, CLOSE_UP_CITY_EXTRA_DISTANCE, 70.0f, false},
        {"small outpost", 100.0f, 0.6597344f, CLOSE_UP_OUTPOST_EXTRA_DISTANCE, 70.0f, true},
        {"tall outpost", 300.0f, 0.6597344f, CLOSE_UP_OUTPOST_EXTRA_DISTANCE, 210.0f, false},
        {"flat city", 0.0f, 0.5f, CLOSE_UP_CITY_EXTRA_DISTANCE, flatAim, false},
        {"flat outpost", 0.0f, 0.8f, CLOSE_UP_OUTPOST_EXTRA_DISTANCE, flatAim, true},
    };
    const GFXVector3 subject{500.0f, 0.0f, 300.0f};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXVector3 position;
        GFXVector3 direction;
        ComputeCloseUpCamera(subject, c.height, c.fov, c.extra, &position, &direction);
        const float d = c.aim;
        const float formula = d * std::cos(0.942477822303772f) +
                              d * std::sin(0.942477822303772f) / std::tan(c.fov / 2.0f) + c.extra;
        // The table's cases stand on the side of the lower end they name.
        ASSERT_EQ(formula < CLOSE_UP_MIN_DISTANCE, c.nearest);
        const float r = c.nearest ? CLOSE_UP_MIN_DISTANCE : formula;
        EXPECT_NEAR(position.x, 500.0f + std::sin(2.356194496154785f) * r * std::cos(0.6283185482025146f), 1e-3f);
        EXPECT_NEAR(position.y, d + r * std::sin(0.6283185482025146f), 1e-3f);
        EXPECT_NEAR(position.z, 300.0f + std::cos(2.356194496154785f) * r * std::cos(0.6283185482025146f), 1e-3f);
        // Along the direction, the camera reaches the aim point after R.
        EXPECT_NEAR(position.x + direction.x * r, 500.0f, 1e-2f);
        EXPECT_NEAR(position.y + direction.y * r, d, 1e-2f);
        EXPECT_NEAR(position.z + direction.z * r, 300.0f, 1e-2f);
    }
    GFXVector3 city;
    GFXVector3 outpost;
    ComputeCloseUpCamera(subject, 300.0f, 0.66f, CLOSE_UP_CITY_EXTRA_DISTANCE, &city, nullptr);
    ComputeCloseUpCamera(subject, 300.0f, 0.66f, CLOSE_UP_OUTPOST_EXTRA_DISTANCE, &outpost, nullptr);
    const auto distance = [&](const GFXVector3& p) {
        return std::sqrt((p.x - subject.x) * (p.x - subject.x) + (p.y - 210.0f) * (p.y - 210.0f) +
                         (p.z - subject.z) * (p.z - subject.z));
    };
    EXPECT_NEAR(distance(city) - distance(outpost), 150.0f, 1e-2f);
}
