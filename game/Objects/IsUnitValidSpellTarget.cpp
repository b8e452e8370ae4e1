/*
 * Filters the objects of a query down to the units a caster may aim a spell at. Visit passes each
 * object to Test, which leaves the verdict to the world's target rules, and keeps what passes.
 * Count and list only grow, so each query needs a fresh functor.
 */
#include "game/Objects/IsUnitValidSpellTarget.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

CIsUnitValidSpellTarget::CIsUnitValidSpellTarget(CUnit* caster, CSpellDef* spell,
                                                 std::vector<CBasicGameObject*>* targets)
    : m_Caster(caster), m_Spell(spell), m_Targets(targets)
{
    if (m_Caster != nullptr) {
        m_Caster->AddRef();
    }
    if (m_Spell != nullptr) {
        m_Spell->AddRef();
    }
}

CIsUnitValidSpellTarget::~CIsUnitValidSpellTarget()
{
    if (m_Caster != nullptr) {
        m_Caster->Release();
    }
    if (m_Spell != nullptr) {
        m_Spell->Release();
    }
}

bool CIsUnitValidSpellTarget::Test(CBasicGameObject* object)
{
    const CWorld* world = GetWorld();
    // Everything the rules need is checked here, because they take the spell, world and caster by
    // reference.
    if (object == nullptr || object->GetKind() != GAME_OBJECT_KIND_UNIT || m_Spell == nullptr ||
        m_Caster == nullptr || world == nullptr) {
        return false;
    }
    const auto* target = dynamic_cast<const CUnit*>(object);
    if (target == nullptr) {
        return false;
    }
    const CSpellWorldTargetRules rules(*m_Spell, *world);
    return rules.ValidateTarget(*m_Caster, target, nullptr) != 0;
}

void CIsUnitValidSpellTarget::Visit(CBasicGameObject* object)
{
    if (!Test(object)) {
        return;
    }
    ++m_Count;
    if (m_Targets != nullptr) {
        // The reference keeps a collected unit alive after the query.
        object->AddRef();
        m_Targets->push_back(object);
    }
}
