#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>

void CPlayer::TransferUnit(CUnit* unit, CPlayer* newOwner)
{
    if (unit == nullptr || newOwner == nullptr || newOwner == this ||
        unit->GetOwner() == newOwner->GetPlayerIndex()) {
        return;
    }
    // Both lists change together; the lower index locks first so that two
    // hand-overs in opposite directions cannot wait on each other.
    CPlayer* first = GetPlayerIndex() < newOwner->GetPlayerIndex() ? this : newOwner;
    CPlayer* second = first == this ? newOwner : this;
    unit->AddRef();
    {
        CRecursiveLockGuard holdFirst(first->m_UnitLock);
        CRecursiveLockGuard holdSecond(second->m_UnitLock);
        const bool isBoat = std::find(m_Boats.begin(), m_Boats.end(), unit) != m_Boats.end();
        RemoveUnitOfAnyKind(unit);
        if (unit->IsChampion()) {
            newOwner->AddChampion(unit);
        }
        else if (isBoat) {
            newOwner->AddBoat(unit, 0);
        }
        else {
            newOwner->AddUnit(unit, 1);
        }
    }
    // The owner changes after the unit locks are let go: the change updates
    // the unit's sight, which reaches the players' relations (m_PlayerLock,
    // before m_UnitLock in the lock order).
    unit->SetOwner(newOwner->GetPlayerIndex());
    unit->SetMovementPaused(false);
    // The new owner counted the unit's upkeep by what it yielded to the
    // old one; what it yields now is summed again.
    if (unit->HasUpkeepOrProduction()) {
        newOwner->MarkResourcesDirty(1);
    }
    EchoDebugMessage("Unit %s traded from %s to %s.", unit->GetName().c_str(), GetFactionDisplayName(),
                     newOwner->GetFactionDisplayName());
    unit->Release();
}

void CPlayer::TradeUnit(CUnit* unit, CPlayer* newOwner)
{
    if (unit == nullptr || newOwner == nullptr) {
        return;
    }
    // The unit goes alone: its army stays with the giver.
    unit->LeaveArmy();
    TransferUnit(unit, newOwner);
}

namespace
{
// 1 when the amount and the resource can go to market; logs why not.
bool CheckMarketRequest(const char* verb, const char* name, int32_t amount, CResourceType* type, CResourceType* gold)
{
    if (type == nullptr || gold == nullptr || type == gold) {
        EchoDebugMessage("ERROR: %s: no market for \"%s\"", verb, name != nullptr ? name : "");
        return false;
    }
    if (amount <= 0 || amount > CPlayer::MAX_MARKET_AMOUNT) {
        EchoDebugMessage("ERROR: %s: amount %d of %s out of range", verb, amount, name);
        return false;
    }
    return true;
}
} // namespace

int32_t CPlayer::SellToResourceMarket(const char* name, int32_t amount)
{
    CWorld* world = GetWorld();
    CResourceType* type = FindResourceTypeTimed(name);
    CResourceType* gold = FindResourceTypeTimed("Gold");
    int32_t sold = 0;
    if (world != nullptr && CheckMarketRequest("SellToResourceMarket", name, amount, type, gold)) {
        if (GetResourceAmountOfType(type) < float(amount)) {
            EchoDebugMessage("ERROR: SellToResourceMarket: %s holds less than %d %s", GetFactionDisplayName(), amount,
                             name);
        }
        else {
            const float price = world->GetMarketSellPrice(name);
            world->AddToNamedValue(name, amount);
            AdjustResourceOfType(type, -float(amount), 0, 0.0f, 1);
            AdjustResourceOfType(gold, float(amount) * price, 0, 0.0f, 1);
            sold = 1;
        }
    }
    if (type != nullptr) {
        type->Release();
    }
    if (gold != nullptr) {
        gold->Release();
    }
    if (sold != 0 && IsLocalPlayer()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    return sold;
}

int32_t CPlayer::BuyFromResourceMarket(const char* name, int32_t amount)
{
    CWorld* world = GetWorld();
    CResourceType* type = FindResourceTypeTimed(name);
    CResourceType* gold = FindResourceTypeTimed("Gold");
    int32_t bought = 0;
    if (world != nullptr && CheckMarketRequest("BuyFromResourceMarket", name, amount, type, gold)) {
        const float price = world->GetMarketBuyPrice(name);
        const float cost = float(amount) * price;
        if (world->GetMarketQuantity(name) < float(amount) || GetResourceAmountOfType(gold) < cost) {
            EchoDebugMessage("ERROR: BuyFromResourceMarket: %s cannot buy %d %s for %.2f", GetFactionDisplayName(),
                             amount, name, cost);
        }
        else {
            world->AddToNamedValue(name, -amount);
            AdjustResourceOfType(type, float(amount), 0, 0.0f, 1);
            AdjustResourceOfType(gold, -cost, 0, 0.0f, 1);
            bought = 1;
        }
    }
    if (type != nullptr) {
        type->Release();
    }
    if (gold != nullptr) {
        gold->Release();
    }
    if (bought != 0 && IsLocalPlayer()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    return bought;
}
