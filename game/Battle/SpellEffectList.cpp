// What a spell strikes with: the amounts and attack stats of its instant
// health and damage modifiers, worked out through the spell repository for
// one caster and target.
#include "game/Battle/AttackRolls.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <vector>

// Returns the sum of the rounded amounts and appends one entry for each non-zero amount that names
// an attack stat. Neither effects nor needsStrike is reset here, so the caller hands in a cleared
// list and a 0. A null spell returns 0 and leaves both untouched.
float BuildSpellEffectList(CUnit* caster, CUnit* target, const CSpellDef* spell, int32_t& needsStrike,
                           SpellEffectList& effects, int32_t resistedForm)
{
    if (spell == nullptr) {
        EchoDebugMessage("(ERROR)BuildSpellEffectList FAILED: Spell is NULL");
        return 0.0f;
    }
    // The resisted form is used only if the spell has one; otherwise its normal modifiers apply.
    const bool useResistList =
        resistedForm != 0 && spell->IsResistable() != 0 && !spell->GetSpellResistModifiers().empty();
    const std::vector<CDataDefObject*>& source = useResistList ? spell->GetSpellResistModifiers() : spell->GetModifiers();
    // Instances may reach back into the spell: work on a held copy.
    std::vector<SmartPtr<CDataDefObject>> held(source.begin(), source.end());
    std::vector<const COrvaneGameModifier*> taken;
    // Such a spell strikes with one modifier drawn at random. The cast gives null if the drawn
    // object is of another kind, which the loop below skips.
    if (spell->AppliesRandomModifier() != 0) {
        if (!held.empty()) {
            const size_t pick = size_t(platform::CrtRand()) % held.size();
            taken.push_back(dynamic_cast<const COrvaneGameModifier*>(held[pick].Get()));
        }
    } else {
        for (const SmartPtr<CDataDefObject>& child : held) {
            const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child.Get());
            // What the spell does to its own caster is no part of the strike.
            if (modifier != nullptr && modifier->ApplyToCaster == 0) {
                taken.push_back(modifier);
            }
        }
    }

    CSpellRepository* repository = GetSpellRepository();
    float sum = 0.0f;
    for (const COrvaneGameModifier* modifier : taken) {
        if (modifier == nullptr || repository == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(repository->CreateSpellModifierInstance(modifier, *spell, caster, target));
        // Only instant health or damage counts; a modifier that works per turn adds nothing to the
        // sum.
        if (!instance || !modifier->IsHealthOrDamageModifierAttribute() || modifier->PerTurn != 0) {
            continue;
        }
        // Rounded half up in double: a huge value cannot overflow a cast.
        const float amount = float(std::trunc(std::fabs(double(instance->GetRolledValue())) + 0.5));
        const char* stat = instance->GetAttackStat();
        // The amount is already free of its sign, so a rolled -12.5 arrives here as 13.
        if (amount != 0.0f && stat != nullptr && stat[0] != '\0') {
            effects.push_back({amount, stat});
        }
        sum += amount;
        if (platform::EqualsNoCase(modifier->Attribute, "DefendableDamage")) {
            needsStrike = 1;
        }
    }
    // Strikes then have at least one entry to work on: the whole sum without a stat, even if it is
    // 0.
    if (effects.empty()) {
        effects.push_back({sum, std::string()});
    }
    return sum;
}
