// A standalone outpost's own zone of control on a live sample game: laid on
// the territory grid when it is finished, widened by its growth and by an
// outpost upgrade, taken back when a city takes it in or it is destroyed.
#include "game/Objects/Improvement.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t ZONE_OWNER = 0;
constexpr uint32_t ZONE_WHOLE_TILE = 15;

class ImprovementZoneOfControlTest : public CArmyTestWorld
{
protected:
    // A pioneer's outpost of the owner on the tile, not yet finished.
    SmartPtr<CImprovement> Build(const char* typeName, int32_t x, int32_t y)
    {
        CImprovementBuildInfo request(ZONE_OWNER, typeName);
        request.SetTile(x, y, SubTileData(ZONE_WHOLE_TILE), 0);
        EXPECT_EQ(m_World->GetPlayer(ZONE_OWNER)->BuildWildImprovement(request), 1) << typeName;
        SmartPtr<CImprovement> built;
        built.Attach(m_World->GetImprovementAtTile(x, y));
        if (built && built->IsOfType(typeName)) {
            built->SetBuiltByPioneer(1);
            return built;
        }
        return SmartPtr<CImprovement>();
    }

    // The tiles (x + dx, y) for dx = 0 .. 4 that the owner holds, as a
    // count of those in a row from the outpost's own tile.
    int32_t HeldReach(int32_t x, int32_t y)
    {
        m_World->UpdateTerritoryOwnership();
        int32_t reach = 0;
        while (reach < 5 && m_World->GetTileOwner(x + reach, y) == ZONE_OWNER) {
            ++reach;
        }
        return reach;
    }
};
} // namespace

TEST_F(ImprovementZoneOfControlTest, AFinishedOutpostHoldsTheLandOfItsZoneUntilItIsDestroyed)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CImprovement> outpost = Build("Outpost", x + 1, y);
    ASSERT_TRUE(outpost);
    ASSERT_TRUE(outpost->IsStandaloneOutpost());
    EXPECT_TRUE(outpost->ProjectsZoneOfControl());
    // While it is built it holds nothing.
    EXPECT_FALSE(outpost->ExertsZoneOfControl());
    EXPECT_EQ(HeldReach(x + 1, y), 0);

    // The outpost's type is a hub's: finishing it without a city stops
    // early, and its zone is laid all the same.
    outpost->OnConstructionComplete(1, 0);
    EXPECT_TRUE(outpost->ExertsZoneOfControl());
    EXPECT_TRUE(outpost->GetExertsInfluence());
    EXPECT_EQ(outpost->GetInfluenceRadius(), outpost->GetZOCRadius());
    EXPECT_EQ(outpost->GetZOCRadius(), 2);
    const int32_t reach = HeldReach(x + 1, y);
    EXPECT_GE(reach, 1) << "the outpost's own tile is its owner's";

    // Its own land keeps a pioneer's outpost at the turn's end.
    m_World->UpdatePioneerImprovements();
    DeliverEvents();
    EXPECT_FALSE(outpost->IsDestroyed());
    EXPECT_EQ(outpost->GetOwner(), ZONE_OWNER);

    // Growth: one tile more after ZOCRadiusTurnsBeforeUpdate + 1 turns.
    for (int32_t turn = 0; turn < 11; ++turn) {
        outpost->GrowZoneOfControl();
    }
    EXPECT_EQ(outpost->GetZOCRadius(), 3);
    EXPECT_EQ(outpost->GetInfluenceRadius(), 3);
    EXPECT_GE(HeldReach(x + 1, y), reach);

    // A loaded outpost lays its zone again when it learns it is one (no
    // record keeps the flag).
    outpost->ApplyZoneOfControl(1);
    EXPECT_FALSE(outpost->GetExertsInfluence());
    EXPECT_EQ(HeldReach(x + 1, y), 0);
    outpost->SetIsOutpost(1);
    EXPECT_TRUE(outpost->GetExertsInfluence());
    EXPECT_GE(HeldReach(x + 1, y), 1);

    outpost->SetDestroyed(true, true);
    EXPECT_FALSE(outpost->ExertsZoneOfControl());
    EXPECT_EQ(HeldReach(x + 1, y), 0);
}

TEST_F(ImprovementZoneOfControlTest, AnOutpostUpgradeWidensItsOutpostsZone)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CImprovement> outpost = Build("Outpost", x + 1, y);
    ASSERT_TRUE(outpost);
    outpost->OnConstructionComplete(1, 0);
    ASSERT_TRUE(outpost->ExertsZoneOfControl());

    SmartPtr<CImprovementType> palisade;
    palisade.Attach(FindImprovementTypeByName("Palisade"));
    ASSERT_TRUE(palisade);
    // A radius of its own or the rules' default: the outpost grows by it.
    const int32_t widening = palisade->GetZOCMinRadius();
    ASSERT_GT(widening, 0);
    CImprovementBuildInfo request(ZONE_OWNER, "Palisade");
    request.SetTile(x + 1, y, SubTileData(ZONE_WHOLE_TILE), 0);
    ASSERT_EQ(m_World->GetPlayer(ZONE_OWNER)->BuildWildImprovement(request), 1);
    std::vector<CImprovement*> attached;
    outpost->CollectAttachedUpgrades(attached, 0);
    ASSERT_EQ(attached.size(), 1u);
    SmartPtr<CImprovement> upgrade;
    upgrade.Attach(attached[0]);
    upgrade->OnConstructionComplete(1, 0);

    EXPECT_EQ(outpost->GetZOCRadius(), 2 + widening);
    EXPECT_EQ(outpost->GetInfluenceRadius(), 2 + widening);
    EXPECT_TRUE(outpost->GetExertsInfluence());
    // The upgrade itself holds no land: its outpost does.
    EXPECT_FALSE(upgrade->ExertsZoneOfControl());
    EXPECT_GE(HeldReach(x + 1, y), 1);
}

TEST_F(ImprovementZoneOfControlTest, ACityThatTakesTheOutpostInHoldsItsLandInstead)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CImprovement> outpost = Build("Outpost", x + 1, y);
    ASSERT_TRUE(outpost);
    outpost->OnConstructionComplete(1, 0);
    ASSERT_TRUE(outpost->GetExertsInfluence());

    SmartPtr<CCity> home = MakeCity(ZONE_OWNER, "Home");
    ASSERT_TRUE(home);
    outpost->SetOwnerCity(home->GetCityID());
    EXPECT_FALSE(outpost->ExertsZoneOfControl());
    EXPECT_FALSE(outpost->GetExertsInfluence());
    // Let go of by the city, it holds its land again.
    outpost->SetOwnerCity(-1);
    EXPECT_TRUE(outpost->GetExertsInfluence());
}
