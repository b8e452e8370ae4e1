#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSaveArchive;

// A city's record for one resource type: the contributions gathered for the
// current turn (a positive base, the sum of multiplier bonuses, an upkeep, a
// usage multiplier), the stored amount and an optional storage cap. The
// record is found and saved by its resource type's name ("Gold", "Food",
// ...). The amounts have no maximum of their own: only the cap limits the
// stored amount, and only while the record is capped.
//
// Invariant, restored wherever the cap or the unlimited flag changes: the
// record is capped exactly when it is not unlimited and has a cap of 0 or
// more.
//
// Threads: owned by one city and guarded by the city's locks.
class CityResourceData
{
public:
    // For loading: no name, no amounts.
    CityResourceData() = default;
    // The record of the named resource type with the stored amount given.
    CityResourceData(const char* typeName, float initialStored);

    const std::string& GetName() const { return m_Name; }

    // Set that amount, creating it when absent.
    void SetPerTurn(float amount);
    void SetStored(float amount);
    // 0 without a per-turn amount.
    float GetPerTurn() const { return m_PerTurn.value_or(0.0f); }
    // 0 without a stored amount. A capped amount above the cap is first
    // lowered to the cap, so a cap set after the store took effect holds.
    float GetStored();
    // Adds to the stored amount (creating it), then holds it at the cap.
    void AdjustStored(float amount);

    // 0 without a cap.
    float GetCap() const { return m_Cap.value_or(0.0f); }
    bool HasCap() const { return m_Cap.has_value(); }
    void SetCap(float amount);
    void AdjustCap(float amount);
    void SetUnlimited(int32_t unlimited);
    int32_t IsUnlimited() const { return m_IsUnlimited; }
    int32_t IsCapped() const { return m_IsCapped; }

    // The resource is the population ("Population").
    bool IsPopulation() const;

    // Nonzero also clears the turn's contributions, the per-turn amount and
    // the cap's amount, ready to gather them again; the capped flag stays.
    void SetRecalcPending(int32_t pending);
    int32_t IsRecalcPending() const { return m_RecalcPending; }
    void SetBaseAndMultiplier(float base, float multiplier);
    // Adds to the base, then per-turn = base x multiplier.
    void AddToBase(float amount);
    void AddToMultiplier(float amount) { m_Multiplier += amount; }
    void AddToUpkeep(float amount) { m_Upkeep += amount; }
    void AddToUsageMultiplier(float amount) { m_UsageMultiplier += amount; }
    float GetBase() const { return m_Base; }
    float GetMultiplier() const { return m_Multiplier; }
    float GetUpkeep() const { return m_Upkeep; }
    float GetUsageMultiplier() const { return m_UsageMultiplier; }

    // Names of city values whose change makes this record pending; compared
    // whole and with case. Null names are ignored (0 for IsAffectedBy).
    int32_t IsAffectedBy(const char* name) const;
    // Duplicates are kept; removal takes the first equal entry.
    void AddAffectingName(const char* name);
    void RemoveAffectingName(const char* name);
    const std::vector<std::string>& GetAffectingNames() const { return m_AffectingNames; }

    // Name, capped flag, stored amount, has-cap and cap, then the affecting
    // names. 1 when written; 0 for a null archive or a failed write.
    int Save(CSaveArchive* archive) const;
    // Reads the saved form. A name that no loaded resource type has
    // is still read whole, without amounts, so the stream stays in step.
    // 1 when the record was read whole; 0 for a null archive or a short
    // stream (the archive's error is then set).
    int Load(CSaveArchive* archive);

private:
    void RestoreCappedInvariant();

    std::optional<float> m_PerTurn;   // always base x multiplier after a base change
    std::optional<float> m_Stored;    // made by the constructor with a type
    std::optional<float> m_Cap;       // the storage limit
    float m_Base = 0.0f;
    float m_Multiplier = 0.0f;
    float m_Upkeep = 0.0f;
    float m_UsageMultiplier = 0.0f;
    std::string m_Name;
    int32_t m_IsCapped = 0;
    int32_t m_RecalcPending = 0;
    int32_t m_IsUnlimited = 0;
    std::vector<std::string> m_AffectingNames;
    // What a record of a type the game lacks was saved with: kept out of
    // every sum, but written back so a later game with the type has it.
    float m_SavedStored = 0.0f;
    std::optional<float> m_SavedCap;
};
