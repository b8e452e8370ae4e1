/*
 * Clears the formatted-value flag and then runs the shared Setup, which reads that flag when it
 * sets the value text.
 */
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"

CSpellBookEffectEntry::CSpellBookEffectEntry(CCustomListBox* list, const char* imageFile, const char* title,
                                             const char* valueText, const char* toolTipText,
                                             uint32_t userValue)
    : CSpellBookEffectEntryTemplate(list)
{
    m_FormattedValue = 0;
    // Called from this constructor and not from the base's, because the name and layout getters
    // resolve to this class only once the base is built.
    Setup(list, imageFile, title, valueText, toolTipText, userValue);
}
