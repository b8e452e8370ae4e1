#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CEventRecordReader;
class CEventRecordWriter;
class COrvaneGameModifierInstance;
class CPlayer;
class CSaveArchive;
class CSpellDef;
class CUnit;
struct SEnchantmentTarget;

// The record of a spell cast on the world map: who casts what at which
// tile, the outcome decided for each unit the spell reaches (decided once,
// where the record is built, and carried to every machine), the cast id and
// the targets the cast reached, each with the modifier instance it left.
//
// Wire order: caster id; spell name; tile X, tile Y; strength (float);
// option; cast id; outcome count, then per outcome the unit id and the
// outcome kind; target count, and when above 0 the targets as one embedded
// "SpellTargets" archive body (int32 byte count and the bytes) in which each
// target wrote its embedded form. Reading is all or nothing: a count above
// its cap or the bytes left, a cut record, a target that does not read back
// or trailing bytes give 0 with an "ERROR: " line and leave the record as it
// was.
//
// Ownership: owns its target records.
// Threads: one thread at a time, like every record.
class CEventData_SpellEvent : public COrvaneEventData
{
public:
    static constexpr uint32_t MAX_OUTCOMES = 4096;
    static constexpr uint32_t MAX_TARGETS = 4096;
    static constexpr const char* TARGETS_ARCHIVE = "SpellTargets";
    // Outcome kinds: resisted; 3 to 6 and -1 leave the unit unaffected.
    static constexpr int32_t OUTCOME_NONE = 0;
    static constexpr int32_t OUTCOME_RESISTED = 2;

    CEventData_SpellEvent(const char* eventName, int32_t casterId, const std::string& spellName, int32_t x,
                          int32_t y, float strength, int32_t option);
    ~CEventData_SpellEvent() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetCasterID() const { return m_CasterID; }
    const std::string& GetSpellName() const { return m_SpellName; }
    int32_t GetTileX() const { return m_X; }
    int32_t GetTileY() const { return m_Y; }
    float GetStrength() const { return m_Strength; }
    int32_t GetOption() const { return m_Option; }

    // Stores the id in the record and in every target's instance.
    void SetCastId(int32_t castId);
    int32_t GetCastId() const { return m_CastID; }

    // Rolls, in place of the outcomes held, the spell's outcome for every
    // unit it reaches (SpellEventOutcomes.cpp). The record's constructors
    // that name a caster roll at once, so a cast is rolled where it is
    // decided and the outcomes travel with it. Reached: on a battle map
    // every live unit of the army a whole-army spell targets, else the live
    // units on the square of tiles within the spell's radius of the target
    // tile. Each reached unit is rolled once per troop of the caster (a hit
    // roll at range for a ranged-attack spell, else the spell's hit roll)
    // and keeps the result the rolls combine to (a resist only when every
    // roll was resisted). No outcome without the spell, the caster or, for
    // a tactical cast, the running battle.
    void ComputeOutcomes();
    void SetTargetOutcome(int32_t unitId, int32_t outcome) { m_Outcomes[unitId] = outcome; }
    // OUTCOME_NONE for a unit without an outcome.
    int32_t GetTargetOutcome(int32_t unitId) const;
    bool IsSpellTargetResisted(int32_t unitId) const { return GetTargetOutcome(unitId) == OUTCOME_RESISTED; }
    // The unit escapes the spell whole: dodged, missed, absorbed, immune.
    bool IsSpellTargetAvoided(int32_t unitId) const;
    const std::map<int32_t, int32_t>& GetOutcomes() const { return m_Outcomes; }

    // Every target applies its instance again (a machine that did not
    // decide the cast applies what the deciding machine sent). 0 when there
    // are no targets, else 1.
    int32_t ApplyTargets();
    // A spell with a lasting effect leaves the unit's owner an enchantment
    // made of the targets that act for the unit; the owner keeps it or it
    // is let go. Nothing for a spell without lasting effect or a unit
    // without owner.
    void GiveEnchantmentToOwner(CSpellDef& spell, const CUnit& unit) const;

    // Each makes the target record with the instance (null appends
    // nothing), gives it the record's cast id and appends it.
    void AddPlayerTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId);
    void AddUnitTarget(COrvaneGameModifierInstance* instance, CUnit* unit);
    void AddCityTarget(COrvaneGameModifierInstance* instance, int32_t cityId);
    void AddTileTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y);
    const std::vector<std::unique_ptr<SEnchantmentTarget>>& GetTargets() const { return m_Targets; }

protected:
    // The caster is a tactical unit of the running battle, named by its id.
    virtual bool IsTacticalCast() const { return false; }
    // The derived record's fields after the base's; the readers fill their
    // own temporaries so that nothing changes unless the whole record reads.
    virtual int WriteDerivedFields(CEventRecordWriter& writer) const;
    virtual int ReadDerivedFields(CEventRecordReader& reader);
    virtual void CommitDerivedFields();
    // Copies every base field and target of the other record.
    void CopyBaseFrom(const CEventData_SpellEvent& other);

private:
    // Deserialize without its log line.
    int ReadWhole(const uint8_t* buffer, uint32_t length);
    int WriteTargets(CEventRecordWriter& writer) const;
    static int ReadTargets(CEventRecordReader& reader, std::vector<std::unique_ptr<SEnchantmentTarget>>& out);

    int32_t m_CasterID = -1;
    std::string m_SpellName;
    int32_t m_X = -1;
    int32_t m_Y = -1;
    float m_Strength = 0.0f;
    int32_t m_Option = 0;
    int32_t m_CastID = -1;
    std::map<int32_t, int32_t> m_Outcomes;   // unit id to outcome kind
    std::vector<std::unique_ptr<SEnchantmentTarget>> m_Targets;
};

// "Event_UnitCastSpell" and "Event_UnitCastSpellWithCastTime": the base
// record, then the casters (the units casting together, whose players keep
// the enchantment; int32 count and ids), the chosen targets (int32 count and
// ids) and the accept-any-target flag (int32), set when the record is made
// without chosen targets and by a radius cast. The option is the cooldown
// flag, the strength the spell's mana cost.
class CEventData_UnitCastSpell : public CEventData_SpellEvent
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitCastSpell";
    static constexpr const char* CAST_TIME_EVENT_NAME = "Event_UnitCastSpellWithCastTime";
    static constexpr uint32_t MAX_UNITS = 4096;

    // The blank record of the factories.
    explicit CEventData_UnitCastSpell(const char* eventName = EVENT_NAME);
    CEventData_UnitCastSpell(const char* eventName, int32_t casterId, const std::string& spellName, int32_t x,
                             int32_t y, const std::vector<int32_t>& chosenTargets, float strength,
                             const std::vector<int32_t>& casters, int32_t cooldownFlag);
    // A copy under the same event name (for a delayed application).
    std::unique_ptr<CEventData_UnitCastSpell> Clone() const;
    // The record inside a saved game (a channelling unit's pending cast):
    // an int32 byte count and the wire form. Nothing for a null archive (0).
    // Load changes nothing unless the whole record reads; 1 when it did, 0
    // with the archive's error set otherwise.
    int SaveTo(CSaveArchive* archive) const;
    int LoadFrom(CSaveArchive* archive);

    bool IsCastTimeEvent() const { return m_CastTime; }
    const std::vector<int32_t>& GetCasters() const { return m_Casters; }
    const std::vector<int32_t>& GetChosenTargets() const { return m_ChosenTargets; }
    int32_t GetCooldownFlag() const { return GetOption(); }
    int32_t AcceptsAnyTarget() const { return m_AnyTarget; }
    void SetAcceptAnyTarget(int32_t flag) { m_AnyTarget = flag != 0 ? 1 : 0; }
    // The any-target flag is set, no target was chosen, or the unit was.
    bool IsAllowedTarget(int32_t unitId) const;
    // The units whose players keep the cast's enchantment: the casters
    // named, else the caster alone. GetAffectedUnit answers with a reference
    // for the caller; null out of range or for a unit no longer in the world.
    uint32_t GetAffectedUnitCount() const { return m_Casters.empty() ? 1u : uint32_t(m_Casters.size()); }
    CUnit* GetAffectedUnit(uint32_t index) const;
    // The targets applied (ApplyTargets), then the enchantment of a lasting
    // spell given to the owner of every affected unit. What ApplyTargets
    // answers.
    int32_t ApplyEnchantments(CSpellDef& spell);

protected:
    int WriteDerivedFields(CEventRecordWriter& writer) const override;
    int ReadDerivedFields(CEventRecordReader& reader) override;
    void CommitDerivedFields() override;

private:
    std::vector<int32_t> m_Casters;
    std::vector<int32_t> m_ChosenTargets;
    int32_t m_AnyTarget = 0;
    bool m_CastTime = false;   // built under CAST_TIME_EVENT_NAME
    // What ReadDerivedFields read, kept until the whole record has read.
    std::vector<int32_t> m_ReadCasters;
    std::vector<int32_t> m_ReadChosenTargets;
    int32_t m_ReadAnyTarget = 0;
};

// "Event_UnitCastTacticalSpell": the base record alone. The caster is a
// tactical unit of the running battle, the strength the caster's tactical
// mana cost of the spell, the option 1 (the cast starts the spell's
// cooldown).
class CEventData_UnitCastTacticalSpell : public CEventData_SpellEvent
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitCastTacticalSpell";

    // The blank record of the factories.
    CEventData_UnitCastTacticalSpell();
    CEventData_UnitCastTacticalSpell(int32_t casterId, const std::string& spellName, int32_t x, int32_t y,
                                     float strength);

protected:
    bool IsTacticalCast() const override { return true; }
};
