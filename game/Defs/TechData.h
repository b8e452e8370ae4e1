#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIDataList.h"

#include <cstdint>
#include <string>
#include <vector>

class COrvaneGameModifier;
class CPrereqType;
class CTechBonus;
class CTechManager;

// One research step (XML element "TechDef", type id 53): its texts and
// pictures, base research cost, the prerequisites that make it available,
// the game modifiers it grants, its AI hints, and the bonus list that says
// what learning it gives. The bonus list is rebuilt by the link step after
// every load (TechDataList.h): "TechBonus" children are only kept until
// then. The global list and its look-ups are in TechDataList.h; research
// cost and availability in TechDataRules.cpp.
//
// Threads: filled by one loading thread and linked by the end-of-load pass;
// read-only afterwards.
class CTechData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TechDef";
    static constexpr int32_t TYPE_ID = 53;
    // The first stream version whose records hold AdviceText.
    static constexpr int32_t VERSION_ADVICE_TEXT = 204;
    static constexpr uint32_t DEFAULT_COLOR = 0xFFFFFFFFu;

    CTechData() = default;
    CTechData(const CTechData&) = delete;
    CTechData& operator=(const CTechData&) = delete;
    // Resets first.
    ~CTechData() override;

    // After the base: DisplayName, Description, LongDescription, Image,
    // Category, AdviceText (from version 204 on) as texts; Color, HotColor,
    // AppearanceChance, Rarity, Cost, Infinite, IsUnique (int32); the
    // prerequisites and the modifiers (int32 count and records each); the AI
    // hints. Bonuses are not stored. Load resets first; 1 when read whole,
    // 0 for a null archive or a short or hostile stream (the technology is
    // then left reset).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // "GameModifier", "Prereq", "TechBonus" and "AIData" children, each
    // checked for its class: 1 when taken, else 0.
    int AddChild(CDataDefObject* child) override;
    // One reference for the caller; a "TechBonus" carries this technology's
    // name as its Tech. Null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Tags without regard to case; 0 for a tag outside the table.
    int SetField(const char* name, const char* value) override;
    // Sorts the bonus list by tech level and files the AI hints. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Texts emptied, colours white, bonuses, prerequisites, modifiers and AI
    // hints released (so that a technology read again never holds its first
    // reading's children twice); Rarity, Infinite, AppearanceChance,
    // IsUnique and Cost stay.
    void Reset();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetLongDescription() const { return m_LongDescription; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetAdviceText() const { return m_AdviceText; }
    const std::string& GetCategory() const { return m_Category; }
    uint32_t GetColor() const { return m_Color; }
    uint32_t GetHotColor() const { return m_HotColor; }
    int32_t GetRarity() const { return m_Rarity; }
    int32_t GetInfinite() const { return m_Infinite; }
    int32_t GetAppearanceChance() const { return m_AppearanceChance; }
    int32_t GetIsUnique() const { return m_IsUnique; }
    int32_t GetCost() const { return m_Cost; }
    void SetCost(int32_t cost) { m_Cost = cost; }

    int32_t GetPrereqCount() const { return int32_t(m_Prereqs.size()); }
    // Borrowed; null out of range.
    CPrereqType* GetPrereq(int32_t index) const;
    // Appends the prerequisites of kind Tech, borrowed.
    void GetTechPrereqs(std::vector<CPrereqType*>& out) const;
    int32_t GetModifierCount() const { return int32_t(m_Modifiers.size()); }
    // Append with a reference each.
    void GetModifiers(std::vector<COrvaneGameModifier*>& out) const;
    int GetTechBonuses(std::vector<CTechBonus*>& out) const;
    int32_t GetTechBonusCount() const { return int32_t(m_Bonuses.size()); }
    // Borrowed; null out of range.
    CTechBonus* PeekTechBonus(int32_t index) const;
    // Takes a reference on the bonus; null is ignored.
    void AddTechBonus(CTechBonus* bonus);
    // Releases every bonus.
    void ClearTechBonuses();
    // 1 when a Tech prerequisite names the technology (any letter case).
    int HasTechPrereq(const char* name) const;
    int HasItemUnlockBonus() const;

    // 1 when the prerequisites allow research by the manager's player: all
    // of them, or any one with anyIsEnough. A Tech prerequisite on a
    // technology the manager cannot have counts as met; with
    // ignoreOtherCategories so does one on a technology of another category.
    int ArePrereqsMet(const CTechManager* manager, int anyIsEnough, int ignoreOtherCategories) const;
    // The research cost after researched technologies: the base cost raised
    // by "TechCostPercentageIncreasePerTech" per technology, then the
    // campaign's percentage, or else the map's research factor and the
    // pacing multiplier. Floating results are truncated toward zero and keep
    // their low 32 bits.
    uint32_t GetResearchCost(uint32_t researchedCount) const;
    // GetResearchCost of the manager's researched count; 0 researched for
    // a null manager.
    uint32_t GetResearchCostFor(const CTechManager* manager) const;
    // The research points a player still needs to reach this technology, as
    // the last player's manager to ask (CTechManager::UpdateTechCostsToReach)
    // priced it. Neither read from XML nor stored; written on the game
    // thread only, for the screens.
    float GetCostToReach() const { return m_CostToReach; }
    void SetCostToReach(float cost) { m_CostToReach = cost; }

    // The AI hints by personality name.
    float GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const;
    int HasAITrait(const char* personality, const char* trait) const;
    int32_t GetAITradeToGetValue(const char* personality) const;
    int32_t GetAITradeOutValue(const char* personality) const;
    void GetAIPrefTypes(const char* personality, std::vector<int32_t>& out) const;
    const CAIDataList& GetAIData() const { return m_AIData; }

private:
    void ReleaseChildLists();

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_LongDescription;
    std::string m_Image;
    std::string m_AdviceText;
    uint32_t m_Color = DEFAULT_COLOR;
    uint32_t m_HotColor = DEFAULT_COLOR;
    std::string m_Category;
    int32_t m_Rarity = 100;
    int32_t m_Infinite = 0;
    int32_t m_AppearanceChance = 100;
    int32_t m_IsUnique = 0;
    int32_t m_Cost = 1;
    float m_CostToReach = 0.0f;
    std::vector<CPrereqType*> m_Prereqs;            // one reference each
    std::vector<CTechBonus*> m_Bonuses;             // one reference each
    std::vector<COrvaneGameModifier*> m_Modifiers;  // one reference each
    CAIDataList m_AIData;
};

// A "r, g, b" text as opaque ARGB, each component reduced to its low byte.
// A text without three integers gives the components it holds (the rest 0).
uint32_t ParseTechColor(const char* text);
