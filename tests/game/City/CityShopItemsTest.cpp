// The item types a city's shop offers, in a live game on the sample data.
// The suite changes a sample improvement type: it keeps to itself.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/World/ImprovementBuildInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class CityShopItemsTest : public CArmyTestWorld
{
};

std::vector<std::string> ItemNames(const std::vector<CGameItemType*>& items)
{
    std::vector<std::string> names;
    for (const CGameItemType* item : items) {
        names.emplace_back(item->GetInternalName());
    }
    return names;
}
} // namespace

TEST_F(CityShopItemsTest, TheOwnersItemsComeFirstThenThoseTheBuildingsUnlockOnce)
{
    SmartPtr<CCity> city = MakeCity(0, "Market");
    ASSERT_TRUE(city);
    std::vector<CGameItemType*> own;
    m_World->GetPlayer(0)->CollectAvailableItemTypes(own);
    const std::vector<std::string> ownNames = ItemNames(own);
    ReleaseAllAndClear(own);

    // What the list held before is let go.
    std::vector<CGameItemType*> offered;
    city->GetAvailableItemTypes(offered);
    std::vector<CGameItemType*> again{offered.begin(), offered.end()};
    for (CGameItemType* item : again) {
        item->AddRef();
    }
    city->GetAvailableItemTypes(again);
    EXPECT_EQ(ItemNames(again), ownNames);
    ReleaseAllAndClear(again);
    ReleaseAllAndClear(offered);

    // A granary unlocks two names: one of an item type, one of none.
    SmartPtr<CImprovementType> granary;
    granary.Attach(FindImprovementTypeByName("Granary"));
    ASSERT_TRUE(granary);
    granary->AddUnlocksShopItem("Item_OakShield");
    CImprovementBuildInfo request(0, granary.Get());
    request.SetTile(city->GetHubTileX() + 1, city->GetHubTileY(), SubTileData(15), 0);
    request.Founding = 1;
    request.CostsPaid = 1;
    request.Built = 1;
    ASSERT_EQ(city->BuildImprovement(&request, 0, 0), 1);

    city->GetAvailableItemTypes(offered);
    const std::vector<std::string> names = ItemNames(offered);
    ReleaseAllAndClear(offered);
    ASSERT_GE(names.size(), ownNames.size());
    EXPECT_TRUE(std::equal(ownNames.begin(), ownNames.end(), names.begin())) << "the owner's first";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Item_OakShield"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Item_Sickle"), 0) << "no such item type";
}
