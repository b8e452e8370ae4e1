#include "game/Defs/LevelMilestone.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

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
    std::string name;
    archive->ReadString(name);
    m_Level = archive->ReadUInt32();
    m_StatValues.clear();
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string stat;
        archive->ReadString(stat);
        m_StatValues[stat] = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    SetInternalName(name.c_str(), 1);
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
    for (const auto& entry : m_StatValues) {
        archive->WriteString(entry.first);
        archive->WriteFloat(entry.second);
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
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Level")) {
        m_Level = uint32_t(ParseDefInt(value));
    } else {
        m_StatValues[name] = ParseDefFloat(value);
    }
    return 1;
}

HRESULT CLevelMilestone::WriteXML(const char*, int)
{
    return E_FAIL;
}

bool CLevelMilestone::HasStat(const char* statName) const
{
    return statName != nullptr && m_StatValues.count(statName) != 0;
}

float CLevelMilestone::GetStatValue(const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    const auto found = m_StatValues.find(statName);
    return found != m_StatValues.end() ? found->second : 0.0f;
}

void CLevelMilestone::SetStatValue(const char* statName, float value)
{
    if (statName != nullptr) {
        m_StatValues[statName] = value;
    }
}
