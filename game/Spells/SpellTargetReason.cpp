/*
 * Looks up a refusal text by key and keeps the key and the formatted text together.
 */
#include "game/Spells/SpellTargetReason.h"

#include "game/World/GameText.h"

namespace
{
constexpr const char* SPELL_REASON_TABLE = "Spellcasting";
}

void CSpellTargetReason::Set(const char* key, std::initializer_list<SFormatArg> args)
{
    SetFromTable(SPELL_REASON_TABLE, key, key, args);
}

void CSpellTargetReason::SetFromTable(const char* table, const char* key, const char* fallback,
                                      std::initializer_list<SFormatArg> args)
{
    m_Key = key != nullptr ? key : "";
    const char* entry = FindGameText(table, m_Key.c_str());
    // The fallback is passed twice: once in place of a missing entry, once for the formatter when
    // the entry does not fit args.
    m_Text = FormatCheckedText("spell target reason", entry != nullptr ? entry : fallback, fallback, args);
}

void CSpellTargetReason::Clear()
{
    m_Key.clear();
    m_Text.clear();
}
