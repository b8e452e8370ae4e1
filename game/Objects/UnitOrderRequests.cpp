// The unit's requests that travel as events: each fills its record and
// hands it to the unit's listener (attacks: the world's), so that every
// machine of a game applies the same order once it comes back.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/Event.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Gives the records a string in any case: a null definition travels as an empty name.
const char* OrderName(const CDataDefObject* definition)
{
    return definition != nullptr ? definition->GetInternalName() : "";
}

int32_t OrderLocalPlayer()
{
    return GetGameObjectPlayerQueries().GetLocalPlayerIndex();
}

} // namespace

void CUnit::RequestSetDestinationWithinTile(const SVector3& position)
{
    // PostToOwnListener owns the record from here on and frees it if it cannot post. A failed
    // allocation arrives there as null and posts nothing, so the requests that pass new straight
    // in need no check of their own.
    PostToOwnListener(CEventData_SetDestinationWithinTile::EVENT_NAME,
                      new (std::nothrow) CEventData_SetDestinationWithinTile(position));
}

void CUnit::RequestLeaveCitySetDestination(int32_t x, int32_t y, CBasicGameObject* target, int32_t eject,
                                           const std::deque<CGridPoint>& path,
                                           const std::vector<int32_t>& companions)
{
    // PostToOwnListener makes the same test, but here it comes before the record is built and the
    // path handed to it.
    if (GetGameEventCenter() == nullptr || GetListenerId() == 0) {
        return;
    }
    // A missing target travels as -1, so the order then goes to the tile alone.
    auto* record = new (std::nothrow) CEventData_LeaveCitySetDestination(
        x, y, target != nullptr ? target->GetObjectID() : -1, 0, eject, companions);
    if (record != nullptr) {
        record->SetPath(path);
    }
    PostToOwnListener(CEventData_LeaveCitySetDestination::EVENT_NAME, record);
}

// Unlike leaving a city, this checks the tile on the ordering machine first and posts nothing when
// the unit cannot enter it. The path is not sent along.
void CUnit::RequestLeaveArmySetDestination(int32_t x, int32_t y, CBasicGameObject* target,
                                           const std::deque<CGridPoint>& /*path*/,
                                           const std::vector<int32_t>& companions)
{
    if (!CanEnterTile(x, y, 0)) {
        return;
    }
    PostToOwnListener(CEventData_LeaveArmySetDestination::EVENT_NAME,
                      new (std::nothrow) CEventData_LeaveArmySetDestination(
                          x, y, target != nullptr ? target->GetObjectID() : -1, companions));
}

// Only c and d have an effect; a and b are ignored. With c at 1 the record goes out marked as
// applied here, with c at 0 it is not marked and the posting machine has yet to apply it.
void CUnit::RequestCancelDestination(int32_t /*a*/, int32_t /*b*/, int32_t c, int32_t d)
{
    // Every caller has stopped the unit already when c is set: the machine
    // that posts need not apply it again.
    auto* record = new (std::nothrow) CEventData_CancelDestination(c, 0);
    if (record != nullptr) {
        record->SetAppliedHere(c != 0 ? 1 : 0);
        record->SetThirdOption(d);
    }
    PostToOwnListener(CEventData_CancelDestination::EVENT_NAME, record);
}

// Passing null clears the behavior. The unit holds one reference to the behavior it has.
void CUnit::SetAIUnitBehavior(CAIUnitBehavior* behavior)
{
    // A new behaviour starts from a unit standing still.
    RequestCancelDestination(0, 0, 0, 0);
    // The new reference is taken before the old one is released. When the same behavior is set
    // again, the other order could release its last reference and leave a dead pointer to store.
    if (behavior != nullptr) {
        behavior->AddRef();
    }
    ReleaseAndNull(m_AIUnitBehavior);
    m_AIUnitBehavior = behavior;
}

void CUnit::RequestMoveToTile(int32_t x, int32_t y)
{
    PostToOwnListener(CEventData_MoveToTile::EVENT_NAME, new (std::nothrow) CEventData_MoveToTile(x, y));
}

void CUnit::PostSetPositionTile(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY)
{
    PostToOwnListener(CEventData_OnSetPositionTile::EVENT_NAME,
                      new (std::nothrow) CEventData_OnSetPositionTile(newX, newY, oldX, oldY));
}

// Only a multiplayer client asks for a path this way; in a single game or on the host the call
// does nothing. The record is of the same type as the one for a move status but goes out under its
// own event name.
void CUnit::RequestFindPath()
{
    if (!IsMultiplayerClient()) {
        return;
    }
    const CObjectMoveStatus status(*this);
    auto* record = new (std::nothrow)
        CEventData_UnitUpdateMoveStatus(CEventData_UnitUpdateMoveStatus::FIND_PATH_EVENT_NAME, &status, 0);
    if (record != nullptr) {
        // The local player's index is stamped on the record, so a receiver can tell which
        // machine's player issued it. The same stamp is put on the other movement records.
        record->SetIssuingPlayer(OrderLocalPlayer());
    }
    PostToOwnListener(CEventData_UnitUpdateMoveStatus::FIND_PATH_EVENT_NAME, record);
}

void CUnit::PostMove()
{
    if (!IsMultiplayerGame()) {
        return;
    }
    const CWorld* world = GetWorld();
    // An owner of -1 means nobody, so it is tested before the world is asked about that player.
    const bool computer = world != nullptr && GetOwner() != -1 && world->IsPlayerAI(GetOwner()) != 0;
    // A client posts its moves, and the host posts only for units of computer players. On the
    // host, a unit of a human player ends here and a computer player's unit goes on.
    if (!IsMultiplayerClient() && !computer) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_MoveUnit(GetPosition());
    if (record != nullptr) {
        record->SetIssuingPlayer(OrderLocalPlayer());
    }
    PostToOwnListener(CEventData_MoveUnit::EVENT_NAME, record);
}

// Posts from host and client alike, whoever owns the unit, but only in a multiplayer game. The
// code travels in the record, where RequestFindPath sends 0.
void CUnit::PostUpdateMoveStatus(const CObjectMoveStatus& status, int32_t code)
{
    if (!IsMultiplayerGame()) {
        return;
    }
    auto* record = new (std::nothrow)
        CEventData_UnitUpdateMoveStatus(CEventData_UnitUpdateMoveStatus::EVENT_NAME, &status, code);
    if (record != nullptr) {
        record->SetIssuingPlayer(OrderLocalPlayer());
    }
    PostToOwnListener(CEventData_UnitUpdateMoveStatus::EVENT_NAME, record);
}

// Follows the same rule as the move status: nothing goes out in a single game, and in a
// multiplayer game any machine may post.
void CUnit::PostCollisionDetection(int32_t kind, int32_t x, int32_t y)
{
    if (!IsMultiplayerGame()) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_UnitCollisionDetection(kind, x, y);
    if (record != nullptr) {
        record->SetIssuingPlayer(OrderLocalPlayer());
    }
    PostToOwnListener(CEventData_UnitCollisionDetection::EVENT_NAME, record);
}

void CUnit::PostMoveStatus(const CObjectMoveStatus& status, int32_t flag)
{
    // Adds no condition of its own, so outside a multiplayer game this posts nothing.
    PostUpdateMoveStatus(status, flag);
}

void CUnit::RequestStep(int32_t code, int32_t x, int32_t y)
{
    // Goes out as a collision event, with the code as its kind, and so only in a multiplayer game.
    PostCollisionDetection(code, x, y);
}

// Attacks go to the world's listener and not to the unit's own, so this does not pass through
// PostToOwnListener and tests everything itself. Clients may not post one. The 1 it returns says
// that the event was posted, not that the battle has begun.
int32_t CUnit::RequestAttackUnit(CUnit* defender, int32_t value)
{
    CGameEventCenter* centre = GetGameEventCenter();
    CWorld* world = GetWorld();
    if (defender == nullptr || centre == nullptr || world == nullptr || world->GetListenerID() == -1 ||
        IsMultiplayerClient()) {
        return 0;
    }
    // The cost is worked out at the time of the order and travels in the record, so it reflects
    // where the defender stands now.
    const int32_t cost = GetWorldTileMovementCost(defender->GetTileX(), defender->GetTileY());
    auto* record = new (std::nothrow) CEventData_AttackUnit(this, defender, cost, value);
    if (record == nullptr) {
        return 0;
    }
    // The listener ID was tested against -1 above. Without that, the cast would turn a missing
    // listener into 4294967295 and address the event to it.
    centre->PostTo(uint32_t(world->GetListenerID()), CEvent(CEventData_AttackUnit::EVENT_NAME, record));
    return 1;
}

// Same conditions as an attack on a unit, but the caller names the tile that the cost is worked
// out for; the city is not asked for its position.
int32_t CUnit::RequestAttackCity(CCity* city, int32_t x, int32_t y, int32_t value)
{
    CGameEventCenter* centre = GetGameEventCenter();
    CWorld* world = GetWorld();
    if (city == nullptr || centre == nullptr || world == nullptr || world->GetListenerID() == -1 ||
        IsMultiplayerClient()) {
        return 0;
    }
    const int32_t cost = GetWorldTileMovementCost(x, y);
    auto* record = new (std::nothrow) CEventData_AttackCity(this, city, cost, value);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(uint32_t(world->GetListenerID()), CEvent(CEventData_AttackCity::EVENT_NAME, record));
    return 1;
}

int32_t CUnit::RequestUpdateBattle(int32_t battleId, int32_t kind) const
{
    return PostToOwnListener(CEventData_UpdateBattle::EVENT_NAME,
                             new (std::nothrow) CEventData_UpdateBattle(battleId, kind));
}

int32_t CUnit::RequestCancelAttack(int32_t battleId) const
{
    // The owner's index goes along with the battle ID, so the record says whose attack is called
    // off.
    return PostToOwnListener(CEventData_CancelAttack::EVENT_NAME,
                             new (std::nothrow) CEventData_CancelAttack(battleId, GetOwner()));
}

// Clients stay silent, so in a multiplayer game the level gain is announced by the host alone and
// not once by each machine.
void CUnit::PostLeveledUp()
{
    if (IsMultiplayerClient()) {
        return;
    }
    PostToOwnListener(CEventData_UnitLeveledUp::EVENT_NAME,
                      new (std::nothrow) CEventData_UnitLeveledUp(GetLevel(), GetObjectID(), GetOwner()));
}

void CUnit::RequestCancelChannelingSpell()
{
    PostToOwnListener(CEventData_UnitCancelSpellChanneling::EVENT_NAME,
                      new (std::nothrow) CEventData_UnitCancelSpellChanneling(GetObjectID()));
}

void CUnit::RequestBuildImprovement(const CDataDefObject* improvementType)
{
    if (improvementType == nullptr) {
        return;
    }
    // The position field carries tile coordinates here, not a place in the world: a unit on tile
    // 12, 7 sends 12.0, 7.0, 0.0. The improvement is named by its internal name, and the value
    // stays at -1.
    PostGenericCommand("BuildImprovement", OrderName(improvementType), -1,
                       SVector3{float(GetTileX()), float(GetTileY()), 0.0f}, 1, 0);
}

void CUnit::RequestUpgradeEquipment(int32_t kind)
{
    // The generic command has one number for its subject, so the kind travels as the value and the
    // text stays empty.
    PostGenericCommand("UpgradeEquipment", "", kind, SVector3(), 1, 0);
}

void CUnit::RequestUpgradeGroup()
{
    PostGenericCommand("UpgradeGroup", "", -1, SVector3(), 1, 0);
}

void CUnit::RequestApplyUnitPerk(const char* perkName)
{
    // A null name is turned into an empty text by PostGenericCommand, so the command is still
    // posted.
    PostGenericCommand("ApplyUnitPerk", perkName, -1, SVector3(), 1, 0);
}

void CUnit::RequestStandingOrder(int32_t action, int32_t on)
{
    // Any nonzero on is sent as 1, so a receiver sees only 1 or 0.
    PostGenericCommand("SetStandingOrder", "", action, SVector3(), on != 0 ? 1 : 0, 0);
}

// Posts two events in a fixed order: the command that names the item, then the notice that carries
// the unit's ID. Clients post neither.
void CUnit::RequestAddPersonalItem(const CDataDefObject* itemType, int32_t popup, int32_t valueA, int32_t valueB)
{
    if (IsMultiplayerClient()) {
        return;
    }
    // The notice follows only if the command went out, so it does not announce an item whose
    // command failed to post. The popup choice changes only the command's name.
    if (PostGenericCommand(popup != 0 ? "AddPersonalItemPopup" : "AddPersonalItem", OrderName(itemType), -1,
                           SVector3(), valueA, valueB) != 0) {
        PostToOwnListener(CEventData_UnitAddPersonalItem::EVENT_NAME,
                          new (std::nothrow) CEventData_UnitAddPersonalItem(GetObjectID()));
    }
}

void CUnit::RequestUseItem(const char* itemName)
{
    PostToOwnListener(CEventData_UseItem::EVENT_NAME,
                      new (std::nothrow) CEventData_UseItem(itemName != nullptr ? itemName : ""));
}

int32_t CUnit::RequestUsePersonalItem(const CGameItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    // The item is named by its own ID in the value field, not by its type, so one certain item is
    // meant even when the unit carries several alike.
    return PostGenericCommand("UsePersonalItem", "", item->GetItemID(), SVector3(), 1, 0);
}

void CUnit::RequestDropPersonalItem(const CGameItem* item)
{
    if (item != nullptr) {
        PostGenericCommand("DropPersonalItem", "", item->GetItemID(), SVector3(), 1, 0);
    }
}

// This form trades by type name and count, without saying which items are meant. The other form
// names one item by its ID.
void CUnit::RequestTradeItemToUnit(const char* itemTypeName, const CUnit* receiver, int32_t count)
{
    if (receiver == nullptr) {
        return;
    }
    PostToOwnListener(CEventData_TradeItemToUnit::EVENT_NAME,
                      new (std::nothrow) CEventData_TradeItemToUnit(itemTypeName != nullptr ? itemTypeName : "",
                                                                    receiver->GetObjectID(), count));
}

void CUnit::RequestTradeItemToUnit(const CGameItem* item, const CUnit* receiver)
{
    if (item == nullptr || receiver == nullptr) {
        return;
    }
    // The count is fixed at 1, since the item ID passed last can stand for a single item only. The
    // type name is sent as well.
    PostToOwnListener(CEventData_TradeItemToUnit::EVENT_NAME,
                      new (std::nothrow) CEventData_TradeItemToUnit(item->GetTypeName(), receiver->GetObjectID(), 1,
                                                                    item->GetItemID()));
}

void CUnit::RequestEquipItem(int32_t slotType, const CGameItem* item)
{
    if (item != nullptr) {
        PostToOwnListener(CEventData_EquipItem::EVENT_NAME,
                          new (std::nothrow) CEventData_EquipItem(slotType, item->GetItemID()));
    }
}

void CUnit::RequestUnequipItem(int32_t slotIndex)
{
    PostGenericCommand("UnequipItem", "", slotIndex, SVector3(), 1, 0);
}

void CUnit::RequestEquipAccessory(const char* itemTypeName)
{
    // The same command covers both ways to name an accessory: by type name with the value -1 here,
    // or by item ID with an empty text in the form below. A receiver has to look at both fields.
    // Taking an accessory off works the same way.
    PostGenericCommand("EquipAccessory", itemTypeName, -1, SVector3(), 1, 0);
}

void CUnit::RequestEquipAccessoryById(int32_t itemId)
{
    PostGenericCommand("EquipAccessory", "", itemId, SVector3(), 1, 0);
}

void CUnit::RequestUnequipAccessory(const char* itemTypeName)
{
    PostGenericCommand("UnequipAccessory", itemTypeName, -1, SVector3(), 1, 0);
}

void CUnit::RequestUnequipAccessoryById(int32_t itemId)
{
    PostGenericCommand("UnequipAccessory", "", itemId, SVector3(), 1, 0);
}

void CUnit::RequestPurchaseItem(const char* itemTypeName, const CCity* city, int32_t count)
{
    // The city's ID is the value and the count goes into the first extra number: 3 pieces bought
    // in city 12 send 12 and 3. Without a city the value is -1 and the purchase is still posted.
    PostGenericCommand("PurchaseItem", itemTypeName, city != nullptr ? city->GetCityID() : -1, SVector3(), count, 0);
}

void CUnit::RequestSellItem(const char* itemTypeName, const CCity* city)
{
    // Sells one item of the type, whichever it is, and allows a missing city, which is sent as -1.
    PostGenericCommand("SellItem", itemTypeName, city != nullptr ? city->GetCityID() : -1, SVector3(), 1, 0);
}

void CUnit::RequestSellItem(const CGameItem* item, const CCity* city)
{
    // Unlike the sale by type name, this one needs a city and posts nothing without it.
    if (item == nullptr || city == nullptr) {
        return;
    }
    // Built by hand because PostGenericCommand has no parameter for an item ID. It is the same
    // record and the same command as a sale by type name, told apart by the ID set below.
    auto* record = new (std::nothrow) CEventData_GenericUnitMsg("SellItem", item->GetTypeName(), city->GetCityID(),
                                                                SVector3(), 1, 0);
    if (record != nullptr) {
        record->SetItemID(item->GetItemID());
    }
    PostToOwnListener(CEventData_GenericUnitMsg::EVENT_NAME, record);
}

void CUnit::RequestEnterDungeon(const CBasicGameObject* dungeon)
{
    if (dungeon == nullptr) {
        return;
    }
    // The dungeon is identified by its name and position; its object ID is not sent.
    PostGenericCommand("EnterDungeon", dungeon->GetName().c_str(), -1, dungeon->GetPosition(), 1, 0);
}

// ApplyModifierEffect calls this when an Immobilize modifier ends on a living unit of the local
// player. The report is asked for by a command like any order, so it is made only when that event
// arrives.
void CUnit::RequestImmobilizationExpiredReport()
{
    PostGenericCommand("CreateReport_ImmobilizationExpired", "", -1, SVector3(), 1, 0);
}
