#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Champion.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Three players of a world; the second and third have sovereigns.
class PlayerExposureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateWorldObject();
        for (int i = 0; i < 3; ++i) {
            CPlayer* player = new CPlayer();
            ASSERT_EQ(GetWorld()->AddPlayer(player), i);
            m_Players.push_back(player);
        }
        for (int i = 1; i < 3; ++i) {
            CUnit* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
            sovereign->SetKeepAlive(0);
            sovereign->SetObjectID(i);
            m_Sovereigns.emplace_back(sovereign);
            m_Sovereigns.back()->SetOwner(i);
            m_Players[size_t(i)]->SetSovereign(m_Sovereigns.back().Get());
        }
    }

    void TearDown() override { DestroyWorldObject(); }

    CPlayerTestWorld m_World;
    std::vector<SmartPtr<CUnit>> m_Sovereigns;
    std::vector<CPlayer*> m_Players;
};

// A choice of 1 modulo 3 takes the last sovereign not known yet, any other
// the first; once every other sovereign is known there is none.
TEST_F(PlayerExposureTest, SovereignChoiceAndNoneLeft)
{
    CPlayer& exposer = *m_Players[0];
    EXPECT_EQ(exposer.ExposeSovereign(2, 4), 2);
    EXPECT_EQ(exposer.ExposeSovereign(2, 5), 1);
    m_Sovereigns[0]->AddKnownByPlayer(0);
    EXPECT_EQ(exposer.ExposeSovereign(2, 5), 2);
    m_Sovereigns[1]->AddKnownByPlayer(0);
    EXPECT_EQ(exposer.ExposeSovereign(2, 4), -1);
    EXPECT_EQ(exposer.ExposeGoodieHut(2, 4), -1);
}

// Without a mapper nothing may be entered; diplomacy never with oneself.
TEST_F(PlayerExposureTest, ZoneOfControlWithoutMapperAndDiplomacyWithOneself)
{
    CTestLog log;
    EXPECT_EQ(m_Players[0]->IsZOCTileTraverseable(1, 1, nullptr), 0);
    EXPECT_EQ(log.Count("CPlayer::IsZOCTileTraverseable received a bad Sector Mapper pointer...returning FALSE."),
              1u);
    EXPECT_EQ(m_Players[0]->CanHoldDiplomacyWith(0), 0);
    EXPECT_EQ(m_Players[0]->CanHoldDiplomacyWith(1), 1);
    EXPECT_EQ(m_Players[0]->CountAvailableTreatyTypes(1), 0u);
}
} // namespace
