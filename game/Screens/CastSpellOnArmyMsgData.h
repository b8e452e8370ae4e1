#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>
#include <string>
#include <vector>

class CUnit;

// The chooser of the unit a spell is cast on when several units of the
// clicked tile qualify: a Yes/No box (popup 61) per unit in turn, titled
// with the spell's name and asking "ChooseTargetQuestion" of table
// "Spellcasting" with the unit in the medallion. Yes casts on that unit; No
// asks about the next one; after the last nothing is cast.
//
// Ownership: the caster and the candidates by counted references.
//
// Threads: main thread.
class CCastSpellOnArmyMsgData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "Spellcasting";

    // next: the candidate this box asks about (0 first).
    CCastSpellOnArmyMsgData(CUnit* caster, const char* spellName, int32_t x, int32_t y, int32_t armyFlag,
                            const std::vector<SmartPtr<CUnit>>& candidates, size_t next);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    // Borrowed; null past the last candidate.
    CUnit* GetAskedUnit() const;
    size_t GetCandidateCount() const { return m_Candidates.size(); }

private:
    SmartPtr<CUnit> m_Caster;
    std::string m_SpellName;
    int32_t m_X;
    int32_t m_Y;
    int32_t m_ArmyFlag;
    std::vector<SmartPtr<CUnit>> m_Candidates;
    size_t m_Next;
};

// Queues the box about candidate next; nothing past the last or without a
// caster.
void QueueCastSpellOnArmyChooser(CUnit* caster, const char* spellName, int32_t x, int32_t y, int32_t armyFlag,
                                 const std::vector<SmartPtr<CUnit>>& candidates, size_t next);
