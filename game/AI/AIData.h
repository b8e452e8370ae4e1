#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CValueCalcWrapper;
class IPropertyBucket;

// Advice for one computer-player personality about the definition that
// holds it (XML element "AIData", type id 160): how much the personality
// wants the thing, what it pays or asks for it in trade, its traits, tags,
// preferred equipment categories and counter-spells, and an optional
// calculator that tells whether a unit is worth targeting. Owners keep their
// hints in a CAIDataList.
//
// Threads: filled by one loading thread, then read only; IsTargetWorthy
// feeds the calculator and so runs on one thread at a time.
class CAIData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIData";
    static constexpr int32_t TYPE_ID = 160;
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_COUNTER_SPELLS = 47;
    static constexpr int32_t VERSION_SINGLE_PREF_FIRST = 51;
    static constexpr int32_t VERSION_SINGLE_PREF_LAST = 55;
    static constexpr int32_t VERSION_PREF_LIST = 57;
    static constexpr int32_t VERSION_TRAITS = 60;
    static constexpr int32_t VERSION_BATTLE_MULTIPLIERS = 117;
    static constexpr int32_t VERSION_CALCULATORS = 224;

    // Equipment categories of "AIPrefType".
    enum EPrefType : int32_t
    {
        PREF_MOUNT,
        PREF_BOW,
        PREF_PIERCING,
        PREF_CUTTING,
        PREF_BLUNT,
        PREF_COUNT
    };

    CAIData();
    ~CAIData() override;
    CAIData(const CAIData&) = delete;
    CAIData& operator=(const CAIData&) = delete;

    // After the base: personality, the four multipliers, priority and the
    // two trade values, tags, counter-spells, preference categories,
    // traits, the calculators and the target-worthiness calculator. Load
    // gives the initial values first and reads what the stream's version
    // holds; 1 when read whole, 0 for a null archive or a short or hostile
    // stream. Save writes what the archive's version holds, so that an
    // older stream reads back (versions 51 to 55 hold one preference
    // category, -1 for none, which Load drops).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Only value calculators ("ValueCalcWrapper"): 1 when adopted.
    int AddChild(CDataDefObject* child) override;
    // A new calculator with one reference for a "ValueCalcWrapper" tag;
    // null for any other.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The hint's tags, any letter case; 0 for any other.
    int SetField(const char* name, const char* value) override;
    // The last calculator of value type "IsTargetWorthy" leaves the list and
    // becomes the target-worthiness calculator. Always 1.
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // The initial values, the lists emptied, the calculators released (the
    // target-worthiness calculator stays).
    void Reset();
    // Personality, multipliers, the three numbers and the four lists; the
    // calculators are not copied.
    void CopyFrom(const CAIData& other);

    const std::string& GetPersonality() const { return m_Personality; }
    int32_t GetPriority() const { return m_Priority; }
    int32_t GetTradeToGetValue() const { return m_TradeToGetValue; }
    int32_t GetTradeOutValue() const { return m_TradeOutValue; }
    // Never below 1.0.
    float GetAtWarMultiplier() const;
    float GetEarlyBuildUpMultiplier() const;
    // The two as read, below 1.0 too (a spell's hint scales by them).
    float GetAtWarMultiplierAsRead() const { return m_AtWarMultiplier; }
    float GetEarlyBuildUpMultiplierAsRead() const { return m_EarlyBuildUpMultiplier; }
    float GetEarlyBattleMultiplier() const { return m_EarlyBattleMultiplier; }
    float GetLateBattleMultiplier() const { return m_LateBattleMultiplier; }
    // true without a target-worthiness calculator; otherwise whether its
    // value, truncated toward zero, is above 0. Either unit may be null.
    bool IsTargetWorthy(IPropertyBucket* castingUnit, IPropertyBucket* targetUnit);
    // Exact compare.
    bool HasTrait(const char* name) const;
    void GetPrefTypes(std::vector<int32_t>& out) const { out = m_PrefTypes; }
    void GetTags(std::vector<std::string>& out) const { out = m_Tags; }
    const std::vector<std::string>& GetCounterSpells() const { return m_CounterSpells; }
    size_t GetCalculatorCount() const { return m_Calculators.size(); }
    bool HasTargetWorthyCalculator() const { return m_TargetWorthy != nullptr; }

private:
    void ReleaseCalculators();

    std::string m_Personality;
    int32_t m_Priority = 0;
    int32_t m_TradeToGetValue = 0;
    int32_t m_TradeOutValue = 0;
    float m_AtWarMultiplier = 1.0f;
    float m_EarlyBuildUpMultiplier = 1.0f;
    float m_EarlyBattleMultiplier = 1.0f;
    float m_LateBattleMultiplier = 1.0f;
    std::vector<std::string> m_Traits;
    std::vector<int32_t> m_PrefTypes;
    std::vector<std::string> m_Tags;
    std::vector<std::string> m_CounterSpells;
    std::vector<CValueCalcWrapper*> m_Calculators;   // one reference each
    CValueCalcWrapper* m_TargetWorthy = nullptr;     // one reference
};
