/*
 * Unlocks one technology for a player: it records the unlock, credits knowledge in proportion to
 * the cost, hands over the modifiers and bonuses, and opens a tutorial page. UnlockTech does the
 * bookkeeping in arrays that share one index per technology, and ApplyUnlockEffects carries the
 * effects to the player and the world. The counters change before the effects run, so an effect
 * that reads them already sees this unlock.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechState.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// The technology's game modifiers reach the player, then its tech bonuses.
void ApplyUnlockEffects(CTechData& tech, CPlayer& player)
{
    std::vector<COrvaneGameModifier*> modifiers;
    tech.GetModifiers(modifiers);   // a reference each
    CWorld* world = GetWorld();
    // The modifiers' references are dropped in one loop at the end, so a continue in here does not
    // lose any.
    for (COrvaneGameModifier* modifier : modifiers) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier));   // its reference is ours
        if (!instance) {
            EchoDebugMessage("WARNING: CTechManager::UnlockTech(failed to create a modifier instance for modifier "
                             "%s from tech %s", modifier->GetInternalName(), tech.GetInternalName());
            continue;
        }
        instance->SetSourceName(tech.GetInternalName());
        instance->SetSourceType(tech.GetTypeID());
        // Formulas of the modifier may read the sovereign's values.
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player.GetSovereign());
        instance->BindUnitValueOwner(sovereign.Get(), "PlayerSovereign");
        if (world == nullptr) {
            continue;
        }
        if (modifier->IsMapModifier()) {
            world->ApplyGameModifier_Map(instance.Get(), -1, -1, 0);
        } else {
            world->ApplyGameModifier_Player(instance.Get(), &player);
        }
    }
    std::vector<CTechBonus*> bonuses;
    tech.GetTechBonuses(bonuses);   // a reference each
    for (CTechBonus* bonus : bonuses) {
        bonus->ApplyTechBonus(&player);
        bonus->Release();
    }
    for (COrvaneGameModifier* modifier : modifiers) {
        modifier->Release();
    }
}
} // namespace

int CTechManager::UnlockTech(const char* name)
{
    m_LastUnlockedTech.clear();
    const int32_t index = FindStateIndex(name);
    if (index < 0 || size_t(index) >= m_Techs.size()) {
        return 0;
    }
    STechState& state = *m_TechStates[size_t(index)];
    CTechData& tech = *m_Techs[size_t(index)];
    ++state.TimesUnlocked;
    // Set for a repeatable technology too, which therefore counts as learned while its effects are
    // applied.
    state.Unlocked = 1;
    // A second unlock of a non-repeatable technology is only logged; its knowledge, counts and
    // effects are still added.
    if (state.TimesUnlocked > 1 && tech.GetInfinite() == 0) {
        EchoDebugMessage("WARNING: Non-repeatable tech %s has been unlocked %ld times", tech.GetInternalName(),
                         long(state.TimesUnlocked));
    }
    m_LastUnlockedTech = name;
    m_TechWeights[size_t(index)] = float(uint32_t(tech.GetRarity()));
    const int32_t category = GetTechCategoryIndex(tech.GetInternalName());
    const COrvaneDefs* defs = GetGlobalDefs();
    const float percent = defs != nullptr ? defs->KnowledgeFromResearchPercentage : 0.0f;
    // The cost is asked for with the count before this unlock, so the increment of m_UnlockedCount
    // has to stay below. At 20 percent, a cost of 300 gives 20 / 100 * 300 = 60 points. Without
    // global defs the percentage is 0 and nothing is credited.
    const float knowledge = percent / 100.0f * float(tech.GetResearchCost(uint32_t(m_UnlockedCount)));
    if (knowledge > 0.0f && category >= 0 && size_t(category) < m_Knowledge.size()) {
        m_Knowledge[size_t(category)] += knowledge;
    }
    if (category >= 0 && size_t(category) < m_UnlockedPerCategory.size()) {
        ++m_UnlockedPerCategory[size_t(category)];
    }
    ++m_UnlockedCount;
    if (m_Player != nullptr) {
        ApplyUnlockEffects(tech, *m_Player);
    }
    // Cleared only after the effects, and TimesUnlocked keeps its count, so the next unlock raises
    // it further.
    if (tech.GetInfinite() != 0) {
        state.Unlocked = 0;
    }
    if (m_Player != nullptr) {
        std::string page;
        FormatString(page, "UNLOCK_TECH_%s", tech.GetInternalName());
        OpenTutorialPage(page.c_str(), m_PlayerIndex, nullptr);
    }
    return 1;
}
