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
#include "game/World/IGameTextTables.h"

namespace
{
constexpr const char* SPELL_TEXT_TABLE = "MainImageScrollSubWnd";

void SetReason(std::string* reasonText, const char* text)
{
    if (reasonText != nullptr) {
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
            SetReason(reasonText, GetGameText(SPELL_TEXT_TABLE, "SpellAlreadyActive"));
            return 0;
        }
    }
    if (skipCosts != 0) {
        return 1;
    }
    if (GetResourceAmount("Mana") < spell->GetManaCost()) {
        SetReason(reasonText, GetGameText(SPELL_TEXT_TABLE, "SpellNoMana"));
        return 0;
    }
    for (int32_t i = 0; i < spell->GetResourceCostCount(); ++i) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell->GetResourceCost(i));
        if (cost.Get() == nullptr || cost->IsPerTurn() != 0) {
            continue;
        }
        const std::string& resource = cost->GetResource();
        if (GetResourceAmount(resource.c_str()) < cost->GetAmount()) {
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
