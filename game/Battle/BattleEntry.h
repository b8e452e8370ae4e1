#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CCity;
class CUnit;

// One battle on the world map waiting to be fought: who attacks whom (a
// unit, or a city through its best defender), where, and how far the two
// sides have got in agreeing to fight. The pending-battle list
// (PendingBattles.h) owns the entries and moves them on each frame; an
// entry only answers questions and posts its own events.
//
// Threads: game thread only, like the list.
class CBattleEntry : public CCoreRefCount
{
public:
    // The event kinds of "Event_UnitUpdateBattle".
    static constexpr int32_t UPDATE_ATTACKER_READY = 1;
    static constexpr int32_t UPDATE_DEFENDER_READY = 2;
    static constexpr int32_t UPDATE_ASK_ATTACKER = 3;
    static constexpr int32_t UPDATE_ATTACKER_READY_ASK_DEFENDER = 4;

    // For a city the city's best defender stands in for the given defender
    // and the city's owner is the defending player. A tile of -1 (either
    // coordinate) becomes the defender's tile, or the city's.
    CBattleEntry(int32_t battleId, CUnit* attacker, CUnit* defender, CCity* city, int32_t tileX, int32_t tileY,
                 const char* tacticalMapName, int32_t tactical, int32_t attackerAlone);
    ~CBattleEntry() override;

    CBattleEntry(const CBattleEntry&) = delete;
    CBattleEntry& operator=(const CBattleEntry&) = delete;

    // The attacker is alive with hit points; the defending side (the
    // defender, or the city while it stands) is alive too and belongs to
    // another player than the attacker.
    bool IsValid() const;
    // The object is the attacker or the defender, or with includeArmy a
    // member of either's army, or stationed in the city.
    bool InvolvesObject(int32_t objectId, int32_t includeArmy) const;
    // -1 without an attacker.
    int32_t GetAttackerId() const;
    bool HasCity() const { return m_City.Get() != nullptr; }
    // The city's name, else the defender's, else "".
    std::string GetDefenderName() const;
    // The defender's unit type description, cached on first use; "" for a
    // city (cities carry no description text).
    const std::string& GetDefenderDescription();

    // Posts the attack that fights the battle: "Event_AttackUnit", or
    // "Event_AttackCity" at the entry's tile. 1 when posted; 0 when the
    // attacker is gone or nothing could be posted.
    int32_t Launch();
    // Asks whoever still has to agree. Once the attacker is ready: the
    // defending local player gets the battle initiation window (not for a
    // caravan); any other defender is ready at once. Before that, on the
    // attacker's machine: the window for a quick battle of at least the
    // preferred number of units (option 25; always without an option
    // table), for a city with defenders, or with neither defender nor city;
    // otherwise the attacker goes ahead ("Event_UnitUpdateBattle" kind 1).
    // A window that cannot open counts as agreement.
    void PromptPlayers();
    // The battle popup mark of the presentation: on only while the main map
    // view is shown; off only when this entry holds it.
    void SetPopupMark(int32_t on);
    // The units' movement while the battle runs; elapsedMs in milliseconds.
    void TickUnits(float elapsedMs);

    // "Event_UnitCancelAttack" for the attacker with the battle id.
    void CancelAttack() const;
    // "Event_UnitUpdateBattle" for the attacker. Kind 3 is not sent once the
    // attacker is ready; kind 4 marks the defender asked.
    void PostUpdate(int32_t kind);

    // The city's current best defender takes the defender's place (nothing
    // without a city or when it has none).
    void RefreshCityDefender();

    int32_t GetBattleId() const { return m_BattleId; }
    // Borrowed.
    CUnit* GetAttacker() const { return m_Attacker.Get(); }
    CUnit* GetDefender() const { return m_Defender.Get(); }
    CCity* GetCity() const { return m_City.Get(); }
    int32_t GetAttackerPlayer() const { return m_AttackerPlayer; }
    int32_t GetDefenderPlayer() const { return m_DefenderPlayer; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t IsTactical() const { return m_Tactical; }
    // The player's choice in the battle initiation window (or a developer
    // program's stand-in for it): fought on the tactical map.
    void SetTactical(int32_t on) { m_Tactical = on != 0 ? 1 : 0; }
    const std::string& GetTacticalMapName() const { return m_TacticalMapName; }
    int32_t IsAttackerAlone() const { return m_AttackerAlone; }

    int32_t IsStarted() const { return m_Started; }
    void SetStarted(int32_t on) { m_Started = on; }
    int32_t IsFinished() const { return m_Finished; }
    void SetFinished(int32_t on) { m_Finished = on; }
    int32_t IsAttackerReady() const { return m_AttackerReady; }
    void SetAttackerReady(int32_t on) { m_AttackerReady = on; }
    int32_t IsDefenderReady() const { return m_DefenderReady; }
    void SetDefenderReady(int32_t on) { m_DefenderReady = on; }
    int32_t IsDefenderAsked() const { return m_DefenderAsked; }
    int32_t IsRunning() const { return m_Running; }
    void SetRunning(int32_t on) { m_Running = on; }
    int32_t HasPopupMark() const { return m_PopupMark; }

private:
    int32_t m_BattleId;
    SmartPtr<CUnit> m_Attacker;
    SmartPtr<CUnit> m_Defender;
    SmartPtr<CCity> m_City;
    int32_t m_AttackerPlayer = -1;
    int32_t m_DefenderPlayer = -1;
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    int32_t m_Tactical = 0;
    std::string m_TacticalMapName;
    int32_t m_AttackerAlone = 0;
    int32_t m_Started = 0;
    int32_t m_Finished = 0;
    int32_t m_AttackerReady = 0;
    int32_t m_DefenderReady = 0;
    int32_t m_DefenderAsked = 0;
    int32_t m_Running = 0;
    std::string m_DefenderDescription;
    int32_t m_DescriptionCached = 0;
    int32_t m_PopupMark = 0;
};
