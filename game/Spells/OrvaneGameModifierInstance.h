#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CCity;
class CMobileGameObject;
class COrvaneGameModifier;
class CPropertyBucket;
class CSaveArchive;
class CUnit;

// A game modifier in force on a unit, a tactical unit, a city, a player or
// a map tile. It owns a private clone of the definition, so that calculated
// and rolled values and the bindings to caster and target can differ
// between instances of one definition. It knows what granted it, on whose
// behalf it acts, the tile it lies on, how many turns it has run and whether
// it has ended. Holders keep instances in lists (one reference each), count
// their turns and drop them once HasExpired.
//
// Every query on an instance without a modifier answers 0, false, -1
// (GetDuration) or null.
//
// Threads: game thread only.
class COrvaneGameModifierInstance : public CCoreRefCount
{
public:
    // Owner maps and texts beyond these are refused as a hostile record.
    static constexpr uint32_t MAX_VALUE_OWNERS = 1024;

    // A clone of source (an empty modifier for null); named after the
    // clone with a unique suffix; the roll seed from CrtRand.
    explicit COrvaneGameModifierInstance(const COrvaneGameModifier* source);
    COrvaneGameModifierInstance(const COrvaneGameModifierInstance&) = delete;
    COrvaneGameModifierInstance& operator=(const COrvaneGameModifierInstance&) = delete;
    ~COrvaneGameModifierInstance() override;

    // Everything back to empty: modifier and acting unit released, texts,
    // maps and flags cleared, ids -1.
    void Clear();

    // ---- Source and target ----
    // Returns the stored HashName of the name.
    int32_t SetSourceName(const char* name);
    void SetSourceType(int32_t typeID) { m_SourceType = typeID; }
    void SetSourceDisplayName(const char* name);
    void SetSourceImage(const char* image);
    const std::string& GetName() const { return m_Name; }
    const std::string& GetSourceName() const { return m_SourceName; }
    const std::string& GetSourceDisplayName() const { return m_SourceDisplayName; }
    const std::string& GetSourceImage() const { return m_SourceImage; }
    int32_t GetSourceNameHash() const { return m_SourceNameHash; }
    int32_t GetSourceType() const { return m_SourceType; }

    // Holds the unit with a reference, giving up the previous one.
    void SetActingUnit(CUnit* unit);
    // With a reference for the caller; looked up by the stored id through
    // the unit world when none is set, and kept. Null for id -1 or no unit.
    CUnit* GetActingUnit();
    int32_t GetActingUnitID() const;
    // Borrowed; looked up through the world by id when none is set.
    CMobileGameObject* GetActingTacticalUnit();
    void SetActingTacticalUnit(CMobileGameObject* unit) { m_ActingTacticalUnit = unit; }
    void SetActingTacticalUnitID(int32_t id) { m_ActingTacticalUnitID = id; }

    void SetTargetTile(int32_t x, int32_t y)
    {
        m_TargetTileX = x;
        m_TargetTileY = y;
    }
    int32_t GetTargetTileX() const { return m_TargetTileX; }
    int32_t GetTargetTileY() const { return m_TargetTileY; }
    // Set when the instance acts on the tactical battle map; such instances
    // end with their battle, so the flag is not part of the saved record.
    void SetTactical(int32_t tactical) { m_Tactical = tactical != 0 ? 1 : 0; }
    int32_t IsTactical() const { return m_Tactical; }
    // The name under which the object made for the instance (a summoned
    // unit, a hoard) announces itself; the world binds that object's id as
    // the created unit id. Not part of the saved record.
    void SetTargetName(const char* name) { m_TargetName = name != nullptr ? name : ""; }
    const std::string& GetTargetName() const { return m_TargetName; }
    void SetCreatedUnitID(int32_t id) { m_CreatedUnitID = id; }
    int32_t GetCreatedUnitID() const { return m_CreatedUnitID; }
    void SetCreatedChampionID(int32_t id) { m_CreatedChampionID = id; }
    int32_t GetCreatedChampionID() const { return m_CreatedChampionID; }
    void SetCastID(int32_t id) { m_CastID = id; }
    int32_t GetCastID() const { return m_CastID; }
    void SetEnded(int32_t ended) { m_Ended = ended; }
    int32_t IsEnded() const { return m_Ended; }
    void SetBattleEndApplied(int32_t applied) { m_BattleEndApplied = applied; }
    int32_t IsBattleEndApplied() const { return m_BattleEndApplied; }
    // Set by the unit that takes the instance: a tile effect then lasts its
    // Duration instead of its DurationOnTile.
    void SetOnUnit(int32_t onUnit) { m_OnUnit = onUnit; }
    int32_t IsOnUnit() const { return m_OnUnit; }
    uint32_t GetSerial() const { return m_Serial; }
    int32_t GetRollSeed() const { return m_RollSeed; }
    void SetRollSeed(int32_t seed) { m_RollSeed = seed; }

    // ---- The modifier ----
    // Prepared, then with a reference for the caller.
    COrvaneGameModifier* GetModifier();
    // Borrowed and not prepared: for reading the plain fields.
    const COrvaneGameModifier* PeekModifier() const { return m_Modifier; }
    float GetRolledValue();
    float GetFormattedDescriptionValue();
    float GetMaxValue();
    float GetMinValue();
    // Evaluates the formulas again when the modifier asks for it.
    void RefreshUpgradableValue();

    bool IsTacticalUnitModifier() const;
    bool IsUnitModifier() const;
    bool IsUnitStatModifier() const;
    bool IsUnitStatModifierFor(const char* statName) const;
    bool IsSetUnitStatFor(const char* statName) const;
    bool IsUnitSummon() const;
    bool IsSummon() const;
    bool IsGiveItem() const;
    bool IsPlayerWideModifier() const;
    bool IsMapModifier() const;
    bool IsCityModifier() const;
    bool IsResourceModifier() const;
    bool IsResourceMultiplier() const;
    bool IsResourceStorage() const;
    bool HasUpgradableValue() const;
    const char* GetRandomSoundFX() const;
    const char* GetModType() const;
    const char* GetAttackStat() const;
    int32_t GetActionCount() const;
    bool IsApplyToTile() const;
    bool IsProductionQueueEmptyCondition() const;
    bool IsRemovedWhenTargetLeavesTile() const;
    bool UpdatesDurationAtTurnStart() const;
    // Duration; -1 without modifier.
    int32_t GetDuration() const;

    // ---- Turns ----
    void IncrementTurnCount() { ++m_TurnCount; }
    int32_t GetTurnCount() const { return m_TurnCount; }
    // Ended, or the effective duration (DurationOnTile for a tile effect not
    // yet on a unit, plus 1 with xActions) is positive and reached.
    bool HasExpired() const;
    // 0 without modifier or with no limit, -1 for a duration of -1.
    int32_t GetRemainingTurns() const;

    // ---- Value owners: how the formulas see caster, target and extras ----
    void BindUnitValueOwner(CUnit* unit, const char* ownerName);
    void BindCityValueOwner(CCity* city, const char* ownerName);
    void SetNamedValue(const char* ownerName, const char* valueName, float value);
    // Binds the units and cities recorded as owners again, after a load.
    void RebindValueOwners();
    const std::map<std::string, int32_t>& GetUnitOwners() const { return m_UnitOwners; }
    const std::map<std::string, int32_t>& GetCityOwners() const { return m_CityOwners; }

    // Saved-game record. Save prepares the instance first. Load reads the
    // whole record before any of it reaches the instance: on 0 (a record cut
    // short, a bad flag, an owner count above its cap or beyond the bytes
    // left; logged) the instance is unchanged and the caller drops it.
    // Fields newer than the archive's version keep their defaults (Load) or
    // are left out (Save).
    int Save(CSaveArchive* archive);
    int Load(CSaveArchive* archive);

private:
    void Prepare();
    int32_t GetEffectiveDuration() const;

    std::string m_Name;
    COrvaneGameModifier* m_Modifier = nullptr;   // one reference; the private clone
    int32_t m_Prepared = 0;
    int32_t m_RollSeed = 0;
    int32_t m_TurnCount = 0;
    std::string m_SourceDisplayName;
    std::string m_SourceImage;
    int32_t m_SourceNameHash = -1;
    std::string m_SourceName;
    int32_t m_SourceType = 0;
    std::map<std::string, int32_t> m_UnitOwners;   // owner name to unit object id
    std::map<std::string, int32_t> m_CityOwners;   // owner name to city id
    std::map<std::string, std::unique_ptr<CPropertyBucket>> m_NamedBuckets;
    CUnit* m_ActingUnit = nullptr;                 // one reference
    int32_t m_ActingUnitID = -1;
    int32_t m_ActingTacticalUnitID = -1;
    int32_t m_CreatedUnitID = -1;
    CMobileGameObject* m_ActingTacticalUnit = nullptr;   // borrowed; the battle keeps it
    int32_t m_TargetTileX = -1;
    int32_t m_TargetTileY = -1;
    int32_t m_Tactical = 0;
    std::string m_TargetName;
    float m_CachedValue = 0.0f;
    int32_t m_CreatedChampionID = -1;
    int32_t m_Ended = 0;
    int32_t m_BattleEndApplied = 0;
    int32_t m_OnUnit = 0;
    uint32_t m_Serial;
    int32_t m_CastID = -1;
};

// A new instance of source with one reference for the caller; null when it
// cannot be made.
COrvaneGameModifierInstance* CreateGameModifierInstance(const COrvaneGameModifier* source);
