/*
 * Gathers the perks the caster may take, wraps them in a message record, adds the picture and
 * texts, and queues the record as a popup. The gathered perks come with references this code must
 * release, whether or not a record is made.
 */
#include "game/Shell/StealSpiritChoice.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/GenericMultiChoiceListWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"

#include <vector>

namespace
{
constexpr int32_t POPUP_KIND_MULTI_CHOICE = 49;
constexpr const char* STEAL_SPIRIT_SPELL = "StealSpirit";
constexpr const char* MULTI_CHOICE_TABLE = "GenericMultiChoiceListWnd";

std::string StealSpiritIcon()
{
    // Without a repository or the spell the icon name is empty, and the popup is still queued.
    CSpellRepository* spells = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (spells != nullptr) {
        spell.Attach(spells->FindSpell(STEAL_SPIRIT_SPELL));
    }
    return spell ? spell->GetIconFG() : std::string();
}
} // namespace

void OpenStealSpiritChoice(CUnit* caster, CUnit* target)
{
    if (caster == nullptr || target == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    std::vector<CAbilityBonusOption*> perks;
    caster->CollectStealableAbilityOptions(target, perks);
    // The record takes its own references; the collected ones go here.
    SmartPtr<CMessageData_StealSpirit> data;
    bool any = false;
    // The list may hold null entries; one with nothing else counts as no perks, and no record is
    // made.
    for (CAbilityBonusOption* perk : perks) {
        any = any || perk != nullptr;
    }
    if (any) {
        data = SmartPtr<CMessageData_StealSpirit>(new CMessageData_StealSpirit(caster, perks));
    }
    // Must come after the record is made, since the record takes its own references from these
    // pointers, and before the return below, which would otherwise leak them.
    for (CAbilityBonusOption* perk : perks) {
        if (perk != nullptr) {
            perk->Release();
        }
    }
    if (!data) {
        return;
    }
    data->SetPicture(StealSpiritIcon().c_str());
    data->SetTitle(GetGameText(MULTI_CHOICE_TABLE, "ScreenTitle_StealSpirit"));
    data->m_ListTitle = GetGameText(MULTI_CHOICE_TABLE, "ListboxTitle_StealSpirit");
    data->m_ButtonText = GetGameText(MULTI_CHOICE_TABLE, "ButtonText_StealSpirit");
    QueueGamePopup(POPUP_KIND_MULTI_CHOICE, data.Get(), true);
}
