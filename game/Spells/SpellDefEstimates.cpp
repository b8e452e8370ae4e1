#include "game/Spells/SpellDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/AsciiText.h"

#include <cmath>

namespace
{
// Only what strikes or heals at once counts: a lasting change of health is
// the enchantment's, not the cast's.
bool IsSpellEstimateModifier(const COrvaneGameModifier& modifier)
{
    return modifier.Duration == 0 && (platform::EqualsNoCase(modifier.Attribute, "CurHealth") ||
                                      platform::EqualsNoCase(modifier.Attribute, "DefendableDamage"));
}
} // namespace

float CSpellDef::SumEstimate(CUnit* unit, float (*valueOf)(COrvaneGameModifierInstance&)) const
{
    CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr || unit == nullptr || m_SpellClass != SPELL_CLASS_OFFENSIVE ||
        (m_IsRangedAttack == 0 && m_SpellType != SPELL_TYPE_TACTICAL)) {
        return 0.0f;
    }
    // A spell is judged without its requirements, a ranged attack with them.
    const int32_t skipValidation = m_IsRangedAttack == 0 ? 1 : 0;
    if (unit->GetActionAvailability(this, skipValidation, 0, nullptr, nullptr) == 0) {
        return 0.0f;
    }
    // The formulas of an instance may reach back into the spell: work on a
    // held copy of the list.
    std::vector<SmartPtr<CDataDefObject>> modifiers(m_Modifiers.begin(), m_Modifiers.end());
    float sum = 0.0f;
    for (const SmartPtr<CDataDefObject>& child : modifiers) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child.Get());
        if (modifier == nullptr || !IsSpellEstimateModifier(*modifier)) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(repository->CreateSpellModifierInstance(modifier, *this, unit, nullptr));
        if (instance) {
            // Rounded half up in double: a huge value cannot overflow a cast.
            sum += float(std::trunc(std::fabs(double(valueOf(*instance))) + 0.5));
        }
    }
    return sum;
}

float CSpellDef::EstimateValue(CUnit* unit) const
{
    return SumEstimate(unit, [](COrvaneGameModifierInstance& instance) { return instance.GetRolledValue(); });
}

float CSpellDef::EstimateMaxValue(CUnit* unit) const
{
    return SumEstimate(unit, [](COrvaneGameModifierInstance& instance) { return instance.GetMaxValue(); });
}

float CSpellDef::EstimateMinValue(CUnit* unit) const
{
    return SumEstimate(unit, [](COrvaneGameModifierInstance& instance) { return instance.GetMinValue(); });
}
