#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/IEventEmbeddedObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBattleUnitFinalData;
class CCity;
class CSaveArchive;
class CSpellDef;
class CTreasureDef;
class CUnit;

// The record of one battle between two sides on the world map: who fought,
// each participant's hit points at the start and the end and the damage it
// dealt, the damage each side took, what each side earns for winning, the
// outcome, the loot, the spells each side cast, the battle log and whether
// a city was taken. Made when a battle starts, filled while it runs, applied
// once to the world, shown, carried by the attack events (the "BattleResults"
// archive) and saved with them.
//
// Reference counted: the battle, the quick battle, the events and the
// end-of-battle process each hold one.
//
// Threads: game thread only.
class CBattleResults : public CCoreRefCount, public IEventEmbeddedObject
{
public:
    static constexpr int32_t OUTCOME_ATTACKER_WON = 0;
    static constexpr int32_t OUTCOME_DEFENDER_WON = 1;
    static constexpr int32_t OUTCOME_UNDECIDED = 4;
    // Archives up to this version store no loot texts.
    static constexpr int32_t VERSION_LOOT_TEXT = 171;
    // Stored counts above these come only from a broken or hostile record.
    static constexpr uint32_t MAX_STORED_PARTICIPANTS = 512;
    static constexpr uint32_t MAX_STORED_LOOT = 256;
    static constexpr uint32_t MAX_STORED_SPELLS = 512;

    // An empty record, to be loaded.
    CBattleResults();
    // A record for a battle of attacker against defender (both needed for
    // participants; a missing one is logged by the experience step). With
    // attackerAlone the attacker's army stays out.
    CBattleResults(CUnit* attacker, CUnit* defender, int32_t attackerAlone);
    ~CBattleResults() override;
    CBattleResults(const CBattleResults&) = delete;
    CBattleResults& operator=(const CBattleResults&) = delete;

    // One reference for the caller in out (null when it could not be
    // made). 0 only for a null out.
    static int32_t Create(CBattleResults** out, CUnit* attacker, CUnit* defender);

    // The reference count is the record's own; the event interface shares it.
    int32_t AddRef() override;
    int32_t Release() override;
    int SaveToArchive(CSaveArchive* archive) const override;
    int LoadFromArchive(CSaveArchive* archive) override;
    // The "BattleResults" factory of the event records: an empty record with
    // one reference.
    static IEventEmbeddedObject* MakeForEvent();

    // Every field back to its initial value.
    void Reset();

    // ---- Participants ----
    // Nothing for null.
    void AddParticipant(CUnit* unit);
    int32_t GetParticipantCount() const { return int32_t(m_Participants.size()); }
    // With a reference for the caller; null outside the list.
    CUnit* GetParticipantUnit(int32_t index) const;
    // Borrowed from the record; null outside the list.
    const CBattleUnitFinalData* GetParticipant(int32_t index) const;
    // 0 when the unit is no participant.
    int32_t GetStartingHitPoints(const CUnit* unit) const;
    int32_t GetFinalHitPoints(const CUnit* unit) const;
    // The first matching participant; nothing when none.
    void SetFinalHitPoints(const CUnit* unit, int32_t value);
    void SetDamageDealt(const CUnit* unit, int32_t value);
    // The participant left the battle alive; an escaped side's winner
    // earns less.
    void SetEscaped(const CUnit* unit, int32_t escaped);
    // The first participant of the side that is no army member, with a
    // reference for the caller; null when none.
    CUnit* GetAttackerLeader() const;
    CUnit* GetDefenderLeader() const;
    // Defending participants whose final hit points are below 1.
    int32_t CountDefenderDead() const;
    int32_t CountAttackerEscaped() const;
    int32_t CountDefenderEscaped() const;

    // ---- Loot ----
    // Nothing for null; the treasure is referenced.
    void AddLoot(CTreasureDef* treasure, const std::string& lootName, const std::string& lootText);
    int32_t GetLootCount() const { return int32_t(m_Loot.size()); }
    // With a reference for the caller; null outside the list.
    CTreasureDef* GetLoot(int32_t index) const;
    // "" outside the list.
    const char* GetLootName(int32_t index) const;
    const char* GetLootText(int32_t index) const;
    void SetLootText(int32_t index, const std::string& text);

    // ---- Spell tallies (by spell internal name) ----
    void RecordAttackerSpellCast(const CSpellDef* spell);
    void RecordDefenderSpellCast(const CSpellDef* spell);
    const std::map<std::string, int32_t>& GetAttackerSpellTally() const { return m_AttackerSpells; }
    const std::map<std::string, int32_t>& GetDefenderSpellTally() const { return m_DefenderSpells; }

    // ---- The end of a battle ----
    // After the outcome is set: each participant's final hit points and
    // damage dealt from its unit, the winning side's awards (zeroed only
    // when every loser escaped; the sovereign's raised by its other
    // champions), the city taken on an attacker's win, the players' mana.
    void CaptureFinalState();
    // Each participant's unit takes its final hit points and damage dealt,
    // its counter-attacks back and its movement released; the winning
    // side's survivors gain their award (the sovereign award for the
    // sovereign). Kill events are left to the step that decides deaths.
    void ApplyFinalState();

    // 1 when the local player attacked or defended.
    int32_t InvolvesLocalPlayer() const;

    // ---- Saved games and event archives ----
    // 1 when written. An archive of VERSION_LOOT_TEXT or older gets the
    // older form, without loot texts.
    int Save(CSaveArchive* archive) const;
    // 1 when read whole. A short or hostile record (a count above its limit
    // or past the end) logs an "ERROR: ", answers 0 and leaves the record
    // empty. Units and cities that no longer exist read as null.
    int Load(CSaveArchive* archive);

    int32_t GetOutcome() const { return m_Outcome; }
    void SetOutcome(int32_t value) { m_Outcome = value; }
    const std::string& GetDescription() const { return m_Description; }
    void SetDescription(const std::string& text) { m_Description = text; }
    int32_t GetAttackerDamageTaken() const { return m_AttackerDamageTaken; }
    void SetAttackerDamageTaken(int32_t value) { m_AttackerDamageTaken = value; }
    int32_t GetDefenderDamageTaken() const { return m_DefenderDamageTaken; }
    void SetDefenderDamageTaken(int32_t value) { m_DefenderDamageTaken = value; }
    int32_t GetAttackerAward() const { return m_AttackerAward; }
    void SetAttackerAward(int32_t value) { m_AttackerAward = value; }
    int32_t GetDefenderAward() const { return m_DefenderAward; }
    void SetDefenderAward(int32_t value) { m_DefenderAward = value; }
    int32_t GetAttackerSovereignAward() const { return m_AttackerSovereignAward; }
    int32_t GetDefenderSovereignAward() const { return m_DefenderSovereignAward; }
    int32_t GetAttackerVictoryExperience() const { return m_AttackerVictoryExperience; }
    int32_t GetDefenderVictoryExperience() const { return m_DefenderVictoryExperience; }
    void SetVictoryExperience(int32_t attacker, int32_t defender)
    {
        m_AttackerVictoryExperience = attacker;
        m_DefenderVictoryExperience = defender;
    }
    float GetAttackerMana() const { return m_AttackerMana; }
    float GetDefenderMana() const { return m_DefenderMana; }
    // Written by a battle that works out its end itself (the quick battle).
    void SetMana(float attacker, float defender)
    {
        m_AttackerMana = attacker;
        m_DefenderMana = defender;
    }
    void SetSovereignAwards(int32_t attacker, int32_t defender)
    {
        m_AttackerSovereignAward = attacker;
        m_DefenderSovereignAward = defender;
    }
    void SetCityCaptured(int32_t captured) { m_CityCaptured = captured != 0 ? 1 : 0; }
    int32_t GetAttackerUnitId() const { return m_AttackerUnitId; }
    int32_t GetDefenderUnitId() const { return m_DefenderUnitId; }
    int32_t GetAttackerPlayer() const { return m_AttackerPlayer; }
    int32_t GetDefenderPlayer() const { return m_DefenderPlayer; }
    CCity* GetCity() const { return m_City.Get(); }   // borrowed
    int32_t IsCityCaptured() const { return m_CityCaptured; }
    int32_t GetTacticalMark() const { return m_TacticalMark; }
    void SetTacticalMark(int32_t mark) { m_TacticalMark = mark; }

    // ---- Battle identifiers, for the battle-finished event ----
    // The pending battle this record was fought for; -1 when it was fought
    // without one. Not saved, like the tactical mark.
    int32_t GetBattleId() const { return m_BattleId; }
    void SetBattleId(int32_t battleId) { m_BattleId = battleId; }
    // The battle identifiers (CUnit::GetBattleIdentifier) the participants
    // carried when they joined or were loaded, each once; empty ones left out.
    const std::set<std::string>& GetBattleIdentifiers() const { return m_BattleIdentifiers; }

private:
    struct SLootEntry
    {
        SmartPtr<CTreasureDef> treasure;
        std::string name;
        std::string text;
    };

    // Adds the unit as a participant with its battle damage zeroed and its
    // stats recomputed for the fight.
    void JoinBattle(CUnit* unit);
    CBattleUnitFinalData* FindParticipant(const CUnit* unit) const;
    bool IsAttackingSide(const CUnit* unit) const;
    CUnit* FindLeader(bool attackingSide) const;
    // Notes the unit's battle identifier, if it has one.
    void NoteBattleIdentifier(const CUnit* unit);
    int32_t CountEscaped(bool attackingSide) const;
    // The winning side's two awards from its victory experience.
    void AwardSide(bool attackingSide);
    void ReadPlayersMana();
    int LoadFields(CSaveArchive* archive);

    int32_t m_Outcome = OUTCOME_UNDECIDED;
    int32_t m_AttackerDamageTaken = 0;
    int32_t m_DefenderDamageTaken = 0;
    float m_AttackerMana = 0.0f;
    float m_DefenderMana = 0.0f;
    int32_t m_AttackerVictoryExperience = 0;
    int32_t m_DefenderVictoryExperience = 0;
    int32_t m_AttackerAward = 0;
    int32_t m_DefenderAward = 0;
    int32_t m_AttackerSovereignAward = 0;
    int32_t m_DefenderSovereignAward = 0;
    int32_t m_AttackerUnitId = -1;
    int32_t m_DefenderUnitId = -1;
    int32_t m_AttackerPlayer = -1;
    int32_t m_DefenderPlayer = -1;
    std::vector<std::unique_ptr<CBattleUnitFinalData>> m_Participants;
    std::map<std::string, int32_t> m_AttackerSpells;
    std::map<std::string, int32_t> m_DefenderSpells;
    std::vector<SLootEntry> m_Loot;
    std::string m_Description;
    SmartPtr<CCity> m_City;
    int32_t m_CityCaptured = 0;
    int32_t m_TacticalMark = 0;   // set by the tactical battle; not saved
    int32_t m_BattleId = -1;
    std::set<std::string> m_BattleIdentifiers;
};
