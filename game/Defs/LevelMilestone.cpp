#include "game/Defs/LevelMilestone.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DefTextPool.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
// Stats a milestone of the sample data gives at most: one allocation each.
constexpr size_t LEVEL_MILESTONE_STAT_RESERVE = 8;

// Any letter case. The data spells the name as given nearly always: an exact
// compare settles it at memcmp speed, letter by letter only when it fails.
bool IsMilestoneTag(std::string_view tag, std::string_view wanted)
{
    return tag == wanted || platform::EqualsNoCase(tag, wanted);
}

// The pooled text of a stat name. Each unit type's milestones name the same
// few stats, in the same order: the names this thread pooled last are
// compared first, and only a name not among them is handed to the pool,
// whose look-up hashes it. Pooled texts never move, so the pointers stay good.
const std::string& PoolStatName(std::string_view statName)
{
    thread_local std::array<const std::string*, LEVEL_MILESTONE_STAT_RESERVE> recent{};
    thread_local size_t next = 0;
    for (const std::string* name : recent) {
        if (name != nullptr && std::string_view(*name) == statName) {
            return *name;
        }
    }
    const std::string& pooled = PoolDefText(statName);
    recent[next] = &pooled;
    next = (next + 1) % recent.size();
    return pooled;
}
} // namespace

CLevelMilestone::CLevelMilestone() = default;

CLevelMilestone::CLevelMilestone(const CLevelMilestone& other)
    : CDataDefObject(), m_Level(other.m_Level), m_StatValues(other.m_StatValues)
{
    SetTagName(other.GetTagName());
    SetTypeID(other.GetTypeID());
}

CLevelMilestone::~CLevelMilestone() = default;

int CLevelMilestone::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string_view name;
    archive->ReadStringView(name);
    m_Level = archive->ReadUInt32();
    m_StatValues.clear();
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    if (count > MAX_STORED_STATS) {
        archive->SetError("LevelMilestone: more stats than a milestone can hold");
    }
    m_StatValues.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string_view stat;
        archive->ReadStringView(stat);
        const float value = archive->ReadFloat();
        // A stream written by this class is sorted and each name is once in
        // it: every value then lands at the end.
        SetStatValue(stat, value);
    }
    if (archive->HasError()) {
        return 0;
    }
    SetInternalName(std::string(name).c_str(), 1);
    return 1;
}

int CLevelMilestone::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteCString(GetInternalName());
    archive->WriteUInt32(m_Level);
    archive->WriteInt32(int32_t(m_StatValues.size()));
    for (const SLevelStatValue& entry : m_StatValues) {
        archive->WriteString(*entry.name);
        archive->WriteFloat(entry.value);
    }
    return 1;
}

CDataDefObject* CLevelMilestone::FindChild(const char*, const char*)
{
    return nullptr;
}

int CLevelMilestone::AddChild(CDataDefObject*)
{
    return 0;
}

int CLevelMilestone::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 1;
    }
    // Measured once, not again by each compare and by the stat insert.
    const std::string_view tag(name);
    if (IsMilestoneTag(tag, "InternalName")) {
        SetInternalName(value, 0);
    } else if (IsMilestoneTag(tag, "Level")) {
        m_Level = uint32_t(ParseDefInt(value));
    } else {
        SetStatValue(tag, ParseDefFloat(value));
    }
    return 1;
}

HRESULT CLevelMilestone::WriteXML(const char*, int)
{
    return E_FAIL;
}

int CLevelMilestone::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    pugi::xml_node element = writer.AddElement(parent, TAG);
    if (!element) {
        return -1;
    }
    // Added even when empty: a copied milestone has no name, and the
    // reader then names it after its tag.
    element.append_attribute("InternalName").set_value(GetInternalName());
    writer.AddLongElement(element, "Level", int32_t(m_Level));
    for (const SLevelStatValue& entry : m_StatValues) {
        writer.AddFloatElement(element, entry.name->c_str(), entry.value);
    }
    return 0;
}

bool CLevelMilestone::HasStat(const char* statName) const
{
    if (statName == nullptr) {
        return false;
    }
    const auto found = LowerBound(statName);
    return found != m_StatValues.end() && *found->name == statName;
}

float CLevelMilestone::GetStatValue(const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    const auto found = LowerBound(statName);
    if (found != m_StatValues.end() && *found->name == statName) {
        return found->value;
    }
    return GetUnitStatDefaultValue(statName);
}

void CLevelMilestone::SetStatValue(const char* statName, float value)
{
    if (statName != nullptr) {
        SetStatValue(std::string_view(statName), value);
    }
}

std::vector<SLevelStatValue>::const_iterator CLevelMilestone::LowerBound(std::string_view statName) const
{
    return std::lower_bound(m_StatValues.begin(), m_StatValues.end(), statName,
                            [](const SLevelStatValue& entry, std::string_view name) { return *entry.name < name; });
}

void CLevelMilestone::SetStatValue(std::string_view statName, float value)
{
    if (m_StatValues.capacity() == 0) {
        m_StatValues.reserve(LEVEL_MILESTONE_STAT_RESERVE);
    }
    const auto found = LowerBound(statName);
    if (found != m_StatValues.end() && *found->name == statName) {
        m_StatValues[size_t(found - m_StatValues.begin())].value = value;
        return;
    }
    m_StatValues.insert(found, SLevelStatValue{&PoolStatName(statName), value});
}
