#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CPlayer;
class CTechManager;
class CUnit;
class CXMLFileCreator;

// A condition a player, a city or a unit must meet before something becomes
// available (XML element "Prereq", type id 63, a child of the definitions
// that are gated): a technology, the faction's race, allegiance or
// alignment, a resource stocked, a building, an ability bonus option held or
// not held, a unit stat reached. Owners evaluate their lists with
// ArePrereqsSatisfied.
//
// Each test takes the object to test and a default: the default answers
// when the prerequisite does not concern that object; a missing object that
// is needed fails the test.
//
// Threads: filled by one loading thread, then read only; the tests read the
// player's, city's and unit's state on the game thread.
class CPrereqType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Prereq";
    static constexpr int32_t TYPE_ID = 63;

    enum EKind : int32_t
    {
        KIND_TECH,
        KIND_RACE,
        KIND_ALLEGIANCE,
        KIND_RESOURCE,
        KIND_BUILDING_REQUIREMENT,
        KIND_ALIGNMENT,
        KIND_ABILITY_BONUS_OPTION,
        KIND_UNIT_STAT,
        KIND_RESTRICTED_ABILITY_BONUS_OPTION,
        KIND_NONE
    };

    CPrereqType();
    ~CPrereqType() override;

    // The base form, then Type, Target, Attribute and Value. Load looks the
    // kind up again from Type. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "Type" (presets Target for its kind), "Target", "Attribute", "Value",
    // any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // Target, Attribute and Value emptied, the kind none; Type stays.
    void Reset();
    // A Type outside the kind table leaves the kind as it was.
    void SetType(const char* type);
    void SetTarget(const char* target);
    void SetAttribute(const char* attribute);
    void SetValue(float value) { m_Value = value; }

    int32_t GetKind() const { return m_Kind; }
    const std::string& GetType() const { return m_Type; }
    const std::string& GetTarget() const { return m_Target; }
    const std::string& GetAttribute() const { return m_Attribute; }
    float GetValue() const { return m_Value; }
    bool IsPlayerTarget() const;
    bool IsUnitTarget() const;
    bool IsCityTarget() const;
    bool IsRace() const { return m_Kind == KIND_RACE; }
    bool IsAllegiance() const { return m_Kind == KIND_ALLEGIANCE; }
    bool IsAbilityBonusOption() const { return m_Kind == KIND_ABILITY_BONUS_OPTION; }
    bool IsRestrictedAbilityBonusOption() const { return m_Kind == KIND_RESTRICTED_ABILITY_BONUS_OPTION; }

    // The player test. "Tech" asks the player's technology manager; a
    // player without one knows no technology.
    int IsSatisfied(const CPlayer* player, int defaultResult) const;
    // The city test. An ability bonus option is one the city was granted
    // (a modifier instance whose source is the option).
    int IsSatisfiedForCity(const CCity* city, int defaultResult) const;
    // The unit test. An ability bonus option is held through the unit's
    // type or among the unit's own options (CUnit::HasAbilityBonusOption).
    int IsSatisfiedForUnit(const CUnit* unit, int defaultResult) const;
    // 0 when Target is not the player or no manager is given; the default
    // for any kind but "Tech"; "Tech" holds when the manager has the
    // technology named by Attribute and a nonzero value under that name.
    int IsSatisfiedForTechManager(const CTechManager* manager, int defaultResult) const;

    // An element "Prereq" with "InternalName" and the children "Type",
    // "Target", "Attribute" and "Value" ("%0.4f").
    void WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const;

private:
    int32_t m_Kind = KIND_NONE;
    std::string m_Type;
    std::string m_Target;
    std::string m_Attribute;
    float m_Value = 0.0f;
};

// Kinds of one type are alternatives (any one suffices), different kinds
// must all hold, and every restricted option must hold; an empty list holds.
// Null entries are skipped; player, city and unit may be null.
int ArePrereqsSatisfied(const std::vector<CPrereqType*>& prereqs, const CPlayer* player, const CCity* city,
                        const CUnit* unit);

// Fills the kind table once; the registry calls it before any loading
// thread runs. Types are not recognised before it ran.
void BuildPrereqKindTable();
