#include "game/Defs/TechUnlockBonuses.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TechUnlockBonusesTest : public CLiveWorldTest
{
};

std::string IconText(const char* icon)
{
    return icon != nullptr ? icon : "(null)";
}
} // namespace

// The research screens show what a technology opens with the picture the
// local player would see: an improvement in the player's building style, a
// unit type with its own icon; nobody looks without a local player.
TEST_F(TechUnlockBonusesTest, UnlockIconsAreTheLocalPlayersPictures)
{
    SmartPtr<CImprovementType> farm;
    farm.Attach(FindImprovementTypeByName("Farm"));
    SmartPtr<CUnitType> militia;
    militia.Attach(FindUnitTypeByName("Militia"));
    ASSERT_TRUE(farm && militia);
    CImprovementPrereqTechBonus farmBonus(*farm, nullptr);
    CUnitTypePrereqTechBonus militiaBonus(*militia, nullptr);
    CImprovementPrereqTechBonus missing;   // names no improvement type

    m_World->LocalPlayerIndex = -1;
    EXPECT_EQ(farmBonus.GetIcon(), nullptr);
    EXPECT_EQ(militiaBonus.GetIcon(), nullptr);

    m_World->LocalPlayerIndex = 0;
    CPlayer* local = m_World->GetPlayer(0);
    ASSERT_NE(local, nullptr);
    CFactionConfig* faction = local->GetFactionConfig();
    ASSERT_NE(faction, nullptr);
    const std::string style = faction->GetBuildingStyle();
    militia->SetIcon("Icon_Militia.png");
    struct SCase
    {
        const char* style;
        const char* farmIcon;
    };
    const SCase cases[] = {
        {"Stone", "Icon_Farm_Stone.png"},
        {"marble", "Icon_Farm_Stone.png"},
        {"Timber", "Icon_Farm_Timber.png"},
        {"", "Icon_Farm_Timber.png"},   // no style: the art's first sub-pack
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.style);
        faction->SetField("BuildingStyle", c.style);
        EXPECT_EQ(IconText(farmBonus.GetIcon()), c.farmIcon);
    }
    EXPECT_EQ(IconText(militiaBonus.GetIcon()), "Icon_Militia.png");
    EXPECT_EQ(missing.GetIcon(), nullptr);
    // The sample definitions serve the suite's other tests.
    faction->SetField("BuildingStyle", style.c_str());
    faction->Release();
    militia->SetIcon("");
}
