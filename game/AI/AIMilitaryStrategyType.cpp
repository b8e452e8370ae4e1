/*
 * Keeps one process-wide list of equipment preferences and fills each record from named texts or
 * from an archive. SetField turns a name into an index through a map filled once, and the index
 * picks a text or a weight slot. OnEndLoadData derives the preferred category from the weights, so
 * it has to follow the last SetField. The free functions at the end pass their work to the shared
 * list.
 */
#include "game/AI/AIMilitaryStrategyType.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDefList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>

namespace
{
// Element names in field order: the three texts, then weights 0 to 4.
const char* const STRATEGY_FIELD_NAMES[] = {"DisplayName",       "Description",      "Icon",
                                            "PrefMult_Mount",    "PrefMult_Bow",     "PrefMult_Piercing",
                                            "PrefMult_Cutting",  "PrefMult_Blunt"};
// Subtracted from a field index to give the weight slot: "PrefMult_Cutting" has index 6, so it
// lands in slot 3.
constexpr int STRATEGY_FIRST_WEIGHT_FIELD = 3;

std::map<std::string, int>& GetStrategyFieldMap()
{
    static std::map<std::string, int> names;
    return names;
}

std::once_flag g_StrategyFieldNamesOnce;

CAIDefList<CAIMilitaryStrategyType>& GetAIMilitaryStrategyTypeList()
{
    // Built on first use and not deleted here, so its destructor does not run at exit and pointers
    // to it stay valid.
    static auto* list =
        new CAIDefList<CAIMilitaryStrategyType>("AIMilitaryStrategyType", AI_DEF_LIST_CREATION_ORDER);
    return *list;
}
} // namespace

void InitAIMilitaryStrategyTypeFieldNames()
{
    // Concurrent first callers wait here until the map is full. After that SetField only looks
    // names up, so it needs no lock.
    std::call_once(g_StrategyFieldNamesOnce, [] {
        for (int index = 0; index < int(std::size(STRATEGY_FIELD_NAMES)); ++index) {
            GetStrategyFieldMap()[STRATEGY_FIELD_NAMES[index]] = index;
        }
    });
}

int CAIMilitaryStrategyType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    archive->ReadString(m_Icon);
    for (float& weight : m_Weights) {
        weight = archive->ReadFloat();
    }
    // An older record ends after the weights; reading on would consume bytes of whatever follows.
    // The member is then left as it was until OnEndLoadData runs.
    if (archive->GetVersion() >= VERSION_PREFERRED_CATEGORY) {
        m_PreferredCategory = archive->ReadInt32();
    }
    // The reads are not tested one by one, so after a 0 the members may hold a mix of old and new
    // values.
    return archive->HasError() ? 0 : 1;
}

int CAIMilitaryStrategyType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteString(m_Icon);
    for (float weight : m_Weights) {
        archive->WriteFloat(weight);
    }
    archive->WriteInt32(m_PreferredCategory);
    return 1;
}

int CAIMilitaryStrategyType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    InitAIMilitaryStrategyTypeFieldNames();
    // A lookup with find, since operator[] would insert an unknown name with index 0 and send its
    // text to the display name.
    const auto found = GetStrategyFieldMap().find(name);
    if (found == GetStrategyFieldMap().end()) {
        return 0;
    }
    switch (found->second) {
    case 0:
        m_DisplayName = value;
        break;
    case 1:
        m_Description = value;
        break;
    case 2:
        m_Icon = value;
        break;
    default:
        m_Weights[found->second - STRATEGY_FIRST_WEIGHT_FIELD] = ParseDefFloat(value);
        break;
    }
    return 1;
}

int CAIMilitaryStrategyType::OnEndLoadData()
{
    // Weights 1, 2, 2, 0.5, 0 give 2 and so category 1. The exact comparison below works because
    // this value is a copy of one of the weights or 0.
    const float largest = std::max(0.0f, *std::max_element(std::begin(m_Weights), std::end(m_Weights)));
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        if (m_Weights[category] == largest) {
            m_PreferredCategory = category;
            break;
        }
    }
    return 1;
}

void CAIMilitaryStrategyType::ClearData()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_Icon.clear();
    std::fill(std::begin(m_Weights), std::end(m_Weights), 1.0f);
    m_PreferredCategory = -1;
}

float CAIMilitaryStrategyType::GetPreferenceWeight(int32_t category) const
{
    if (category < 0 || category >= CATEGORY_COUNT) {
        return 0.0f;
    }
    return m_Weights[category];
}

CAIMilitaryStrategyType* GetAIMilitaryStrategyTypeByIndex(int32_t index)
{
    return GetAIMilitaryStrategyTypeList().GetAt(index);
}

int32_t GetAIMilitaryStrategyTypeCount()
{
    return int32_t(GetAIMilitaryStrategyTypeList().GetCount());
}

CAIMilitaryStrategyType* FindAIMilitaryStrategyTypeByName(const char* name)
{
    return GetAIMilitaryStrategyTypeList().FindByName(name);
}

CAIMilitaryStrategyType* FindOrCreateAIMilitaryStrategyType(const char* name)
{
    return GetAIMilitaryStrategyTypeList().FindOrCreate(name);
}

int SaveAIMilitaryStrategyTypes(CSaveArchive* archive)
{
    // The list takes a reference, so a null archive must be turned away before it is dereferenced.
    return archive != nullptr ? GetAIMilitaryStrategyTypeList().SaveAll(*archive) : 0;
}

int LoadAIMilitaryStrategyTypes(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIMilitaryStrategyTypeList().LoadAll(*archive) : 0;
}

int32_t FinishLoadingAIMilitaryStrategyTypes()
{
    return GetAIMilitaryStrategyTypeList().EndLoadAll();
}

void ResetAIMilitaryStrategyTypes()
{
    GetAIMilitaryStrategyTypeList().ClearPass();
}

void ClearAIMilitaryStrategyTypes()
{
    GetAIMilitaryStrategyTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateAIMilitaryStrategyTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetAIMilitaryStrategyTypeList());
}
