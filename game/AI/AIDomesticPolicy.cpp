/*
 * Holds the home-policy numbers of a personality and fills them from XML text or from an archive.
 * For XML, SetField turns the element name into an index through a shared map, then a switch picks
 * the member and its parser. The map is filled once, either by the registry or by the first
 * SetField, and is only read afterwards. Load and Save use the same fixed field order.
 */
#include "game/AI/AIDomesticPolicy.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"

#include <iterator>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Each value is the position of its element name in DOMESTIC_POLICY_FIELD_NAMES:
// "GoodieHutPriority" sits at index 1, which is DOMESTIC_GOODIE_HUT. Both must be reordered or
// extended together, or a text lands in the wrong member.
enum EDomesticPolicyField
{
    DOMESTIC_CITY_TILE_DISTANCE,
    DOMESTIC_GOODIE_HUT,
    DOMESTIC_QUESTING,
    DOMESTIC_RECRUITING,
};

const char* const DOMESTIC_POLICY_FIELD_NAMES[] = {"CityTileDistancePreference", "GoodieHutPriority",
                                                   "QuestingPriority", "RecruitingPriority"};

std::map<std::string, int>& GetDomesticPolicyFieldMap()
{
    static std::map<std::string, int> names;
    return names;
}

std::once_flag g_DomesticPolicyFieldNamesOnce;
} // namespace

void InitAIDomesticPolicyFieldNames()
{
    std::call_once(g_DomesticPolicyFieldNamesOnce, [] {
        for (int index = 0; index < int(std::size(DOMESTIC_POLICY_FIELD_NAMES)); ++index) {
            GetDomesticPolicyFieldMap()[DOMESTIC_POLICY_FIELD_NAMES[index]] = index;
        }
    });
}

int CAIDomesticPolicy::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_CityTileDistancePreference = archive->ReadInt32();
    m_GoodieHutPriority = archive->ReadFloat();
    m_QuestingPriority = archive->ReadFloat();
    m_RecruitingPriority = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CAIDomesticPolicy::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_CityTileDistancePreference);
    archive->WriteFloat(m_GoodieHutPriority);
    archive->WriteFloat(m_QuestingPriority);
    archive->WriteFloat(m_RecruitingPriority);
    return 1;
}

CDataDefObject* CAIDomesticPolicy::CreateChild(const char*, const char*)
{
    return nullptr;
}

int CAIDomesticPolicy::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    // A policy made outside the registry (a test, a tool) must not find the
    // map empty.
    InitAIDomesticPolicyFieldNames();
    // The map compares with plain std::string order, so "questingpriority" is not found and
    // returns 0, leaving the policy unchanged.
    const auto found = GetDomesticPolicyFieldMap().find(name);
    if (found == GetDomesticPolicyFieldMap().end()) {
        return 0;
    }
    switch (found->second) {
    case DOMESTIC_CITY_TILE_DISTANCE:
        m_CityTileDistancePreference = ParseDefInt(value);
        break;
    case DOMESTIC_GOODIE_HUT:
        m_GoodieHutPriority = ParseDefFloat(value);
        break;
    case DOMESTIC_QUESTING:
        m_QuestingPriority = ParseDefFloat(value);
        break;
    case DOMESTIC_RECRUITING:
        m_RecruitingPriority = ParseDefFloat(value);
        break;
    default:
        return 0;
    }
    return 1;
}

// These are the header's member initialisers again, so a cleared policy equals a new one. Questing
// is the one priority that starts at 0.
void CAIDomesticPolicy::ClearData()
{
    m_CityTileDistancePreference = 6;
    m_GoodieHutPriority = 1.0f;
    m_QuestingPriority = 0.0f;
    m_RecruitingPriority = 1.0f;
}
