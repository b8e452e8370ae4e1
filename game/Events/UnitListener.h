#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>
#include <string>

class CEvent;
class CEventData_SetDestination;
class COrvaneEventData;
class CUnit;

// The event listener of one unit: where a unit order delivered by the game
// event centre becomes a change of the unit. Each handler reads the event's
// record, acts on the unit and writes the outcome into the event's kind word
// (OUTCOME_APPLIED, OUTCOME_REFUSED, OUTCOME_CONSUMED). A handler that finds
// the kind already OUTCOME_REFUSED treats the order as refused by the host.
//
// The deciding machine applies orders that must happen once per game: any
// machine outside a networked game, or the networked host. A client's posts
// go to the host through the game event centre; the client applies only the
// events that come back.
//
// An event received from the network carries its sender player; on a
// deciding machine such an event is refused (OUTCOME_REFUSED, an "ERROR: "
// line) unless the sender owns the unit, so a player cannot order another
// player's units; a recruit order may come from the recruiter it names.
//
// Ownership: the unit makes its listener and keeps a plain pointer to it;
// the game event centre owns it once registered. The listener holds its
// unit without a reference: the unit unregisters the listener before it
// goes.
//
// Threads: OnEvent on the game thread only (the centre's delivery).
class CUnitListener : public CEventListener
{
public:
    static constexpr int32_t OUTCOME_APPLIED = 0;
    static constexpr int32_t OUTCOME_REFUSED = 1;
    static constexpr int32_t OUTCOME_CONSUMED = 3;

    // The handled events, in the order of their type ids.
    enum EHandledEvent : int32_t
    {
        EVENT_GENERIC_UNIT_MSG,
        EVENT_UNIT_BUILD_TOWN_HALL,
        EVENT_UNIT_FOUND_KINGDOM,
        EVENT_SET_DESTINATION,
        EVENT_SET_DESTINATION_WITHIN_TILE,
        EVENT_LEAVE_CITY_SET_DESTINATION,
        EVENT_UNIT_JOIN_ARMY,
        EVENT_LEAVE_ARMY_SET_DESTINATION,
        EVENT_LEAVE_ARMY_MOVE_TO_TILE,
        EVENT_BUILD_ROAD,
        EVENT_UNIT_ADD_PERSONAL_ITEM,
        EVENT_EQUIP_ITEM,
        EVENT_USE_ITEM,
        EVENT_TRADE_ITEM_TO_UNIT,
        EVENT_DUNGEON_ENCOUNTER,
        EVENT_DISBAND_UNIT,
        EVENT_UNIT_DESERTION,
        EVENT_UNIT_ENTER_CITY,
        EVENT_UNIT_LEVELED_UP,
        EVENT_UNIT_MOVE,
        EVENT_UNIT_ADJUST_STATS,
        EVENT_UNIT_CANCEL_CHANNELING_SPELL,
        EVENT_UNIT_CAST_SPELL_WITH_CAST_TIME,
        EVENT_UNIT_CAST_SPELL,
        EVENT_UNIT_CAST_TACTICAL_SPELL,
        EVENT_UNIT_UPDATE_MOVE_STATUS,
        EVENT_UNIT_COLLISION_DETECTION,
        EVENT_UNIT_FIND_PATH,
        EVENT_CANCEL_DESTINATION,
        EVENT_UNIT_RECRUIT,
        EVENT_ON_MOVE_INTO_TILE,
        EVENT_UNIT_INITIATE_BATTLE,
        EVENT_UNIT_LAY_SEIGE,
        EVENT_UNIT_MOVE_TO_TILE,
        EVENT_STATION_UNIT_IN_CITY,
        EVENT_CROSS_FOREIGN_TERRITORY,
        EVENT_ON_SET_POSITION_TILE,
        EVENT_CARAVAN_CITY_HIT,
        EVENT_CARAVAN_REJECTED_CITY_AT_WAR,
        EVENT_CARAVAN_EXISTING_ROUTE,
        EVENT_CARAVAN_AT_HOME,
        EVENT_UNIT_CANCEL_ATTACK,
        EVENT_UNIT_UPDATE_BATTLE,
        HANDLED_EVENT_COUNT
    };

    // The event name of a handled event; null outside the list.
    static const char* GetHandledEventName(int32_t which);

    // Computes the type ids once. unit may be null: every handler then
    // does nothing.
    CUnitListener(CUnit* unit, const char* name);
    ~CUnitListener() override;

    // Runs the one handler whose type id matches; others are ignored.
    void OnEvent(CEvent& event) override;

    CUnit* GetUnit() const { return m_Unit; }
    uint32_t GetHandledTypeID(int32_t which) const;

    // The maker CUnit::CreateListener calls; installed by InstallMaker.
    static CEventListener* MakeListener(const char* name, CUnit* unit);
    // Makes units get this listener from now on.
    static void InstallMaker();

    // Outside a networked game, or on its host.
    static bool IsDecidingMachine();
    static bool IsMultiplayerGame();
    static bool IsMultiplayerClient();

private:
    // A received event from a player who does not own the unit, on a
    // deciding machine: refused. True when refused.
    bool RefuseForeignSender(CEvent& event, int32_t which);
    // Sent by another machine (a peer's record), not posted here.
    static bool IsFromPeer(const CEvent& event);
    // The level of a refusal's log line: "ERROR" for a peer's order, which
    // its own screen would not have sent (a forgery), "WARNING" for this
    // machine's own, which only lost a race with the game.
    static const char* RefusalLevel(const CEvent& event);
    // An order only the host gives (experience, stat changes) received from
    // a peer, on a deciding machine: refused ("ERROR: ", naming what). True
    // when refused.
    bool RefuseHostOnlyFromPeer(CEvent& event, const char* what);
    // Writes the kind word; OUTCOME_CONSUMED too.
    static void SetOutcome(CEvent& event, int32_t outcome);

    // ---- Move orders and movement replication (UnitListenerMovement.cpp) ----
    void OnSetDestination(CEvent& event);
    void OnSetDestinationWithinTile(CEvent& event);
    void OnCancelDestination(CEvent& event);
    void OnUnitMove(CEvent& event);
    void OnUnitMoveToTile(CEvent& event);
    void OnUnitUpdateMoveStatus(CEvent& event);
    void OnUnitFindPath(CEvent& event);
    void OnOnSetPositionTile(CEvent& event);
    // The refund flag of a move order: granted only from this machine's
    // own record of moves owed; a remote sender asking for moves not owed
    // is refused (false, "ERROR: ").
    bool ApplyMoveRefund(const CEventData_SetDestination& record, int32_t tileX, int32_t tileY);
    // The unit leaves its city by the tile the deciding machine chose.
    void OnLeaveCitySetDestination(CEvent& event);

    // ---- Stats (UnitListenerStats.cpp) ----
    // "Event_UnitAdjustStats": each stat of the record adjusts the unit the
    // record names (host only).
    void OnStatsOrLevel(CEvent& event, int32_t which);

    // ---- Armies (UnitListenerArmy.cpp) ----
    void OnUnitJoinArmy(CEvent& event);
    void OnLeaveArmySetDestination(CEvent& event);
    void OnLeaveArmyMoveToTile(CEvent& event);

    // ---- Named commands, founding, quests and casting
    // (UnitListenerPending.cpp and the files named) ----
    void OnGenericUnitMsg(CEvent& event);
    // "ApplyUnitPerk" (UnitListenerPerks.cpp): the option of that name is
    // taken; a level perk spends a pending level-up. On the deciding
    // machine a player's request for a perk that was not offered is
    // refused ("ERROR: "); the game's own injuries come from this machine.
    void OnApplyUnitPerk(CEvent& event, const class CEventData_GenericUnitMsg& record);
    void OnFounding(CEvent& event, int32_t which);
    void OnQuestNotice(CEvent& event, int32_t which);
    void OnSpellEvent(CEvent& event, int32_t which);
    // "Event_UnitCastTacticalSpell" (UnitListenerTactical.cpp): the cast
    // carried out in the world's running battle; refused without a
    // repository, a battle, the spell or the caster.
    void OnTacticalSpellCast(CEvent& event);
    void OnCaravanEvent(CEvent& event, int32_t which);
    // "Event_CaravanRejectedCityAtWar": the local owner's notice of the city
    // that turned the caravan away.
    void ShowCaravanRejectedAtWar(CEvent& event);
    // "Event_UnitCollisionDetection" (UnitListenerMovement.cpp): the
    // deciding machine resolves the owner's step onto the next tile (or its
    // arrival on its own tile) and answers whether the move stops; a
    // request for any other tile is refused. The owner's machine then meets
    // the tile alike; the others leave it.
    void OnCollisionDetection(CEvent& event);
    // "Event_CrossForeignTerritory" (UnitListenerMovement.cpp): the
    // territory's owner speaks to the local player whose unit entered.
    void OnCrossForeignTerritory(CEvent& event);
    void OnMoveIntoTile(CEvent& event);
    void OnBuildRoad(CEvent& event);
    // The "BuildImprovement" and "UpgradeGroup" commands (UnitListenerActions.cpp).
    // A build: the owner places the named improvement on the record's tile
    // outside any city and a builder that is no champion is used up. The
    // deciding machine accepts only the unit's own tile and the type its
    // build action or the tile's resource names.
    void OnBuildImprovementCommand(CEvent& event, const class CEventData_GenericUnitMsg& record);
    // "UpgradeGroup": the deciding machine checks the action at the unit's
    // tile (territory, gold, citizens) and refuses what fails.
    void OnUpgradeGroupCommand(CEvent& event, const class CEventData_GenericUnitMsg& record);
    // Offers the event's record to the trigger manager's triggers of the kind.
    void NotifyTriggers(int32_t kind, CEvent& event);

    // ---- Items, shops and equipment upgrades (UnitListenerItems.cpp) ----
    // The deciding machine re-checks what a player asks: an item created
    // only by the deciding machine itself, an item used, dropped, sold or
    // handed over only when the unit holds it, a purchase or an upgrade only
    // where the unit may shop or upgrade and when the owner can pay. A
    // refused order logs "ERROR: " and changes nothing.
    // "Event_EquipItem", "Event_UseItem", "Event_TradeItemToUnit".
    void OnItemEvent(CEvent& event, int32_t which);
    // The item commands of "Event_GenericUnitMsg" (adding, removing, using,
    // dropping, buying and selling items, equipment upgrades, the
    // champions' equipping); false for any other command.
    bool OnItemCommand(CEvent& event, const class CEventData_GenericUnitMsg& record);
    // "AddPersonalItem": with item id -1 the deciding machine creates the
    // item and posts the command again with its id, which the other
    // machines create it under.
    void OnAddPersonalItem(CEvent& event, const CEventData_GenericUnitMsg& record, int32_t popup);
    // The item of the record's type under itemId (-1: a new id), given to
    // the unit. With a reference for the caller; null for an unknown type.
    class CGameItem* CreatePersonalItem(const CEventData_GenericUnitMsg& record, int32_t popup, int32_t itemId);
    void OnPurchaseOrSale(CEvent& event, const CEventData_GenericUnitMsg& record, bool purchase);
    // A champion's worn items and accessories: "Event_EquipItem" (slot
    // kind, item id) and the commands "UnequipItem" (slot kind),
    // "EquipAccessory" and "UnequipAccessory" (item id, or -1 and the item
    // type's name). The deciding machine accepts only a champion wearing
    // what it carries and may wear, or taking off what it wears.
    void OnChampionItemOrder(CEvent& event, const std::string& order, int32_t value, int32_t itemId,
                             const std::string& typeName);
    // Logs the line of a refused item order at its refusal level (a peer's
    // order is a forgery, this machine's own lost a race with the game) and
    // marks it refused.
    void RefuseItemOrder(CEvent& event, const char* order, const char* why);
    // An order naming an item type the data lacks: a fault wherever it came
    // from ("ERROR: "), refused.
    void RefuseUnknownItemType(CEvent& event, const char* order);
    // ---- Recruiting (UnitListenerRecruit.cpp) ----
    // "Event_UnitRecruit": the deciding machine checks the recruitment
    // again for the record's player and refuses what fails; then the
    // champion is recruited on every machine.
    void OnRecruit(CEvent& event);

    // ---- Disbanding, battles, stationing and sieges (UnitListenerBattle.cpp,
    // UnitListenerCity.cpp) ----
    // "Event_DisbandUnit": the record disbands the unit once delivered.
    // "Event_UnitDesertion": the deciding machine checks the desertion.
    void OnDisbandOrDesertion(CEvent& event, int32_t which);
    // "Event_UnitInitiateBattle": the unit's attack waits as a pending
    // battle (PendingBattles.h) with the record's tile, id, tactical map and
    // flags; an attack with nothing valid to fight is refused.
    // "Event_UnitUpdateBattle": the pending battle the unit attacks in moves
    // on by the record's kind; an unknown battle, one the unit does not
    // attack in or a kind outside 1..4 is refused. "Event_UnitCancelAttack":
    // the sender's battle is marked fought; refused when it is not the
    // sender's.
    void OnBattleEvent(CEvent& event, int32_t which);
    void OnInitiateBattle(CEvent& event);
    void OnUpdateBattle(CEvent& event);
    void OnCancelAttack(CEvent& event);
    // A defending player's answer ("Event_UnitUpdateBattle" kind 2) comes
    // from that player, not from the attacker's owner.
    static bool IsBattleDefenderAnswer(const COrvaneEventData& record);
    // "Event_UnitLaySeige" toggles the unit's siege; "Event_StationUnitInCity"
    // stations the unit when the city has room, else the deciding machine
    // refuses it.
    void OnCityEvent(CEvent& event, int32_t which);
    void OnLaySiege(CEvent& event);
    void OnStationUnitInCity(CEvent& event);

    CUnit* m_Unit;   // no reference: the unit outlives its listener
    uint32_t m_TypeIDs[HANDLED_EVENT_COUNT];
};
