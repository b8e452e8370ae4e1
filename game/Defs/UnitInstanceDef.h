#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CTreasureDef;
class CUnitType;

// One unit an encounter places (XML element "UnitInstance", type id 70, a
// child of "Encounter"): its unit type, name, unit class, grouping, level,
// treasures, and for a random non-player champion the allegiance, faction
// and spawn rating its type would be drawn from. The encounter owns it.
//
// Threads: filled by one loading thread, then read only, except that
// GetUnitGroupingTypeName fills in the default grouping once, under the
// def's own lock, from whichever thread asks first.
class CUnitInstanceDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitInstance";
    static constexpr int32_t TYPE_ID = 70;
    // Unit class codes of "UnitSubclassType".
    static constexpr int32_t CLASS_UNIT = 0;
    static constexpr int32_t CLASS_NPC_CHAMPION = 2;
    static constexpr int32_t CLASS_CHAMPION = 3;
    // More treasures than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_TREASURES = 256;

    CUnitInstanceDef();
    ~CUnitInstanceDef() override;
    CUnitInstanceDef(const CUnitInstanceDef&) = delete;
    CUnitInstanceDef& operator=(const CUnitInstanceDef&) = delete;

    // The base form; UnitType, UnitName, UnitGroupingType,
    // RandomNPCAllegiance, RandomNPCFaction (texts); UnitSubclassType,
    // Level, RandomNPCSpawnRating (int32); the treasures (int32 count and
    // records). The allegiance index is worked out again. Load resets first;
    // 1 when read whole, 0 for a null archive, a short stream or more than
    // MAX_STORED_TREASURES treasures (logged), and the def is reset again.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A treasure (type id 68 of the treasure class), with a reference; else 0.
    int AddChild(CDataDefObject* child) override;
    // A new treasure for "Treasure" (any case); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tags of the unit instance, any letter case; 0 for any other tag.
    // An unknown "UnitSubclassType" gives class 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Every field to its default, the treasures released.
    void Reset();
    void SetUnitGroupingType(const char* text);
    // Also works out the allegiance index (-1 for an unknown name).
    void SetRandomNPCAllegiance(const char* text);

    const std::string& GetUnitTypeName() const { return m_UnitType; }
    const std::string& GetUnitName() const { return m_UnitName; }
    int32_t GetUnitClass() const { return m_UnitSubclassType; }
    bool IsNPCChampion() const { return m_UnitSubclassType == CLASS_NPC_CHAMPION; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetRandomNPCSpawnRating() const { return m_RandomNPCSpawnRating; }
    int32_t GetAllegianceIndex() const { return m_AllegianceIndex; }
    const std::string& GetRandomNPCAllegiance() const { return m_RandomNPCAllegiance; }
    const std::string& GetRandomNPCFaction() const { return m_RandomNPCFaction; }
    // The grouping type's name; when none was given, the internal name of
    // the first grouping type of troop count 1, kept from then on (empty
    // when there is none).
    const std::string& GetUnitGroupingTypeName();
    // The named unit type (a missing one logged); for an NPC champion
    // without one, a type drawn with platform::CrtRand by NPCSpawnLikelihood
    // among the NPC types of its spawn rating, allegiance and faction not
    // spawned yet (candidates whose likelihoods sum to 0 or less give none,
    // logged). With a reference for the caller; null when none.
    CUnitType* PickUnitType() const;
    int32_t GetTreasureCount() const { return int32_t(m_Treasures.size()); }
    // With a reference for the caller; null outside the list.
    CTreasureDef* GetTreasure(int32_t index) const;

private:
    // The type named by UnitType, its name checked; null (logged) when none.
    CUnitType* FindNamedUnitType() const;

    std::string m_UnitType;
    std::string m_UnitName;
    int32_t m_UnitSubclassType = CLASS_UNIT;
    std::string m_UnitGroupingType;
    int32_t m_Level = 1;
    std::string m_RandomNPCAllegiance;
    int32_t m_AllegianceIndex = -1;
    std::string m_RandomNPCFaction;
    int32_t m_RandomNPCSpawnRating = 1;
    std::vector<CTreasureDef*> m_Treasures;   // one reference each, owned
    std::mutex m_GroupingFillLock;             // around the default grouping's fill
};
