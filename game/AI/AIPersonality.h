#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIConstructionPriority.h"
#include "game/AI/AIGamePhase.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/AI/AIRelationWeight.h"
#include "game/AI/AIUnitDesignRule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAIDomesticPolicy;
class CAIMilitaryPolicy;
class CSaveArchive;
class IDataDefTypeList;

// The tuning of one kind of computer player (XML element "AIPersonality",
// type id 150), chosen by name by the factions; "AI_General" is the
// fallback. It bundles game phases (by internal name), construction
// priorities (by "CityLevel"), unit design rules (by "AIUnitCategory") and
// relation weights (by internal name), all read as child elements and filed
// when loading ends, plus one military and one domestic policy. Keys compare
// without regard to case; an empty key drops its child, a later child of a
// key replaces the earlier. A second element of a personality's name adds
// its children to the first.
//
// Threads: filled by one loading thread, then read only.
class CAIPersonality : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIPersonality";
    static constexpr int32_t TYPE_ID = 150;

    CAIPersonality() = default;
    ~CAIPersonality() override;
    CAIPersonality(const CAIPersonality&) = delete;
    CAIPersonality& operator=(const CAIPersonality&) = delete;

    // After the base: game phases, construction priorities, design rules
    // (count, key and record each), the military policy and the domestic
    // policy (an int32 flag, then the record when set), relation weights.
    // Load clears first; 1 when read whole, 0 for a null archive or a short
    // or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Phases, construction priorities, design rules and relation weights
    // wait until loading ends; a policy replaces the one held. 1 when
    // taken, 0 for null or any other definition.
    int AddChild(CDataDefObject* child) override;
    // A new child of one of the six tags (one reference for the caller);
    // null for any other.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Only "InternalName", any letter case.
    int SetField(const char* name, const char* value) override;
    // Files every waiting child; the military policy files its own between
    // the design rules and the relation weights. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Every waiting and filed child released; the two policies stay.
    void Clear();

    // The phase whose "AIGamePhaseTurnEnd" is the nearest at or after the
    // turn (the first in name order of equals); the first in name order
    // when every phase ended before it; null without phases. A reference
    // for the caller.
    CAIGamePhase* GetGamePhaseForTurn(int32_t turn) const;
    // The construction priority of the city level's multiplier for the
    // improvement names; 1.0 without a level name, for an empty list, and
    // (logged) for a level the personality has no priority for.
    float GetImprovementMultiplier(const char* cityLevelName, const std::vector<std::string>& improvementNames) const;
    // A reference for the caller; null for an unknown name.
    CAIRelationWeight* GetRelationWeight(const char* name) const;
    // The weight's "DifferenceMaxValue"; -1 for an unknown name.
    int32_t GetRelationWeightDifferenceMax(const char* name) const;

    // Borrowed; null when the personality has none.
    CAIMilitaryPolicy* GetMilitaryPolicy() const { return m_MilitaryPolicy; }
    CAIDomesticPolicy* GetDomesticPolicy() const { return m_DomesticPolicy; }
    // Borrowed; null for an unknown key.
    CAIConstructionPriority* FindConstructionPriority(const char* cityLevel) const
    {
        return m_ConstructionPriorities.Find(cityLevel);
    }
    CAIUnitDesignRule* FindUnitDesignRule(const char* unitCategory) const { return m_UnitDesignRules.Find(unitCategory); }
    const CAIKeyedDefs<CAIGamePhase>& GetGamePhases() const { return m_GamePhases; }
    const CAIKeyedDefs<CAIConstructionPriority>& GetConstructionPriorities() const
    {
        return m_ConstructionPriorities;
    }
    const CAIKeyedDefs<CAIUnitDesignRule>& GetUnitDesignRules() const { return m_UnitDesignRules; }
    const CAIKeyedDefs<CAIRelationWeight>& GetRelationWeights() const { return m_RelationWeights; }

private:
    void ReleasePolicies();

    CAIKeyedDefs<CAIGamePhase> m_GamePhases;
    CAIKeyedDefs<CAIConstructionPriority> m_ConstructionPriorities;
    CAIKeyedDefs<CAIUnitDesignRule> m_UnitDesignRules;
    CAIDomesticPolicy* m_DomesticPolicy = nullptr;   // one reference, owned
    CAIMilitaryPolicy* m_MilitaryPolicy = nullptr;   // one reference, owned
    CAIKeyedDefs<CAIRelationWeight> m_RelationWeights;
};

// The list of personalities, sorted by name hash on every insert; a name
// finds its personality by halves, a hash match confirmed by the name (any
// letter case). Functions returning a personality add a reference for the
// caller, who releases it.
// Threads: every function locks the list.

// Null for a null name or none.
CAIPersonality* FindAIPersonality(const char* name);
// The personality of that name as it is, or a new empty one listed.
CAIPersonality* GetOrCreateAIPersonality(const char* name);
// An int32 count, then each record. 1 when written.
int SaveAIPersonalities(CSaveArchive* archive);
// 1 when read whole; 0 after an "ERROR: " line, nothing added.
int LoadAIPersonalities(CSaveArchive* archive);
// Clear on every personality.
void ClearAIPersonalityContents();
// Releases every personality and empties the list.
void DeleteAIPersonalities();

std::unique_ptr<IDataDefTypeList> CreateAIPersonalityDefList();
