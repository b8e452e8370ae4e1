/*
 * Answers questions about a spell's AI hints by finding one hint of the wanted kind through
 * FindAIHint and reading a value from it. Without such a hint the number getters give a neutral 1,
 * the item list is left as it was and the general test says 0.
 */
#include "game/Spells/SpellDef.h"

#include "game/AI/AIData.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

CAIData* CSpellDef::FindAIHint(const char* kind) const
{
    if (kind == nullptr || kind[0] == '\0') {
        return nullptr;
    }
    // A later hint of a kind stands in for an earlier one.
    for (auto it = m_AIData.rbegin(); it != m_AIData.rend(); ++it) {
        // Entries of another class cast to null and are passed over; the compare of kinds ignores
        // case.
        auto* hint = dynamic_cast<CAIData*>(*it);
        if (hint != nullptr && platform::EqualsNoCase(hint->GetPersonality(), kind)) {
            return hint;
        }
    }
    return nullptr;
}

float CSpellDef::GetAIHintValue(const char* kind) const
{
    const CAIData* hint = FindAIHint(kind);
    // The priority is a count of wanting, never below zero.
    return hint != nullptr ? float(uint32_t(hint->GetPriority())) : 1.0f;
}

float CSpellDef::GetAIHintScale1(const char* kind) const
{
    const CAIData* hint = FindAIHint(kind);
    // A negative multiplier counts as 0: -0.5 gives 0, while 1.5 stays 1.5.
    return hint != nullptr ? std::max(hint->GetAtWarMultiplierAsRead(), 0.0f) : 1.0f;
}

float CSpellDef::GetAIHintScale2(const char* kind) const
{
    const CAIData* hint = FindAIHint(kind);
    return hint != nullptr ? std::max(hint->GetEarlyBuildUpMultiplierAsRead(), 0.0f) : 1.0f;
}

void CSpellDef::GetAIHintItems(const char* kind, std::vector<std::string>& out) const
{
    if (const CAIData* hint = FindAIHint(kind)) {
        hint->GetTags(out);
    }
}

int32_t CSpellDef::EvaluateAIGeneralHint(IPropertyBucket* first, IPropertyBucket* second) const
{
    CAIData* hint = FindAIHint("AI_General");
    return hint != nullptr && hint->IsTargetWorthy(first, second) ? 1 : 0;
}
