#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CMobileGameObject;
class CUnitInstanceDef;

// A group of hostile units that a goodie hut, a dungeon type, a dungeon
// room or a quest holds (XML element "Encounter", type id 69): the unit
// instances to create, the chances of escape and pursuit, respawning and
// wandering, the battle it forces, and the texts naming it in battles. It
// has no global list: its holder owns it.
//
// Threads: filled by one loading thread, then read only; Spawn on the game
// thread.
class CEncounterDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Encounter";
    static constexpr int32_t TYPE_ID = 69;
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_BATTLE_IDENTIFIER = 6;
    static constexpr int32_t VERSION_HUNTER = 102;
    // The animation status of every unit an encounter places.
    static constexpr int32_t SPAWNED_ANIMATION_STATUS = 24;
    // More unit instances than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_UNIT_INSTANCES = 256;

    CEncounterDef();
    ~CEncounterDef() override;
    CEncounterDef(const CEncounterDef&) = delete;
    CEncounterDef& operator=(const CEncounterDef&) = delete;

    // The base form; UnitGroupingType, EnemyLeader, TacticalMap,
    // BattleIdentifier (from version 6) as texts; the four chances; the
    // respawn and battle numbers, Hunter from version 102; EnemyTroops
    // (int32 count and texts); the unit instances (int32 count and records).
    // Load resets first; 1 when read whole, 0 for a null archive, a short
    // stream or more than MAX_STORED_UNIT_INSTANCES unit instances (logged),
    // and the encounter is reset again. An encounter read without unit
    // instances is logged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The unit instance of that name (by name hash) for a tag of type 70,
    // with a reference; null otherwise.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A unit instance (type 70 of the unit-instance class), with a
    // reference; 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new unit instance for "UnitInstance" (any case); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tags of the encounter, any letter case; 0 for any other tag
    // ("Liklihood" is spelled so).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // The numbers to their defaults, the texts but UnitGroupingType emptied,
    // the troops emptied and the unit instances released.
    void Reset();
    void SetBattleIdentifier(const char* text);
    void AddEnemyTroop(const char* text);

    int32_t GetLikelihood() const { return m_Liklihood; }
    int32_t GetLikelihoodOfEscape() const { return m_LiklihoodOfEscape; }
    int32_t GetLikelihoodOfPursuit() const { return m_LiklihoodOfPursuit; }
    int32_t GetWanderingRadius() const { return m_WanderingRadius; }
    int32_t WillRespawn() const { return m_WillRespawn; }
    int32_t GetRespawnChance() const { return m_RespawnChance; }
    int32_t GetRespawnDelay() const { return m_RespawnDelay; }
    int32_t IsSpawnOnClear() const { return m_SpawnOnClear; }
    int32_t ForcesTacticalBattle() const { return m_ForceTacticalBattle; }
    int32_t ForcesLeaderOnly() const { return m_ForceLeaderOnly; }
    int32_t IsHunter() const { return m_Hunter; }
    const std::string& GetUnitGroupingType() const { return m_UnitGroupingType; }
    const std::string& GetEnemyLeader() const { return m_EnemyLeader; }
    const std::string& GetTacticalMap() const { return m_TacticalMap; }
    const std::string& GetBattleIdentifier() const { return m_BattleIdentifier; }
    const std::vector<std::string>& GetEnemyTroops() const { return m_EnemyTroops; }
    // Borrowed; the encounter holds one reference on each.
    const std::vector<CUnitInstanceDef*>& GetUnitInstances() const { return m_UnitInstances; }

    // Over the unit instances in list order; an NPC champion is an instance
    // of class "NPCChamp".
    bool HasNPCChampion() const;
    bool HasNPCChampionFor(int32_t spawnRating, int32_t allegiance) const;
    // The first NPC champion's values into the outputs given (either may be
    // null); false when there is none.
    bool GetNPCChampionInfo(int32_t* spawnRating, int32_t* allegiance) const;
    // -1 when there is none.
    int32_t GetNPCChampionSpawnRating() const;
    int32_t GetNPCChampionAllegiance() const;

    // Creates the encounter's units on the tile for their owner (the NPC
    // champion player of the first champion's allegiance, else the wild
    // creatures), each facing colourIndex (0-7; -1 leaves the facing alone)
    // with its treasures, the battle identifier (identifier when given, else
    // BattleIdentifier), the battle map (TacticalMap), the hunter flag
    // (Hunter) and animation status 24; an NPC
    // champion's party members join its army, and every later unit joins the
    // first one's. The leader with a reference for the caller; null without
    // a world or when no unit was made. Game thread only.
    CMobileGameObject* Spawn(int32_t x, int32_t y, int32_t colourIndex, const char* identifier);

    // The strength of the encounter before it is met: its units made as
    // Spawn would make them (same owners and levels, equipped, stats
    // refreshed) but on no map, the power rating of the leader with its
    // army, then the units destroyed. 0 without a world or a unit.
    int32_t EstimatePowerRating() const;

private:
    int32_t m_Liklihood = -1;
    int32_t m_LiklihoodOfEscape = -1;
    int32_t m_LiklihoodOfPursuit = -1;
    int32_t m_WanderingRadius = -1;
    int32_t m_WillRespawn = 1;
    int32_t m_RespawnChance = 50;
    int32_t m_RespawnDelay = 1;
    std::string m_UnitGroupingType;
    std::string m_EnemyLeader;
    std::vector<std::string> m_EnemyTroops;
    std::vector<CUnitInstanceDef*> m_UnitInstances;   // one reference each, owned
    int32_t m_SpawnOnClear = 0;
    int32_t m_ForceTacticalBattle = 1;
    std::string m_TacticalMap;
    int32_t m_ForceLeaderOnly = 0;
    std::string m_BattleIdentifier;
    int32_t m_Hunter = 0;
};
