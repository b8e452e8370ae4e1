#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CFactionConfig;
class COrvaneGameModifier;
class CPlayer;
class CResourceQuantity;
class CUnit;

// One choosable perk of an ability bonus (XML element "AbilityBonusOption",
// type id 17, a child of "AbilityBonus"): its texts, cost, levels, and the
// production requirements, prerequisites, game modifiers and AI hints it
// owns. Those children belong to other subsystems' tags and are held as
// definitions of whatever class the registry makes for each tag.
//
// Threads: the tag map is built before loading starts
// (BuildAbilityBonusOptionTagMap); an option is filled by one loading
// thread and read only afterwards.
class CAbilityBonusOption : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AbilityBonusOption";
    static constexpr int32_t TYPE_ID = 17;

    // Reset.
    CAbilityBonusOption();
    CAbilityBonusOption(const CAbilityBonusOption&) = delete;
    CAbilityBonusOption& operator=(const CAbilityBonusOption&) = delete;
    ~CAbilityBonusOption() override;

    // The record after the base (listed in the .cpp), with the items each
    // version holds; a skipped item keeps its default. The child lists are
    // emptied first. 1 when read whole; 0 for a null archive, a short
    // stream, a hostile count or a child of the wrong type.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Takes "GameModifier", "Prereq", "ProductionRequirement" and "AIData"
    // children. 1 when kept.
    int AddChild(CDataDefObject* child) override;
    // One reference for the caller, named; null for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Exact tag compare; 0 for a null or empty tag or text and for tags
    // outside the table.
    int SetField(const char* name, const char* value) override;
    // The AI hints' fix-ups. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Reset.
    void ClearData() override;

    // Texts emptied, Type "Unknown", numbers to their defaults, children
    // released.
    void Reset();

    // Each also empties the cached text.
    void SetDisplayName(const char* text);
    void SetDescription(const char* text);
    // Stores the text and its name hash.
    void SetType(const char* text);
    void SetAbilityBonusName(const char* name);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetCachedText() const { return m_CachedText; }
    void SetCachedText(const char* text);
    const std::string& GetIcon() const { return m_Icon; }
    int32_t GetCost() const { return m_Cost; }
    int32_t GetLikelihood() const { return m_Likelihood; }
    const std::string& GetRarityDisplay() const { return m_RarityDisplay; }
    int32_t GetSpellbookRank() const { return m_SpellbookRank; }
    int32_t GetCombatRating() const { return m_CombatRating; }
    int32_t GetRequiredLevel() const { return m_RequiredLevel; }
    int32_t GetMinimumLevel() const { return m_MinimumLevel; }
    int32_t GetTypeHash() const { return m_TypeHash; }
    const std::string& GetType() const { return m_Type; }
    float GetAdditionalTrainingTurns() const { return m_AdditionalTrainingTurns; }
    const std::string& GetAbilityBonusName() const { return m_AbilityBonusName; }
    int32_t IsCombatAbility() const { return m_IsCombatAbility; }
    int32_t GetHideWhenUpgraded() const { return m_HideWhenUpgraded; }
    const std::vector<std::string>& GetSupportedUnitModelTypes() const { return m_SupportedUnitModelTypes; }

    int32_t GetModifierCount() const { return int32_t(m_Modifiers.size()); }
    // With a reference for the caller; null out of range.
    CDataDefObject* GetModifier(int32_t index) const;
    // Borrowed: valid while the option holds them.
    const std::vector<CDataDefObject*>& GetModifiers() const { return m_Modifiers; }
    const std::vector<CDataDefObject*>& GetPrereqs() const { return m_Prereqs; }
    const std::vector<CDataDefObject*>& GetProductionRequirements() const { return m_ProductionRequirements; }
    const std::vector<CDataDefObject*>& GetAIData() const { return m_AIData; }

    // ---- Choosing and applying (AbilityBonusOptionRules.cpp); read-only
    // but for ApplyModifiersToPlayer, no lock taken ----
    // The prerequisites for the player, city and unit the option is meant
    // for (each may be null); an empty list passes.
    bool ArePrereqsMet(const CUnit* unit, const CPlayer* player, const CCity* city) const;
    // Only "Allegiance" prerequisites count: none passes; otherwise the
    // faction must be given and one of them name its allegiance (any case).
    bool IsAllowedForFaction(const CFactionConfig* faction) const;
    // The holding bonus (by AbilityBonusName) carries the kind code.
    bool IsOfAbilityBonusType(int32_t kind) const;
    bool IsChampionHistoryOption() const;
    // An empty list supports every model type, null included; else only an
    // entry equal to the name (case-sensitive).
    bool SupportsUnitModelType(const char* modelTypeName) const;
    // Appends the Attribute of every "AbilityBonusOption" prerequisite.
    void GetRequiredOptionNames(std::vector<std::string>& out) const;
    // A modifier with that ModType and Attribute (both any case).
    bool HasModifier(const char* modType, const char* attribute) const;
    // Appends, with a reference each, the unit-stat and army-stat modifiers
    // whose StrVal is the stat's name (any case).
    void GetUnitStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const;
    // Appends the cost of every "Resource" production requirement whose
    // resource type is known.
    void AddResourceCosts(std::vector<CResourceQuantity>& costs) const;
    // Each modifier as a new instance sourced from this option, added to the
    // player's temporary modifiers. A modifier whose instance cannot be made
    // is skipped with a "WARNING: " line. Nothing for a null player.
    void ApplyModifiersToPlayer(CPlayer* player) const;

private:
    void ReleaseChildren();

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_CachedText;
    std::string m_Icon;
    int32_t m_Cost = 0;
    int32_t m_Likelihood = 0;
    std::string m_RarityDisplay;
    int32_t m_SpellbookRank = -1;
    int32_t m_CombatRating = 0;
    int32_t m_RequiredLevel = -1;
    int32_t m_MinimumLevel = -1;
    int32_t m_TypeHash = -1;
    std::string m_Type;
    std::vector<CDataDefObject*> m_ProductionRequirements;   // one reference each
    float m_AdditionalTrainingTurns = 0.0f;
    std::string m_AbilityBonusName;
    int32_t m_IsCombatAbility = 0;
    int32_t m_HideWhenUpgraded = 1;
    std::vector<CDataDefObject*> m_Prereqs;                  // one reference each
    std::vector<CDataDefObject*> m_Modifiers;                // one reference each
    std::vector<std::string> m_SupportedUnitModelTypes;
    std::vector<CDataDefObject*> m_AIData;                   // the AI hints, one reference each
};

// Builds the option's tag map; every later call does nothing. Run before
// loading threads start (the registry does).
void BuildAbilityBonusOptionTagMap();
