/*
 * Fills, stores and saves one option of an ability bonus. Text input arrives through SetField for
 * plain values and through CreateChild and AddChild for owned children, while Load and Save move
 * the same data through a binary archive whose layout depends on its version. Children are sorted
 * into four lists by type id, with one reference held on each, and each path that empties the
 * option ends in ReleaseChildren. The tag table, the SetField switch and the order of fields in
 * Load and Save must be kept in step by hand.
 */
#include "game/Defs/AbilityBonusOption.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"

#include <iterator>
#include <string>
#include <unordered_map>

namespace
{
// The position of a tag here is the case number in SetField: "Cost" is fourth, so it maps to 3.
// Inserting or moving a tag shifts the numbers after it, and the switch must follow.
constexpr const char* ABILITY_OPTION_TAGS[] = {
    "DisplayName", "Description", "Icon", "Cost", "Likelihood", "RarityDisplay", "SpellbookRank",
    "RequiredLevel", "MinimumLevel", "AdditionalTrainingTurns", "IsCombatAbility", "HideWhenUpgraded",
    "CombatRating", "SupportedUnitModelType", "Type",
};

// The child tags an option owns, by the order of its record.
constexpr const char* ABILITY_OPTION_REQUIREMENT_TAG = "ProductionRequirement";
constexpr const char* ABILITY_OPTION_PREREQ_TAG = "Prereq";
constexpr const char* ABILITY_OPTION_MODIFIER_TAG = "GameModifier";
constexpr const char* ABILITY_OPTION_AI_TAG = "AIData";

// Built from the table on the first call and only read afterwards; the language guarantees that a
// static local is initialised once even when threads race.
const std::unordered_map<std::string, int32_t>& GetAbilityOptionTagMap()
{
    static const std::unordered_map<std::string, int32_t> map = [] {
        std::unordered_map<std::string, int32_t> built;
        for (size_t i = 0; i < std::size(ABILITY_OPTION_TAGS); ++i) {
            built.emplace(ABILITY_OPTION_TAGS[i], int32_t(i));
        }
        return built;
    }();
    return map;
}

// Returns 0 for a tag without a row in the type table, so callers can take 0 as "no such type".
int32_t GetAbilityOptionChildTypeID(const char* tag)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    return row != nullptr ? row->typeID : 0;
}
} // namespace

CAbilityBonusOption::CAbilityBonusOption()
{
    Reset();
}

CAbilityBonusOption::~CAbilityBonusOption()
{
    ReleaseChildren();
}

// After the base, for an archive of version v:
//  1. DisplayName, Description, CachedText, Icon, AbilityBonusName.
//  2. RarityDisplay when v >= 38; Type when v >= 185.
//  3. Cost, Likelihood, SpellbookRank.
//  4. RequiredLevel when v >= 30; MinimumLevel when v >= 118; TypeHash when
//     v >= 185.
//  5. AdditionalTrainingTurns (float32).
//  6. IsCombatAbility when v >= 69; HideWhenUpgraded when v >= 96.
//  7. The production requirements, prerequisites and modifiers, each an
//     int32 count and the children's records.
//  8. CombatRating when v >= 94.
//  9. SupportedUnitModelTypes when v >= 178 (count and texts).
// 10. The AI hints when v >= 29 (count and "AIData" children).
int CAbilityBonusOption::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The child readers below append, so without this a second Load would add its children to
    // those of the first.
    ReleaseChildren();
    // Each test below skips a field the archive does not hold, leaving the member as it was. An
    // archive of version 100, for example, supplies RarityDisplay, RequiredLevel, both flags,
    // CombatRating and the AI hints, but not Type, MinimumLevel, TypeHash or the model types.
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_DisplayName, &m_Description, &m_CachedText, &m_Icon, &m_AbilityBonusName}) {
        archive->ReadString(*text);
    }
    if (version >= 38) {
        archive->ReadString(m_RarityDisplay);
    }
    if (version >= 185) {
        archive->ReadString(m_Type);
    }
    m_Cost = archive->ReadInt32();
    m_Likelihood = archive->ReadInt32();
    m_SpellbookRank = archive->ReadInt32();
    if (version >= 30) {
        m_RequiredLevel = archive->ReadInt32();
    }
    if (version >= 118) {
        m_MinimumLevel = archive->ReadInt32();
    }
    if (version >= 185) {
        // Taken from the record as stored, not computed again from the Type text read above.
        m_TypeHash = archive->ReadInt32();
    }
    m_AdditionalTrainingTurns = archive->ReadFloat();
    if (version >= 69) {
        m_IsCombatAbility = archive->ReadInt32();
    }
    if (version >= 96) {
        m_HideWhenUpgraded = archive->ReadInt32();
    }
    // Stops at the first list that fails, since the position of whatever follows it is then
    // unknown. The option stays partly filled on a 0 result, and the lists already read are kept
    // until the next release.
    if (!AppendTaggedDefChildren(archive, ABILITY_OPTION_REQUIREMENT_TAG, m_ProductionRequirements) ||
        !AppendTaggedDefChildren(archive, ABILITY_OPTION_PREREQ_TAG, m_Prereqs) ||
        !AppendTaggedDefChildren(archive, ABILITY_OPTION_MODIFIER_TAG, m_Modifiers)) {
        return 0;
    }
    if (version >= 94) {
        m_CombatRating = archive->ReadInt32();
    }
    // Emptied whatever the version, so that an older archive leaves the list empty, which means
    // that every model type is supported.
    m_SupportedUnitModelTypes.clear();
    if (version >= 178) {
        AppendDefStrings(archive, m_SupportedUnitModelTypes);
    }
    if (version >= 29 && !AppendTaggedDefChildren(archive, ABILITY_OPTION_AI_TAG, m_AIData)) {
        return 0;
    }
    // The plain reads above are not checked one by one; a stream that ended early shows up here
    // through the archive's error state.
    return archive->HasError() ? 0 : 1;
}

// Writes every field without a version test, in the order Load expects from version 185 on. A new
// field needs a write here and, at the same place in Load, a read behind a test for the version
// that brings it in.
int CAbilityBonusOption::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text :
         {&m_DisplayName, &m_Description, &m_CachedText, &m_Icon, &m_AbilityBonusName, &m_RarityDisplay, &m_Type}) {
        archive->WriteString(*text);
    }
    for (int32_t value : {m_Cost, m_Likelihood, m_SpellbookRank, m_RequiredLevel, m_MinimumLevel, m_TypeHash}) {
        archive->WriteInt32(value);
    }
    archive->WriteFloat(m_AdditionalTrainingTurns);
    archive->WriteInt32(m_IsCombatAbility);
    archive->WriteInt32(m_HideWhenUpgraded);
    if (WriteDefChildren(archive, m_ProductionRequirements) == 0 || WriteDefChildren(archive, m_Prereqs) == 0 ||
        WriteDefChildren(archive, m_Modifiers) == 0) {
        return 0;
    }
    archive->WriteInt32(m_CombatRating);
    archive->WriteStringVector(m_SupportedUnitModelTypes);
    if (WriteDefChildren(archive, m_AIData) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CAbilityBonusOption::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    const int32_t typeID = child->GetTypeID();
    std::vector<CDataDefObject*>* list = nullptr;
    if (typeID == GetAbilityOptionChildTypeID(ABILITY_OPTION_MODIFIER_TAG)) {
        list = &m_Modifiers;
    } else if (typeID == GetAbilityOptionChildTypeID(ABILITY_OPTION_PREREQ_TAG)) {
        list = &m_Prereqs;
    } else if (typeID == GetAbilityOptionChildTypeID(ABILITY_OPTION_REQUIREMENT_TAG)) {
        list = &m_ProductionRequirements;
    } else if (typeID == GetAbilityOptionChildTypeID(ABILITY_OPTION_AI_TAG)) {
        list = &m_AIData;
    } else {
        // Refused before any reference is added, so the caller's count is unchanged.
        return 0;
    }
    // The list's own reference; the one the caller holds stays the caller's to release.
    child->AddRef();
    list->push_back(child);
    return 1;
}

// Only makes the child and does not attach it: the caller fills it and passes it to AddChild.
CDataDefObject* CAbilityBonusOption::CreateChild(const char* tag, const char* name)
{
    const int32_t typeID = GetAbilityOptionChildTypeID(tag);
    for (const char* owned : {ABILITY_OPTION_MODIFIER_TAG, ABILITY_OPTION_PREREQ_TAG,
                              ABILITY_OPTION_REQUIREMENT_TAG, ABILITY_OPTION_AI_TAG}) {
        // The test for 0 matters because an unknown tag and an owned tag without a row would both
        // give 0 and seem to match.
        if (typeID != 0 && typeID == GetAbilityOptionChildTypeID(owned)) {
            return CreateUnlistedDataDef(owned, name);
        }
    }
    return nullptr;
}

int CAbilityBonusOption::SetField(const char* name, const char* value)
{
    // An empty value is refused as well, so an empty element cannot blank a text that was set
    // earlier.
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    const auto& map = GetAbilityOptionTagMap();
    const auto found = map.find(name);
    if (found == map.end()) {
        return 0;
    }
    switch (found->second) {
    // The two texts go through their setters, so that the cached text is dropped along with the
    // old wording.
    case 0: SetDisplayName(value); break;
    case 1: SetDescription(value); break;
    case 2: m_Icon = value; break;
    case 3: m_Cost = ParseDefInt(value); break;
    case 4: m_Likelihood = ParseDefInt(value); break;
    case 5: m_RarityDisplay = value; break;
    case 6: m_SpellbookRank = ParseDefInt(value); break;
    case 7: m_RequiredLevel = ParseDefInt(value); break;
    case 8: m_MinimumLevel = ParseDefInt(value); break;
    case 9: m_AdditionalTrainingTurns = ParseDefFloat(value); break;
    case 10: m_IsCombatAbility = ParseDefInt(value); break;
    case 11: m_HideWhenUpgraded = ParseDefInt(value); break;
    case 12: m_CombatRating = ParseDefInt(value); break;
    // The one tag that adds instead of replacing: two elements with different model types leave
    // both in the list.
    case 13: m_SupportedUnitModelTypes.emplace_back(value); break;
    // Reached by "Type" alone, index 14. A tag added to the table without a case of its own would
    // also land here and overwrite the type.
    default: SetType(value); break;
    }
    return 1;
}

// Passes the call to the AI hints only and ignores what they return; the other three child lists
// are not visited.
int CAbilityBonusOption::OnEndLoadData()
{
    for (CDataDefObject* hint : m_AIData) {
        hint->OnEndLoadData();
    }
    return 1;
}

void CAbilityBonusOption::ClearData()
{
    Reset();
}

// Serves the constructor as well as ClearData, so a new member needs its default here even when it
// has one in the class.
void CAbilityBonusOption::Reset()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_CachedText.clear();
    m_Icon.clear();
    m_Cost = 0;
    m_Likelihood = 0;
    m_RarityDisplay.clear();
    // -1 means "not set" for the rank and the levels, whereas cost, likelihood and rating start at
    // 0.
    m_SpellbookRank = -1;
    m_CombatRating = 0;
    m_RequiredLevel = -1;
    m_MinimumLevel = -1;
    // Set directly rather than through SetType, so the hash is -1 while the text reads "Unknown",
    // until SetType or Load gives it a value.
    m_TypeHash = -1;
    m_Type = "Unknown";
    m_AdditionalTrainingTurns = 0.0f;
    m_AbilityBonusName.clear();
    m_IsCombatAbility = 0;
    m_HideWhenUpgraded = 1;
    m_SupportedUnitModelTypes.clear();
    ReleaseChildren();
}

void CAbilityBonusOption::SetDisplayName(const char* text)
{
    m_DisplayName = DefText(text);
    m_CachedText.clear();
}

void CAbilityBonusOption::SetDescription(const char* text)
{
    m_Description = DefText(text);
    m_CachedText.clear();
}

// Text and hash change together here; writing m_Type alone would leave the hash of the former type
// behind.
void CAbilityBonusOption::SetType(const char* text)
{
    m_Type = DefText(text);
    m_TypeHash = HashDefName(m_Type.c_str());
}

void CAbilityBonusOption::SetAbilityBonusName(const char* name)
{
    m_AbilityBonusName = DefText(name);
}

void CAbilityBonusOption::SetCachedText(const char* text)
{
    m_CachedText = DefText(text);
}

CDataDefObject* CAbilityBonusOption::GetModifier(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Modifiers.size()) {
        return nullptr;
    }
    // Lets the caller keep the modifier even after the option releases its children. With three
    // modifiers, indexes 0 to 2 get here, while -1 and 3 return null above.
    m_Modifiers[size_t(index)]->AddRef();
    return m_Modifiers[size_t(index)];
}

// Gives up the option's reference on each child; a child that someone else still holds lives on. A
// new child list must be added here, or its references would leak on Reset, Load and destruction.
void CAbilityBonusOption::ReleaseChildren()
{
    ReleaseDefChildren(m_ProductionRequirements);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_Modifiers);
    ReleaseDefChildren(m_AIData);
}

// The returned map is not needed: the call is made so that the static is built now instead of
// during the first SetField.
void BuildAbilityBonusOptionTagMap()
{
    GetAbilityOptionTagMap();
}
