#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SEnchantmentTarget;
class CCity;
class CPlayer;
class CSaveArchive;
class CSpellDef;
class CUnit;

// A lasting spell a player has cast: the spell and the targets it was cast
// on, each with the instance the cast left there. The caster's player keeps
// it, takes its turn step each turn (UpdateTurn: finished targets dropped,
// upkeep charged) and can cancel it (Cancel). Its upkeep also shows in the
// player's per-turn figures (GetMaintenanceCost).
//
// Ownership: owns its target records and holds a reference on the spell.
// Threads: game thread only.
class CActiveEnchantment : public CCoreRefCount
{
public:
    // Targets or bytes beyond these in one saved enchantment are taken for
    // a hostile record.
    static constexpr uint32_t MAX_SAVED_TARGETS = 1024;

    CActiveEnchantment();
    ~CActiveEnchantment() override;
    CActiveEnchantment(const CActiveEnchantment&) = delete;
    CActiveEnchantment& operator=(const CActiveEnchantment&) = delete;

    // The enchantment a cast leaves for one of its casters: the spell and a
    // copy of each of the cast's targets whose instance acts for that unit
    // and has a Duration other than 0, in the cast's order. One reference
    // for the caller; null when it cannot be made.
    static CActiveEnchantment* CreateFromCast(const std::vector<std::unique_ptr<SEnchantmentTarget>>& targets,
                                              CSpellDef* spell, int32_t unitId);

    // Holds a reference on the spell (null lets go of the one held).
    void SetSpell(CSpellDef* spell);
    CSpellDef* GetSpell() const { return m_Spell; }
    void AddTarget(std::unique_ptr<SEnchantmentTarget> target);
    size_t GetTargetCount() const { return m_Targets.size(); }
    const SEnchantmentTarget& GetTarget(size_t index) const { return *m_Targets[index]; }
    SEnchantmentTarget& GetTarget(size_t index) { return *m_Targets[index]; }
    bool HasEnded() const { return m_Ended != 0; }
    bool HasResourceCosts() const;
    // The first city target is the city.
    bool IsOnCity(const CCity* city) const;
    // Every target finds its objects again through the world.
    void ResolveTargets();

    // "UnitStat_EnchantmentMaintenanceMultiplier" of the first unit target
    // (1 when the unit lacks it), else the first city target's enchantment
    // maintenance multiplier, else 1.
    float GetMaintenanceMultiplier() const;
    // The spell's per-turn cost of the resource times the multiplier; 0
    // without spell.
    float GetMaintenanceCost(const char* resource) const;
    // Takes every per-turn cost of the spell, times the multiplier, from
    // the player. Nothing without player or spell.
    void ChargeMaintenance(CPlayer* player) const;
    // Drops the finished targets (keeping the order of the rest); ended
    // once none is left. Returns the ended flag.
    int32_t UpdateTargets();
    // The turn step for the caster's player: the finished targets go
    // (UpdateTargets); one still in force charges its upkeep. Returns the
    // ended flag.
    int32_t UpdateTurn(CPlayer* player);
    // Dispel: every target's instance is taken off its player, unit or city
    // (a player-wide one off the owner player); tile targets leave the
    // world's tile modifiers.
    void RemoveEffects();

    // The unit that cast it: the acting unit named by the first target's
    // instance that names one, found through the world, with a reference
    // added; null when none is named or the world no longer lists it.
    CUnit* GetCasterUnit() const;
    // The first city target's city with a reference added (found by id
    // through the world for a loaded target); null without one.
    CCity* GetTargetCity() const;
    // It changes its target city's enchantment maintenance: a city target
    // exists and the spell has a modifier on "EnchantmentMaintenanceMultiplier".
    bool ChangesCityMaintenance() const;
    // One of the spell's modifiers summons a unit ("SummonUnit").
    bool IsSummoning() const;
    // Takes every effect off (RemoveEffects) and ends it.
    void Cancel();
    // Drops the finished targets first (UpdateTargets): true once ended.
    bool IsFinished() { return UpdateTargets() != 0; }
    // After a load: every target finds its objects again (ResolveTargets).
    void RelinkAfterLoad() { ResolveTargets(); }
    // The further saved flag: set when another enchantment that changed the
    // maintenance of this one's city has gone, so this one's upkeep is
    // read afresh.
    void MarkCityMaintenanceChanged() { m_FurtherWord = 1; }
    int32_t GetFurtherFlag() const { return m_FurtherWord; }
    void SetFurtherFlag(int32_t flag) { m_FurtherWord = flag; }

    // The record: further word (from version 42 on), ended, has-spell and
    // the spell's record, the target count and per target a present flag
    // and its named record. Load reads the whole record before anything
    // changes: on 0 (short stream, a count above MAX_SAVED_TARGETS or the
    // bytes left, a flag other than 0 or 1, a refused spell) the archive's
    // error is set, "ERROR: " logged and the enchantment unchanged.
    int Save(CSaveArchive* archive) const;
    int Load(CSaveArchive* archive);

private:
    std::vector<std::unique_ptr<SEnchantmentTarget>> m_Targets;
    CSpellDef* m_Spell = nullptr;   // one reference
    int32_t m_Ended = 0;
    // Kept and saved; see MarkCityMaintenanceChanged.
    int32_t m_FurtherWord = 1;
};
