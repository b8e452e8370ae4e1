/*
 * Raises the formatted-value flag before it calls Setup, because the row is built inside that call
 * and the flag has to be in place by then.
 */
#include "game/Screens/SpellBook/SpellBookSpecialEffectEntry.h"

CSpellBookSpecialEffectEntry::CSpellBookSpecialEffectEntry(CCustomListBox* list, const char* imageFile,
                                                           const char* title, const char* valueText,
                                                           const char* toolTipText, uint32_t userValue)
    : CSpellBookEffectEntryTemplate(list)
{
    m_FormattedValue = 1;
    Setup(list, imageFile, title, valueText, toolTipText, userValue);
}
