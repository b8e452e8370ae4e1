#pragma once

#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"

#include <cstdint>

// The spell book's detail row (radius, range, cast time, shards, ...): a
// short value that clips. Layout "screens/SpellbookSpellEffectsEntry.zudedo".
//
// Threads: main thread.
class CSpellBookEffectEntry : public CSpellBookEffectEntryTemplate
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookSpellEffectsEntry.zudedo";

    // Built at once (Setup); any text may be null.
    CSpellBookEffectEntry(CCustomListBox* list, const char* imageFile, const char* title,
                          const char* valueText, const char* toolTipText, uint32_t userValue);

    const char* GetLayoutFile() const override { return LAYOUT_FILE; }
    const char* GetBackControlName() const override { return "Spellbook_Effects_Entry_Back"; }
    const char* GetImageControlName() const override { return "Spellbook_Effects_Image"; }
    const char* GetTitleControlName() const override { return "Spellbook_Effects_Title"; }
    const char* GetValueControlName() const override { return "Spellbook_Effects_Value"; }
};
