/*
 * Holds one prerequisite of a definition and decides whether a player, a city or a unit meets it.
 * The Type text is turned into a kind through a table that BuildPrereqKindTable must fill before
 * the first SetType or Load. Each IsSatisfied function judges the kinds and targets that concern
 * it and hands back the caller's defaultResult for the rest. ArePrereqsSatisfied relies on this:
 * it asks all three with a default of 1 and combines the answers by kind.
 */
#include "game/Defs/PrereqType.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

namespace
{
// The position of a name is its kind number ("Tech" is 0, "Race" is 1), so the order must follow
// the KIND_ constants. A kind without a name here would leave a null pointer, which cannot become
// a table key.
constexpr const char* PREREQ_KIND_NAMES[CPrereqType::KIND_NONE] = {
    "Tech", "Race", "Allegiance", "Resource", "BuildingRequirement", "Alignment", "AbilityBonusOption",
    "UnitStat", "RestrictedAbilityBonusOption",
};

// Keys are matched exactly, unlike tags and targets: "tech" is not found. After the single fill
// nothing writes to the table, so lookups take no lock.
std::unordered_map<std::string, int32_t>& GetPrereqKindTable()
{
    static std::unordered_map<std::string, int32_t> table;
    return table;
}

std::once_flag g_PrereqKindTableOnce;

// Whether the faction chose the option ("SelAbilityBonusOption", any case).
bool HasPrereqSelectedOption(const CFactionConfig& faction, const std::string& option)
{
    return faction.HasAbilityBonusOption(option.c_str());
}

bool HasPrereqBuilding(const CCity& city, const std::string& improvement)
{
    return city.GetBuiltImprovementCount(improvement.c_str()) > 0;
}

// The city's amount of the resource: stored for a "Stored" resource, else
// its value per turn, as the players count theirs.
float GetPrereqCityResourceValue(const CCity& city, const CResourceType& type)
{
    return city.GetResourceValueOfType(type.GetInternalName());
}
} // namespace

void BuildPrereqKindTable()
{
    // May be called repeatedly and from several threads; the first call fills the table and the
    // others wait until it is done.
    std::call_once(g_PrereqKindTableOnce, [] {
        std::unordered_map<std::string, int32_t>& table = GetPrereqKindTable();
        for (int32_t kind = 0; kind < CPrereqType::KIND_NONE; ++kind) {
            table[PREREQ_KIND_NAMES[kind]] = kind;
        }
    });
}

CPrereqType::CPrereqType() = default;

CPrereqType::~CPrereqType() = default;

int CPrereqType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Needed when an object is loaded again: a Type missing from the table leaves m_Kind
    // untouched, so without the reset the old kind would live on.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into a local first, so that a failed read leaves m_Type as it was.
    std::string type;
    archive->ReadString(type);
    archive->ReadString(m_Target);
    archive->ReadString(m_Attribute);
    m_Value = archive->ReadFloat();
    if (archive->HasError()) {
        return 0;
    }
    // The kind from Type, without the Target preset: the record holds the
    // Target as it was.
    m_Type = type;
    const auto found = GetPrereqKindTable().find(m_Type);
    if (found != GetPrereqKindTable().end()) {
        m_Kind = found->second;
    }
    return 1;
}

int CPrereqType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The kind is saved as its text and not as its number, so renumbering the kinds does not
    // change what saved records mean.
    archive->WriteString(m_Type);
    archive->WriteString(m_Target);
    archive->WriteString(m_Attribute);
    archive->WriteFloat(m_Value);
    return 1;
}

CDataDefObject* CPrereqType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CPrereqType::AddChild(CDataDefObject*)
{
    return 0;
}

int CPrereqType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string_view tag(name);
    if (platform::EqualsNoCase(tag, "Type")) {
        // The preset overwrites the target, so a Target tag has to come after Type to count.
        // "AbilityBonusOption" presets "unit"; a later Target of "player" then makes it a question
        // about the faction.
        SetType(value);
        switch (m_Kind) {
        case KIND_TECH:
        case KIND_RACE:
        case KIND_ALLEGIANCE:
        case KIND_ALIGNMENT:
            SetTarget("player");
            break;
        case KIND_ABILITY_BONUS_OPTION:
        case KIND_UNIT_STAT:
            SetTarget("unit");
            break;
        // Resource, building and restricted-option prerequisites get no preset and keep the target
        // they have.
        default:
            break;
        }
    } else if (platform::EqualsNoCase(tag, "Target")) {
        SetTarget(value);
    } else if (platform::EqualsNoCase(tag, "Attribute")) {
        SetAttribute(value);
    } else if (platform::EqualsNoCase(tag, "Value")) {
        m_Value = ParseDefFloat(value);
    } else {
        return 0;
    }
    return 1;
}

HRESULT CPrereqType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CPrereqType::ClearData()
{
    Reset();
}

void CPrereqType::Reset()
{
    m_Target.clear();
    m_Attribute.clear();
    m_Value = 0.0f;
    m_Kind = KIND_NONE;
}

// Sets text and kind only; the target preset belongs to SetField. For a text the table lacks, the
// kind stays what it was.
void CPrereqType::SetType(const char* type)
{
    m_Type = DefText(type);
    const std::unordered_map<std::string, int32_t>& table = GetPrereqKindTable();
    const auto found = table.find(m_Type);
    if (found != table.end()) {
        m_Kind = found->second;
    }
}

void CPrereqType::SetTarget(const char* target)
{
    m_Target = DefText(target);
}

void CPrereqType::SetAttribute(const char* attribute)
{
    m_Attribute = DefText(attribute);
}

bool CPrereqType::IsPlayerTarget() const
{
    return platform::EqualsNoCase(m_Target, "player");
}

bool CPrereqType::IsUnitTarget() const
{
    return platform::EqualsNoCase(m_Target, "unit");
}

bool CPrereqType::IsCityTarget() const
{
    return platform::EqualsNoCase(m_Target, "city");
}

// Answers for the player side. Race, allegiance and alignment are judged whatever the target says,
// while options and buildings must target the player; resources and unit stats get defaultResult.
int CPrereqType::IsSatisfied(const CPlayer* player, int defaultResult) const
{
    switch (m_Kind) {
    case KIND_TECH:
        // Whether the player has learned it (no player, no manager: no).
        return IsSatisfiedForTechManager(CPlayer::GetTechManagerOf(player, nullptr), 0);
    case KIND_RACE:
    case KIND_ALLEGIANCE:
    case KIND_ALIGNMENT:
    case KIND_ABILITY_BONUS_OPTION:
    case KIND_RESTRICTED_ABILITY_BONUS_OPTION: {
        const bool optionKind = m_Kind == KIND_ABILITY_BONUS_OPTION || m_Kind == KIND_RESTRICTED_ABILITY_BONUS_OPTION;
        if (optionKind && !IsPlayerTarget()) {
            return defaultResult;
        }
        CFactionConfig* faction = player != nullptr ? player->GetFactionConfig() : nullptr;
        // Without a faction the answer is 0 even for a restricted option, although nothing was
        // selected.
        if (faction == nullptr) {
            return 0;
        }
        bool holds = false;
        if (m_Kind == KIND_RACE) {
            holds = platform::EqualsNoCase(faction->GetRaceInternalName(), m_Attribute);
        } else if (m_Kind == KIND_ALLEGIANCE) {
            holds = platform::EqualsNoCase(faction->GetAllegianceText(), m_Attribute);
        } else if (m_Kind == KIND_ALIGNMENT) {
            holds = platform::EqualsNoCase(faction->GetAlignmentText(), m_Attribute);
        } else {
            const bool selected = HasPrereqSelectedOption(*faction, m_Attribute);
            // The restricted kind is the reverse: it holds as long as the faction has not chosen
            // the option.
            holds = m_Kind == KIND_ABILITY_BONUS_OPTION ? selected : !selected;
        }
        // GetFactionConfig gave a reference; it is released only now because the texts compared
        // above belong to the faction.
        faction->Release();
        return holds ? 1 : 0;
    }
    case KIND_BUILDING_REQUIREMENT: {
        if (!IsPlayerTarget()) {
            return defaultResult;
        }
        if (player == nullptr) {
            return 0;
        }
        int found = 0;
        // One city with the building is enough, so the loop ends at the first hit. Each city's
        // reference is released before the next is fetched.
        for (uint32_t i = 0; i < player->GetNumCities() && found == 0; ++i) {
            CCity* city = player->GetCityByIndex(i);
            if (city == nullptr) {
                continue;
            }
            found = HasPrereqBuilding(*city, m_Attribute) ? 1 : 0;
            city->Release();
        }
        return found;
    }
    default:
        return defaultResult;
    }
}

int CPrereqType::IsSatisfiedForCity(const CCity* city, int defaultResult) const
{
    switch (m_Kind) {
    case KIND_RESOURCE: {
        if (city == nullptr) {
            return 0;
        }
        CResourceType* type = FindResourceType(m_Attribute.c_str());
        if (type == nullptr) {
            return 0;
        }
        const float amount = GetPrereqCityResourceValue(*city, *type);
        type->Release();
        // A Value of 0 asks for some of the resource: an amount of 0 fails and 0.5 passes. With
        // Value 5, an amount of exactly 5 passes.
        if (m_Value != 0.0f) {
            return amount >= m_Value ? 1 : 0;
        }
        return amount > 0.0f ? 1 : 0;
    }
    case KIND_BUILDING_REQUIREMENT:
        if (!IsCityTarget()) {
            return defaultResult;
        }
        return city != nullptr && HasPrereqBuilding(*city, m_Attribute) ? 1 : 0;
    case KIND_ABILITY_BONUS_OPTION:
        if (!IsCityTarget()) {
            return defaultResult;
        }
        // The city carries an option as a modifier instance it was granted.
        return city != nullptr && city->HasAbilityBonusOptionNamed(m_Attribute.c_str()) ? 1 : 0;
    default:
        return defaultResult;
    }
}

int CPrereqType::IsSatisfiedForUnit(const CUnit* unit, int defaultResult) const
{
    // The target is checked before the kind, so a prerequisite aimed elsewhere gets defaultResult
    // even when unit is null.
    if (!IsUnitTarget()) {
        return defaultResult;
    }
    switch (m_Kind) {
    case KIND_ABILITY_BONUS_OPTION:
    case KIND_RESTRICTED_ABILITY_BONUS_OPTION: {
        if (unit == nullptr) {
            return 0;
        }
        // Held through the unit's type or among the unit's own options.
        const bool held = unit->HasAbilityBonusOption(m_Attribute.c_str());
        // Comparing the two flags covers both kinds: the plain option passes when held (true ==
        // true), the restricted one when not held (false == false).
        return (m_Kind == KIND_ABILITY_BONUS_OPTION) == held ? 1 : 0;
    }
    case KIND_UNIT_STAT:
        if (unit == nullptr) {
            return 0;
        }
        // Here 0 has no special meaning: a stat of 0 meets a Value of 0, unlike a resource amount.
        return unit->GetUnitStat(m_Attribute.c_str()) >= m_Value ? 1 : 0;
    default:
        return defaultResult;
    }
}

int CPrereqType::IsSatisfiedForTechManager(const CTechManager* manager, int defaultResult) const
{
    // Comes before the kind check, so a missing manager or another target gives 0 and not
    // defaultResult, even for kinds other than Tech.
    if (!IsPlayerTarget() || manager == nullptr) {
        return 0;
    }
    if (m_Kind != KIND_TECH) {
        return defaultResult;
    }
    const char* tech = m_Attribute.c_str();
    return manager->HasTech(tech) != 0 && manager->IsTechUnlocked(tech) != 0 ? 1 : 0;
}

void CPrereqType::WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node element = creator.AddElement(parent, TAG);
    creator.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    // Type is written ahead of Target, so that reading the elements back in order lets the written
    // target replace the preset.
    creator.AddTextElement(element, "Type", m_Type);
    creator.AddTextElement(element, "Target", m_Target);
    creator.AddTextElement(element, "Attribute", m_Attribute);
    creator.AddFloatElement(element, "Value", double(m_Value));
}

// Prerequisites of one kind are alternatives, different kinds must all hold, and restricted
// options must each hold. With tech A known, tech B unknown and a matching race, the verdicts are
// Tech 1 and Race 1, so the result is 1. An empty list gives 1.
int ArePrereqsSatisfied(const std::vector<CPrereqType*>& prereqs, const CPlayer* player, const CCity* city,
                        const CUnit* unit)
{
    std::map<int32_t, int> verdicts;
    for (const CPrereqType* prereq : prereqs) {
        if (prereq == nullptr) {
            continue;
        }
        const int32_t kind = prereq->GetKind();
        const bool restricted = kind == CPrereqType::KIND_RESTRICTED_ABILITY_BONUS_OPTION;
        // emplace starts a kind's verdict at its first prerequisite and leaves it alone
        // afterwards. Plain kinds start at 0 and wait for a pass; restricted ones start at 1 and
        // wait for a failure.
        const auto inserted = verdicts.emplace(kind, restricted ? 1 : 0);
        // The default of 1 makes a check that does not apply neutral. One that does apply fails on
        // a null subject: a resource prerequisite without a city gives 0.
        const bool passes = prereq->IsSatisfied(player, 1) != 0 && prereq->IsSatisfiedForCity(city, 1) != 0 &&
                            prereq->IsSatisfiedForUnit(unit, 1) != 0;
        if (restricted && !passes) {
            inserted.first->second = 0;
        } else if (!restricted && passes) {
            inserted.first->second = 1;
        }
    }
    for (const auto& verdict : verdicts) {
        if (verdict.second == 0) {
            return 0;
        }
    }
    return 1;
}
