#pragma once

#include "engine/Core/CheckedFormat.h"

#include <initializer_list>
#include <string>

// The reason a spell target was refused: the string-table entry's key and
// the text shown to the player. Texts come from the string tables and are
// formatted only through the checked formatter, so a table entry whose
// conversions do not match the values falls back to our own text.
//
// Threads: one owner.
class CSpellTargetReason
{
public:
    // The entry of table "Spellcasting" (or the given table) formatted with
    // args; the key itself when the table has no entry.
    void Set(const char* key, std::initializer_list<SFormatArg> args = {});
    void SetFromTable(const char* table, const char* key, const char* fallback,
                      std::initializer_list<SFormatArg> args);
    void Clear();
    bool IsEmpty() const { return m_Key.empty(); }
    const std::string& GetKey() const { return m_Key; }
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Key;
    std::string m_Text;
};

// Writes into the reason when one is given; the checks call these so that a
// caller without a reason text changes nothing.
inline void SetSpellTargetReason(CSpellTargetReason* reason, const char* key)
{
    if (reason != nullptr) {
        reason->Set(key);
    }
}
inline void ClearSpellTargetReason(CSpellTargetReason* reason)
{
    if (reason != nullptr) {
        reason->Clear();
    }
}
inline bool HasSpellTargetReason(const CSpellTargetReason* reason)
{
    return reason != nullptr && !reason->IsEmpty();
}
