// Whether the player may cast a spell now: its shards, a spell already in
// effect on one of its units, and the mana and resources the cast costs.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/World/GameText.h"

namespace
{
constexpr const char* SPELL_TEXT_TABLE = "MainImageScrollSubWnd";

// The text is looked up only for a caller that asks for the reason.
void SetReason(std::string* reasonText, const char* key)
{
    if (reasonText != nullptr) {
        const char* text = GetGameText(SPELL_TEXT_TABLE, key);
        *reasonText = text != nullptr ? text : "";
    }
}
} // namespace

int32_t CPlayer::CanAffordSpell(CSpellDef* spell, std::string* reasonText, int32_t skipCosts)
{
    if (spell == nullptr || spell->HasShardsToCast(this, reasonText) == 0) {
        return 0;
    }
    const int32_t spellId = spell->GetNameHash();
    if (spellId != 0) {
        if (AnyUnitHasActiveSpell(spellId)) {
            SetReason(reasonText, "SpellAlreadyActive");
            return 0;
        }
    }
    if (skipCosts != 0) {
        return 1;
    }
    return CanPaySpellCosts(spell, reasonText, 1);
}

int32_t CPlayer::CanPaySpellCosts(const CSpellDef* spell, std::string* reasonText, int32_t casts) const
{
    if (spell == nullptr) {
        return 0;
    }
    // Casts requested together are paid one after the other from what the
    // player holds now.
    const float times = float(casts > 1 ? casts : 1);
    if (GetResourceAmount("Mana") < spell->GetManaCost() * times) {
        SetReason(reasonText, "SpellNoMana");
        return 0;
    }
    for (int32_t i = 0; i < spell->GetResourceCostCount(); ++i) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell->GetResourceCost(i));
        if (cost.Get() == nullptr || cost->IsPerTurn() != 0) {
            continue;
        }
        const std::string& resource = cost->GetResource();
        if (GetResourceAmount(resource.c_str()) < cost->GetAmount() * times) {
            if (reasonText != nullptr) {
                // The table's text is data: it is checked before it formats.
                *reasonText = FormatCheckedText("SpellNotEnoughResource",
                                                GetGameText(SPELL_TEXT_TABLE, "SpellNotEnoughResource"),
                                                "Not enough %s", {SFormatArg::Text(resource.c_str())});
            }
            return 0;
        }
    }
    return 1;
}
