#pragma once

#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"

#include <cstdint>

// The lore book's special-effect row: its value is a formatted text that
// sizes itself, and a value taller than the row grows the row.
// Layout "screens/LorebookSpecialEntry.zudedo".
//
// Threads: main thread.
class CSpellBookSpecialEffectEntry : public CSpellBookEffectEntryTemplate
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/LorebookSpecialEntry.zudedo";

    // Built at once (Setup) with the formatted-value flag; any text may be
    // null.
    CSpellBookSpecialEffectEntry(CCustomListBox* list, const char* imageFile, const char* title,
                                 const char* valueText, const char* toolTipText, uint32_t userValue);

    const char* GetLayoutFile() const override { return LAYOUT_FILE; }
    const char* GetBackControlName() const override { return "Lorebook_Special_Entry"; }
    const char* GetImageControlName() const override { return "Lorebook_Special_Image"; }
    const char* GetTitleControlName() const override { return "Lorebook_Special_Title"; }
    const char* GetValueControlName() const override { return "Lorebook_Special_Value"; }
};
