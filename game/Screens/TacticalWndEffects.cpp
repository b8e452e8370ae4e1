// The effect grids of the battle screen's two unit cards: one icon for each
// notable item the unit carries and one for each spell whose effect lies on
// it.
#include "game/Screens/TacticalWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/TacticalEffectEntryWnd.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"

#include <algorithm>
#include <vector>

namespace
{
// The items a unit shows: its equipment in order, less any item whose
// every slot a later item fills (the later one took its place), each with a
// reference for the caller.
void GetEffectListEquipment(const CUnit& unit, std::vector<CGameItemType*>& out)
{
    // What the unit wears: a champion answers with the items it put on, not
    // its type's starting list.
    std::vector<CGameItemType*> equipment;
    unit.GetEquippedItemTypes(equipment);
    equipment.erase(std::remove(equipment.begin(), equipment.end(), nullptr), equipment.end());
    for (size_t i = 0; i < equipment.size(); ++i) {
        const std::vector<int32_t>& slots = equipment[i]->GetSlotTypeList();
        bool replaced = !slots.empty();
        for (int32_t slot : slots) {
            const bool filledLater = std::any_of(equipment.begin() + ptrdiff_t(i) + 1, equipment.end(),
                                                 [slot](const CGameItemType* later) {
                                                     return later->HasSlotType(slot);
                                                 });
            replaced = replaced && filledLater;
        }
        if (replaced) {
            equipment[i]->Release();
        } else {
            out.push_back(equipment[i]);
        }
    }
}

// The spells of the unit's active battle modifiers from spells, each once,
// in the order of the modifiers, each with a reference for the caller.
// Unknown spell names are passed over.
void GetEffectListSpells(const CTacticalUnit& unit, std::vector<CSpellDef*>& out)
{
    const CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return;
    }
    for (const COrvaneGameModifierInstance* instance : unit.GetTemporaryModifiers()) {
        const bool fromSpell = instance != nullptr && instance->GetSourceType() == CSpellDef::TYPE_ID;
        if (!fromSpell || instance->IsEnded() != 0) {
            continue;
        }
        CSpellDef* spell = repository->FindSpell(instance->GetSourceName().c_str());
        if (spell == nullptr) {
            continue;
        }
        if (std::find(out.begin(), out.end(), spell) != out.end()) {
            spell->Release();
            continue;
        }
        out.push_back(spell);
    }
}
} // namespace

void CTacticalWnd::FillEffectList(CTacticalUnit* unit, CCustomListBox* list)
{
    CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
    if (list == nullptr || worldUnit == nullptr) {
        return;
    }
    // The rows live until the list is emptied: the list owns them.
    list->SetOwnsEntries(true);
    list->RemoveAllEntries();
    std::vector<CGameItemType*> items;
    GetEffectListEquipment(*worldUnit, items);
    for (CGameItemType* item : items) {
        // Only items with a required level are worth an icon: the plain
        // gear every unit of the type wears says nothing.
        if (item->GetReqLvl() != 0) {
            list->AddEntry(new CTacticalEffectEntryWnd(list, item), 0, false);
        }
        item->Release();
    }
    std::vector<CSpellDef*> spells;
    GetEffectListSpells(*unit, spells);
    for (CSpellDef* spell : spells) {
        list->AddEntry(new CTacticalEffectEntryWnd(list, spell), 0, false);
        spell->Release();
    }
    list->LayoutRows();
}
