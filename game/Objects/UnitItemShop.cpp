// Shopping: where a unit may buy and sell items, the prices, the purchase
// and the sale, and a random item as a gift.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cstdint>

namespace
{
constexpr int32_t OBJECT_KIND_IMPROVEMENT = 3;
// Relation levels up to this one are war (1) and permanent war (2).
constexpr float RELATION_LEVEL_WAR = 2.0f;

// The cast drops the fraction before comparing, so 2.9 becomes 2 and still counts as war, while
// 0.9 becomes 0 and does not.
bool ShopIsAtWarLevel(float relation)
{
    const int32_t level = int32_t(relation);
    return level == 1 || level == 2;
}

void SetShopText(std::string* outText, const char* key)
{
    if (outText != nullptr) {
        *outText = GetGameText("UnitActions", key);
    }
}
} // namespace

// A sell of 0 asks for the buying price and 1 for the selling price. Without a city the multiplier
// is 1.0, so no shop adjusts the type's value; a null type costs 0.
int32_t CUnit::GetItemShopPrice(const CGameItemType* itemType, const CCity* city, int32_t sell)
{
    if (itemType == nullptr) {
        return 0;
    }
    return itemType->GetValue(sell, city != nullptr ? city->GetItemShopCostMultiplier() : 1.0f);
}

void CUnit::PurchaseItem(CGameItemType* itemType, CCity* city, int32_t count)
{
    if (itemType == nullptr || GetWorld() == nullptr) {
        return;
    }
    if (CPlayer* owner = GetOwnerPlayer()) {
        // A computer player's purchases are free.
        if (!owner->IsAI()) {
            owner->AddGold(-float(GetItemShopPrice(itemType, city, 0)));
        }
    }
    RequestAddPersonalItem(itemType, 0, 1, count);
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}

// Returns 1 when an item was sold and 0 when nothing changed. An itemId of -1 accepts the first
// carried item of the type; any other id must match as well as the type name, which is compared
// without regard to case.
int32_t CUnit::SellItem(CGameItemType* itemType, CCity* city, int32_t itemId)
{
    CWorld* world = GetWorld();
    if (itemType == nullptr || world == nullptr) {
        return 0;
    }
    // Paid only for an item the unit gives up; the item leaves the game.
    SmartPtr<CGameItem> sold;
    for (CGameItem* held : m_PersonalItems) {
        const CGameItemType* type = held->PeekItemType();
        if (itemId != -1 && held->GetItemID() != itemId) {
            continue;
        }
        if (type != nullptr && platform::EqualsNoCase(type->GetInternalName(), itemType->GetInternalName())) {
            // The reference is taken and the loop left before anything is removed: the removal
            // below takes the item out of the list being walked, and the item must stay alive
            // until the world has removed it too.
            sold = held;
            break;
        }
    }
    if (!sold) {
        return 0;
    }
    RemovePersonalItem(sold.Get(), 1);
    world->RemoveItem(sold.Get());
    if (CPlayer* owner = GetOwnerPlayer()) {
        owner->AddGold(float(GetItemShopPrice(itemType, city, 1)));
    }
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    return 1;
}

// On success outCity, if given, receives a reference the caller must release; on refusal it is
// left untouched and outText gets the reason.
int32_t CUnit::CanShopHere(std::string* outText, CCity** outCity) const
{
    CWorld* world = GetWorld();
    // -1 stands for both an unowned tile and a missing world; for the latter GetShopCity returns
    // null, which ends in the out-of-range refusal.
    const int32_t owner = world != nullptr ? world->GetTileOwner(GetTileX(), GetTileY()) : -1;
    const float relation = owner != -1 ? GetOwnerRelationLevelWith(owner) : 0.0f;
    const char* refusal = "CannotShopOutsideRange";
    if (owner != -1) {
        if (owner != GetOwner() && ShopIsAtWarLevel(relation)) {
            SetShopText(outText, "CannotShopEnemyTerritory");
            return 0;
        }
        refusal = "CannotShopNoCity";
    }
    CCity* city = GetShopCity(owner);
    if (city == nullptr) {
        SetShopText(outText, refusal);
        return 0;
    }
    if (outCity != nullptr) {
        *outCity = city;
    } else {
        city->Release();
    }
    return 1;
}

// The city returned carries a reference that the caller releases, whichever path found it. An
// ownerId of -1 looks only at improvements around the unit; a real owner searches the world's
// cities.
CCity* CUnit::GetShopCity(int32_t ownerId) const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    if (ownerId == -1) {
        // A friendly minor faction's city whose improvement stands next to
        // the unit.
        CSectorMapper* mapper = GetSectorMapper();
        if (mapper == nullptr) {
            return nullptr;
        }
        std::vector<CBasicGameObject*> near;
        mapper->CollectObjectsInRadius(GetTileX(), GetTileY(), 1, OBJECT_KIND_IMPROVEMENT, near);
        CCity* found = nullptr;
        for (CBasicGameObject* object : near) {
            const auto* improvement = dynamic_cast<const CImprovement*>(object);
            if (found != nullptr || improvement == nullptr || improvement->GetOwnerCityID() == -1) {
                continue;
            }
            const CPlayer* player = world->GetPlayer(improvement->GetOwner());
            if (player != nullptr && player->IsMinorFaction() != 0 &&
                GetOwnerRelationLevelWith(improvement->GetOwner()) > RELATION_LEVEL_WAR) {
                found = world->GetCityByID(improvement->GetOwnerCityID());
            }
        }
        ReleaseAllAndClear(near);
        return found;
    }
    CCity* best = nullptr;
    int32_t bestDistance = INT32_MAX;
    std::vector<CCity*> cities = world->HoldCities();
    for (CCity* city : cities) {
        const int32_t distance = CBasicGameObject::ComputeTileDistance(
            GetTileX(), GetTileY(), city->GetHubTileX(), city->GetHubTileY(), CBasicGameObject::METRIC_CHEBYSHEV);
        const int32_t cityOwner = city->GetOwnerPlayerId();
        // A city of the tile's owner counts at any distance. Others count only within one tile of
        // the hub, and then only if they have no player or belong to a minor faction not at war.
        // From (10,10) a hub at (13,11) is max(3,1) = 3 tiles off, so it counts only for the
        // tile's owner.
        bool counts = cityOwner == ownerId;
        if (!counts && distance <= 1) {
            const CPlayer* player = world->GetPlayer(cityOwner);
            counts = player == nullptr ||
                     (player->IsMinorFaction() != 0 && GetOwnerRelationLevelWith(cityOwner) > RELATION_LEVEL_WAR);
        }
        if (counts && distance < bestDistance) {
            best = city;
            bestDistance = distance;
        }
    }
    if (best != nullptr) {
        // Must come before the list lets go of its references, or best could be left without one.
        best->AddRef();
    }
    ReleaseAllAndClear(cities);
    return best;
}

void CUnit::AddRandomPersonalItem()
{
    // The deciding machine draws; the type it drew travels in the event.
    if (IsMultiplayerClient()) {
        return;
    }
    const int32_t count = GetGameItemTypeCount();
    if (count <= 0) {
        return;
    }
    SmartPtr<CGameItemType> type;
    // The remainder keeps the index within 0 to count - 1: a draw of 1234 with 40 types picks 34.
    // The check above also keeps a zero count out of the division.
    type.Attach(GetGameItemTypeByIndex(platform::CrtRand() % count, 0));
    if (!type) {
        return;
    }
    RequestAddPersonalItem(type.Get(), 0, 1, 0);
    EchoDebugMessage("Requested %s for the player's personal items", type->GetDisplayName().c_str());
}
