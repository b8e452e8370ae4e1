#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIDataList.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlayer;
class CPrereqType;
class CValueCalculator;
class IPropertyBucket;

// A kind of agreement between two players (XML "Treaty"): its texts, how
// long it lasts (-1 for good, 0 acting once), the relation levels it needs
// and sets, and the "Calculate" formula whose value it pays every turn
// (the formula's internal name is the figure it writes: "IncomeBonus",
// "ResearchPointsBonus", "TributeFromOthers", "TributeToOthers").
// The formula reads the two parties as "Player_1" and "Player_2".
//
// Threads: filled while definitions load; read-only afterwards except for
// the copies a treaty owns, which bind and compute on their own.
class CTreatyType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Treaty";
    static constexpr int32_t TYPE_ID = 107;

    // The kinds, set from the internal name at the end of loading.
    enum EKind : int32_t
    {
        KIND_NONE = 0,
        KIND_TRADE = 1,
        KIND_TECH = 2,
        KIND_ALLIANCE = 3,
        KIND_PEACE = 4,
        KIND_NON_AGGRESSION = 5,
        KIND_TRADE_ROUTE = 6,
        KIND_OFFER_SURRENDER = 7,
        KIND_DEMAND_SURRENDER = 8,
        KIND_GIVE_TRIBUTE = 9,
        KIND_RECEIVE_TRIBUTE = 10,
    };

    CTreatyType();
    // A deep copy: texts, numbers, kind and AI hints; the calculator is
    // copied, the prerequisites shared; nothing pending.
    CTreatyType(const CTreatyType& other);
    CTreatyType& operator=(const CTreatyType&) = delete;
    ~CTreatyType() override;

    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    int SetField(const char* name, const char* value) override;
    // Sets the kind from the name, ends the AI hints and links the pending
    // formulas: the last one no earlier one names becomes the formula.
    int OnEndLoadData() override;
    // Treaty types are never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // The kind for an internal name (compared without case), 0 for others.
    static int32_t KindFromName(const char* name);
    void SetKindFromName() { m_Kind = KindFromName(GetInternalName()); }
    int32_t GetKind() const { return m_Kind; }
    bool IsTradeTreaty() const { return m_Kind == KIND_TRADE; }
    bool IsTechTreaty() const { return m_Kind == KIND_TECH; }
    bool IsAllianceTreaty() const { return m_Kind == KIND_ALLIANCE; }
    bool IsPeaceTreaty() const { return m_Kind == KIND_PEACE; }
    bool IsNonAggressionPact() const { return m_Kind == KIND_NON_AGGRESSION; }
    bool IsTradeRouteTreaty() const { return m_Kind == KIND_TRADE_ROUTE; }
    bool IsOfferSurrenderTreaty() const { return m_Kind == KIND_OFFER_SURRENDER; }
    bool IsDemandSurrenderTreaty() const { return m_Kind == KIND_DEMAND_SURRENDER; }
    bool IsGiveTributeTreaty() const { return m_Kind == KIND_GIVE_TRIBUTE; }
    bool IsReceiveTributeTreaty() const { return m_Kind == KIND_RECEIVE_TRIBUTE; }

    // Required set: the level must equal it; else at least the minimum and
    // at most the maximum, each when set. Compared unsigned.
    bool IsRelationLevelAllowed(int32_t level) const;
    // False for a null player; true when a technology prerequisite holds,
    // or when there are no prerequisites.
    bool ArePrerequisitesMet(const CPlayer* player) const;
    // The type the other side signs: the named one (null when missing) or
    // this one; with a reference.
    CTreatyType* GetMatchingTreatyType();
    // The kind of that type; -1 when the named one is missing.
    int32_t GetMatchingTreatyKind();
    void SetMatchingTreatyType(const char* name) { m_MatchingTreatyType = name != nullptr ? name : ""; }
    // The player may offer it to the other now (CPlayer::IsTreatyAvailableWith);
    // false without either.
    bool IsAvailableBetween(const CPlayer* player, const CPlayer* other) const;
    // The formula reads p1 as "Player_1" and p2 as "Player_2" (each when given).
    void BindPlayers(IPropertyBucket* first, IPropertyBucket* second);
    // 0 without a formula (name cleared); else the formula's name and value, 1.
    int ComputeValue(std::string& valueName, double& value);
    // The topic of the computer player's offer.
    const char* GetAIOfferTopic() const;
    // The AI hint of the personality (any letter case): its priority, with
    // the at-war and early build-up multipliers when asked; 1.0 without one.
    float GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const;
    // What a computer player of that personality makes of the treaty: the
    // hint's priority alone.
    float GetAIPersonalityValue(const char* personality) const;

    int32_t GetDuration() const { return m_Duration; }
    int32_t GetSetRelations() const { return m_SetRelations; }
    int32_t GetRequiredRelations() const { return m_RequiredRelations; }
    int32_t GetMinimumRelations() const { return m_MinimumRelations; }
    int32_t GetMaximumRelations() const { return m_MaximumRelations; }
    // The unit words of the value text: "Units", and "OneUnit" for a value
    // of exactly one.
    const std::string& GetUnitsText() const { return m_Units; }
    const std::string& GetOneUnitText() const { return m_OneUnit; }
    const std::string& GetTreatyValueDescription() const { return m_TreatyValueDescription; }
    int32_t GetAllowsAdditionalTrading() const { return m_AllowsAdditionalTrading; }
    float GetBasePerceivedValue() const { return m_BasePerceivedValue; }
    double GetLastValue() const { return m_LastValue; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetMatchingTreatyTypeName() const { return m_MatchingTreatyType; }
    const CValueCalculator* GetValueCalculator() const { return m_ValueCalculator; }
    const std::vector<CPrereqType*>& GetPrereqs() const { return m_Prereqs; }
    // The type's AI hints by personality.
    const CAIDataList& GetAIData() const { return m_AIData; }

private:
    void ReleaseChildren();

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_TreatyValueDescription;
    std::string m_Units;
    std::string m_OneUnit;
    std::string m_Image;
    std::string m_AIOfferTopic;
    std::string m_MatchingTreatyType;
    int32_t m_Duration = -1;
    int32_t m_Kind = KIND_NONE;
    int32_t m_MinimumRelations = -1;
    int32_t m_MaximumRelations = -1;
    int32_t m_RequiredRelations = -1;
    int32_t m_SetRelations = -1;
    double m_LastValue = 0.0;
    CValueCalculator* m_ValueCalculator = nullptr;
    std::vector<CValueCalculator*> m_PendingCalculators;
    float m_BasePerceivedValue = 10000.0f;
    std::vector<CPrereqType*> m_Prereqs;
    int32_t m_AllowsAdditionalTrading = 1;
    CAIDataList m_AIData;
};

// The value line of the diplomacy screen: the value the type's formula gives
// between the two players, with two decimals, and its unit word. Worked out
// on a copy, so the registered type keeps its bindings. False (out empty)
// without a type, either player or a formula.
bool FormatTreatyValueText(std::string& out, const CTreatyType* type, CPlayer* first, CPlayer* second);
