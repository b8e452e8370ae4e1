#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;
class CSpellDef;
class CUnit;

// Which units of a clicked tile a spell may target when the caster casts it:
// the sector mapper runs it over the tile's objects (Visit), and it counts
// the units the spell accepts and, when given a list, collects them. With at
// most one target the map casts at once; with more the player picks one.
//
// Ownership: holds a reference on the caster and the spell; the list is the
// caller's, each collected object with a reference the caller releases.
//
// Threads: the caller's, under the sector mapper's object lock.
class CIsUnitValidSpellTarget : public IBasicGameObjectBaseFunctor
{
public:
    // targets may be null: then the units are only counted.
    CIsUnitValidSpellTarget(CUnit* caster, CSpellDef* spell, std::vector<CBasicGameObject*>* targets);
    ~CIsUnitValidSpellTarget() override;
    CIsUnitValidSpellTarget(const CIsUnitValidSpellTarget&) = delete;
    CIsUnitValidSpellTarget& operator=(const CIsUnitValidSpellTarget&) = delete;

    // A unit that the spell accepts as a target of the caster (the world's
    // target rules); false without a world, caster, spell or object.
    bool Test(CBasicGameObject* object) override;
    // Counts and collects the objects that pass Test.
    void Visit(CBasicGameObject* object) override;

    uint32_t GetCount() const { return m_Count; }

private:
    CUnit* m_Caster = nullptr;     // one reference
    CSpellDef* m_Spell = nullptr;  // one reference
    uint32_t m_Count = 0;
    std::vector<CBasicGameObject*>* m_Targets = nullptr;   // the caller's
};
