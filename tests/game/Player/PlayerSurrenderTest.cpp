/*
 * Signs a surrender treaty between two of three players and checks what the victor gains and what
 * becomes of the loser, once for each choice of local player. The fixture builds players 0 to 2 in
 * the test world, gives players 1 and 2 a champion as sovereign and loads the treaty types, which
 * the test looks up by name. Signing only leaves work for the event center, so the owner is read
 * before the queue is processed and again afterwards.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Champion.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Treaty.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Three players with the sample treaty types; player 1 has sovereign 11,
// player 2 sovereign 12.
class PlayerSurrenderTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        const std::string text = ReadDataFile("Treaties.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        // AddPlayer answers the slot it filled; the unit ids 10 + i and the case table rely on
        // these being 0, 1 and 2.
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        for (int32_t i = 1; i < 3; ++i) {
            auto* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
            sovereign->SetKeepAlive(0);
            sovereign->SetObjectID(10 + i);
            sovereign->SetOwner(i);
            m_World->AddUnit(sovereign);
            m_World->GetPlayer(i)->AddChampion(sovereign);
            m_World->GetPlayer(i)->SetSovereign(sovereign);
        }
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
    }

    // The mapper goes first, and the treaty types stay loaded until the base class has torn down
    // the world whose players signed one.
    void TearDown() override
    {
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
        UnloadAllTreatyTypes();
    }

    // Attach adopts the reference GetUnitByID hands out, so asking leaves the count as it was. An
    // id without a unit gives -1, which is no player's slot.
    int32_t OwnerOf(int32_t id)
    {
        SmartPtr<CUnit> unit;
        unit.Attach(m_World->GetUnitByID(id));
        return unit ? unit->GetOwner() : -1;
    }

    CTestPlayerDefinitions m_Definitions;   // the definition types; outlives the players
};
} // namespace

TEST_F(PlayerSurrenderTest, TheSovereignGoesToTheVictorOnTheGameThreadBeforeTheKill)
{
    const struct
    {
        const char* name;
        int32_t local;
        int32_t owner;      // of sovereign 11 afterwards (1: not handed over)
        bool selected;      // the victor watching sees it selected
    } cases[] = {
        {"a third player watching", 0, 2, false},
        {"the victor watching", 2, 2, true},
        {"the surrendering player keeps its crown on its own machine", 1, 1, false},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Player 1 is dead after a case, so the next one needs a new world. The framework runs the
        // first SetUp and the last TearDown itself.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        m_World->LocalPlayerIndex = c.local;
        CScopedRecordingPresentation presentation;
        SmartPtr<CTreatyType> surrender;
        surrender.Attach(FindTreatyTypeByName("OfferSurrenderTreaty"));
        ASSERT_TRUE(surrender);
        ASSERT_EQ(SignTreaty(m_World->GetPlayer(1), m_World->GetPlayer(2), surrender.Get()), 1);
        EXPECT_EQ(OwnerOf(11), 1) << "nothing changes hands before the game thread's turn";

        GetGameEventCenter()->ProcessQueue();
        // Compares two yes-or-no answers: with owner 1 in the table it only demands that the
        // victor did not get the unit, so a lookup answering -1 passes too.
        EXPECT_EQ(OwnerOf(11) == 2, c.owner == 2);
        EXPECT_EQ(m_World->GetPlayer(1)->IsDead(), 1);
        EXPECT_EQ(m_World->GetPlayer(1)->GetPendingSurrender(), -1);
        EXPECT_EQ(GetSelectedObjectID(), c.selected ? 11 : -1);
        EXPECT_EQ(presentation.m_Presentation.Count("SelectObjectOnMap"), c.selected ? 1u : 0u);
        if (c.owner == 2) {
            SmartPtr<CUnit> handed;
            handed.Attach(m_World->GetUnitByID(11));
            ASSERT_TRUE(handed);
            EXPECT_FALSE(handed->IsSovereign()) << "the crown stays behind";
        }
        if (c.selected) {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(m_World->GetUnitByID(11));
            ASSERT_TRUE(sovereign);
            EXPECT_EQ(sovereign->GetAnimationStatus(), 16);
            // The victor's own sovereign 12 and the handed over 11.
            EXPECT_EQ(m_World->GetPlayer(2)->GetNumChampions(), 2u);
        }
    }
}
