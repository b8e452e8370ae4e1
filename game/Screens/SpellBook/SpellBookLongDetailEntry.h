#pragma once

#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"

#include <cstdint>

// A detail row with room for a longer value (the damage range "12 - 20"):
// the effect row's controls in a wider layout,
// "screens/SpellbookSpellEffectsLongEntry.zudedo".
//
// Threads: main thread.
class CSpellBookLongDetailEntry : public CSpellBookEffectEntryTemplate
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookSpellEffectsLongEntry.zudedo";

    // Built at once (Setup); any text may be null.
    CSpellBookLongDetailEntry(CCustomListBox* list, const char* imageFile, const char* title,
                              const char* valueText, const char* toolTipText, uint32_t userValue);

    const char* GetLayoutFile() const override { return LAYOUT_FILE; }
    const char* GetBackControlName() const override { return "Spellbook_Effects_Entry_Back"; }
    const char* GetImageControlName() const override { return "Spellbook_Effects_Image"; }
    const char* GetTitleControlName() const override { return "Spellbook_Effects_Title"; }
    const char* GetValueControlName() const override { return "Spellbook_Effects_Value"; }
};
