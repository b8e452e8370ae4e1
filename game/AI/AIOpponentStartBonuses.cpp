// A computer opponent's head start from its difficulty: perks and items
// for its sovereign, and resources and goodie huts near it on the first
// turns.
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The intelligence levels from which each part of the head start comes.
constexpr int32_t FIRST_PERK_SET_LEVEL = 13;
constexpr int32_t SECOND_PERK_SET_LEVEL = 21;
constexpr int32_t LIBRARY_LEVEL = 10;
constexpr int32_t GOLD_LEVEL = 11;
constexpr int32_t ORE_LEVEL = 16;
constexpr int32_t SCENIC_LEVEL = 31;
// Placements only while the game is young.
constexpr int32_t LAST_PLACEMENT_TURN = 2;
constexpr const char* LIBRARY_HUT = "Treasure_LostLibrary";
// The goodie huts of the player's allegiance placed for it are of this tier.
constexpr int32_t PLACED_HUT_TIER = 1;
// Goodie hut facings past 7 are turned at random by the hut's maker.
constexpr int32_t ANY_FACING = 9;

struct SPerkSet
{
    const char* perks[3];
    const char* item;
};

const SPerkSet FIRST_PERK_SETS[] = {
    {{"Muscle", "Merchant1", "Endurance2"}, "LeatherBoots"},
    {{"Merchant1", "Discipline_Level", nullptr}, "LeatherVambraces"},
    {{"Merchant1", "Might", nullptr}, "LeatherGreaves"},
};
const SPerkSet SECOND_PERK_SETS[] = {
    {{"Knowledge", "Enmity_Level", nullptr}, "AmuletOfFrost"},
    {{"DeflectMissiles", "Counterattack", nullptr}, "AmuletOfFlames"},
    {{"Brute_Level", "Bloodthirsty_Level", nullptr}, "AmuletOfHaste"},
};

// Places the sovereign's start resources and huts; every placement is
// posted to the world, which makes it on the game thread.
class CStartPlacements
{
public:
    CStartPlacements(CAIOpponent& player, CWorld& world, const CUnit& sovereign)
        : m_Player(player), m_World(world), m_X(sovereign.GetTileX()), m_Y(sovereign.GetTileY())
    {
    }

    // A tile within radius of the sovereign; false when none is land.
    bool PickTile(int32_t radius, int32_t& x, int32_t& y) const
    {
        return m_World.PickRandomTileNear(m_X, m_Y, radius, x, y, 0, nullptr) != 0;
    }

    void PlaceResourceAt(int32_t x, int32_t y, const char* name, int32_t secondRadius)
    {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(name));
        if (!type) {
            type.Attach(FindResourceShardType(name));
        }
        int32_t hoardX = -1;
        int32_t hoardY = -1;
        if (!type) {
            EchoDebugMessage("WARNING: CAIOpponent: start resource %s of player %d is no resource type", name,
                             int(m_Player.GetPlayerIndex()));
            return;
        }
        if (m_World.FindHoardTileNear(*type, x, y, secondRadius, hoardX, hoardY) == 0) {
            return;
        }
        m_World.PostSpawnResourceHoard(std::string(), hoardX, hoardY, type->GetInternalName(), type->IsShard(),
                                       std::string(), 0, 0);
        m_Player.NoteDecision("Start bonus %s at %d, %d", name, int(hoardX), int(hoardY));
    }

    void PlaceResource(int32_t radius, const char* name, int32_t secondRadius)
    {
        int32_t x = -1;
        int32_t y = -1;
        if (PickTile(radius, x, y)) {
            PlaceResourceAt(x, y, name, secondRadius);
        }
    }

    void PlaceHut(int32_t radius, const char* typeName)
    {
        int32_t x = -1;
        int32_t y = -1;
        SmartPtr<CGoodieHutType> type;
        type.Attach(typeName != nullptr ? FindGoodieHutType(typeName) : nullptr);
        if (!type) {
            EchoDebugMessage("WARNING: CAIOpponent: start goodie hut %s of player %d is no goodie hut type",
                             typeName != nullptr ? typeName : "", int(m_Player.GetPlayerIndex()));
            return;
        }
        if (m_World.PickRandomTileNear(m_X, m_Y, radius, x, y, 1, nullptr) == 0) {
            return;
        }
        m_World.PostSpawnGoodieHut(std::string(), x, y, typeName, ANY_FACING, 0, 0);
        m_Player.NoteDecision("Start bonus %s at %d, %d", typeName, int(x), int(y));
    }

    // The first hut type of the tier for the player's allegiance; nothing
    // when none is loaded.
    void PlaceAllegianceHut(int32_t radius)
    {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutTypeForNPCChampion(PLACED_HUT_TIER, m_Player.GetAllegiance()));
        if (type) {
            PlaceHut(radius, type->GetInternalName());
        }
    }

private:
    CAIOpponent& m_Player;
    CWorld& m_World;
    int32_t m_X;
    int32_t m_Y;
};

void GrantPerkSet(CAIOpponent& player, CUnit& sovereign, const SPerkSet& set)
{
    for (const char* perk : set.perks) {
        if (perk == nullptr) {
            continue;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(perk));
        if (!option) {
            EchoDebugMessage("WARNING: CAIOpponent: start perk %s of player %d is no perk", perk,
                             int(player.GetPlayerIndex()));
            continue;
        }
        sovereign.RequestApplyUnitPerk(perk);
        player.NoteDecision("Start bonus %s", perk);
    }
    SmartPtr<CGameItemType> item;
    item.Attach(FindGameItemType(set.item, 0));
    if (!item) {
        EchoDebugMessage("WARNING: CAIOpponent: start item %s of player %d is no item type", set.item,
                         int(player.GetPlayerIndex()));
        return;
    }
    sovereign.RequestAddPersonalItem(item.Get(), 0, 1, 1);
    player.NoteDecision("Start bonus %s", set.item);
}
} // namespace

void CAIOpponent::GrantDifficultyStartBonuses()
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    CWorld* world = GetWorld();
    // A script's player starts as its human would: with no head start.
    if (!sovereign || world == nullptr || m_OrdersFromScript) {
        return;
    }
    const int32_t g = GetIntelligenceLevel();
    if (g >= FIRST_PERK_SET_LEVEL) {
        GrantPerkSet(*this, *sovereign, FIRST_PERK_SETS[Roll(3)]);
    }
    if (g >= SECOND_PERK_SET_LEVEL) {
        GrantPerkSet(*this, *sovereign, SECOND_PERK_SETS[Roll(3)]);
    }
    // What the local player watches being made is no head start.
    if (world->TurnNumber > LAST_PLACEMENT_TURN || GetGamePresentation().IsObjectOnScreen(sovereign.Get())) {
        return;
    }
    CStartPlacements place(*this, *world, *sovereign);
    if (g >= LIBRARY_LEVEL) {
        const char* resource = "Resource_Clay";
        if (Roll(2) != 0) {
            resource = Roll(2) == 0 ? "Resource_WildGrain" : "Resource_TwlightBees";
        }
        place.PlaceResource(8, resource, 5);
        place.PlaceHut(8, LIBRARY_HUT);
    }
    if (g >= GOLD_LEVEL) {
        place.PlaceResource(4, "Resource_GoldDeposit", 3);
        place.PlaceAllegianceHut(6);
        place.PlaceHut(12, LIBRARY_HUT);
    }
    if (g >= ORE_LEVEL) {
        place.PlaceResource(5, Roll(2) == 0 ? "Resource_CrystalCrag" : "Resource_IronOre", 3);
        place.PlaceAllegianceHut(9);
    }
    if (g >= SCENIC_LEVEL) {
        int32_t x = -1;
        int32_t y = -1;
        if (place.PickTile(8, x, y)) {
            place.PlaceResourceAt(x, y, Roll(2) == 0 ? "Resource_ScenicView" : "Resource_WildGrain", 3);
            place.PlaceResourceAt(x, y, "Resource_CrystalCrag", 8);
        }
        place.PlaceAllegianceHut(12);
        place.PlaceHut(6, LIBRARY_HUT);
        place.PlaceHut(12, LIBRARY_HUT);
    }
}
