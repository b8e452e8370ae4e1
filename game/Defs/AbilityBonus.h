#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusMeetsCriteria;
class CAbilityBonusOption;

// A named group of choosable perks (XML element "AbilityBonus", type id 16):
// a sovereign's traits, a champion's history or talents, a unit's special
// abilities, level-up perks, a city's trophies... The kind codes say which
// uses the group serves; the options are its perks, sorted by Cost once
// loaded. The global list keeps every bonus (AbilityBonusList.h).
//
// Threads: filled by one loading thread, then read only.
class CAbilityBonus : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AbilityBonus";
    static constexpr int32_t TYPE_ID = 16;

    // The kind codes of "AbilityBonusType".
    enum EKind
    {
        KIND_PLAYER,
        KIND_CHAMPION_HISTORY,
        KIND_CHAMPION_TALENT,
        KIND_CHAMPION_SPELLBOOK,
        KIND_CITY_LEVEL,
        KIND_UNIT_SPECIAL_ABILITY,
        KIND_UNIT_LEVEL,
        KIND_UNIT_DESIGN,
        KIND_CITY_TROPHY,
        KIND_UNIT_SPELL_RANK,
        KIND_UNIT_INJURY,
        NUM_KINDS
    };

    CAbilityBonus() = default;
    CAbilityBonus(const CAbilityBonus&) = delete;
    CAbilityBonus& operator=(const CAbilityBonus&) = delete;
    ~CAbilityBonus() override;

    // After the base: DisplayName, SpellbookType (texts), the kind codes
    // (int32 count and codes), then the options (int32 count and records).
    // Codes and options held before are dropped first. 1 when read whole;
    // 0 for a short stream, a hostile count or an option of another type.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // FindOption for a named "AbilityBonusOption"; else null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Takes only an option of the option class (type 17): it replaces an
    // option of the same name in any letter case, else is appended, and
    // learns this bonus's name. 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // Tags without regard to case: "InternalName", "DisplayName",
    // "SpellbookType" answer 1; "AbilityBonusType" appends its code (an
    // unknown text appends nothing) and answers 0, as any other tag does.
    int SetField(const char* name, const char* value) override;
    // Every option's fix-up, then the options sorted by Cost, lowest first
    // (options of equal Cost keep their order). Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Clear.
    void ClearData() override;

    // Texts and codes emptied, options released.
    void Clear();

    // With a reference for the caller; null out of range.
    CAbilityBonusOption* GetOption(int32_t index) const;
    int32_t GetOptionCount() const { return int32_t(m_Options.size()); }
    // Borrowed, in option order; an entry may be null.
    const std::vector<CAbilityBonusOption*>& GetOptions() const { return m_Options; }
    // By name hash (any case); a reference added; null when none.
    CAbilityBonusOption* FindOption(const char* name) const;
    CAbilityBonusOption* FindOptionByHash(int32_t nameHash) const;
    int32_t HasAbilityBonusType(int32_t kind) const;
    // Appends, with a reference each, every option the criteria accept, in
    // option order (lowest Cost first).
    void CollectOptions(std::vector<CAbilityBonusOption*>& out, const CAbilityBonusMeetsCriteria& criteria) const;
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetSpellbookType() const { return m_SpellbookType; }
    const std::vector<int32_t>& GetAbilityBonusTypes() const { return m_AbilityBonusTypes; }

private:
    std::string m_DisplayName;
    std::vector<int32_t> m_AbilityBonusTypes;
    std::vector<CAbilityBonusOption*> m_Options;   // one reference each
    std::string m_SpellbookType;
};

// The code of a kind text in any letter case; -1 for another text or null.
int32_t ParseAbilityBonusType(const char* text);
