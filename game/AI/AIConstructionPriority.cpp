/*
 * Keeps a city level with a set of named priorities and turns a list of names into one multiplier.
 * Children added while definitions are parsed wait until OnEndLoadData files them under their
 * internal names; Load takes the set from an archive instead.
 */
#include "game/AI/AIConstructionPriority.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "platform/os/AsciiText.h"

int CAIConstructionPriority::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_CityLevel);
    // A failed read of the level stops here, before the priorities are read from the same stream.
    if (archive->HasError() || !m_Priorities.Load(archive)) {
        return 0;
    }
    return 1;
}

int CAIConstructionPriority::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_CityLevel);
    return m_Priorities.Save(archive);
}

int CAIConstructionPriority::AddChild(CDataDefObject* child)
{
    return AddPendingPriority(m_Priorities, child);
}

CDataDefObject* CAIConstructionPriority::CreateChild(const char* tag, const char*)
{
    return NewPriorityForTag(tag);
}

int CAIConstructionPriority::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "CityLevel")) {
        m_CityLevel = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

int CAIConstructionPriority::OnEndLoadData()
{
    m_Priorities.FilePending([](const CAIPriority& priority) { return std::string(priority.GetInternalName()); });
    return 1;
}

void CAIConstructionPriority::Clear()
{
    m_CityLevel.clear();
    m_Priorities.Clear();
}

// Values are added, not multiplied: priorities of 2 and 3 give 5, and a name listed twice counts
// twice. The found flag tells a real sum of 0 from no match, which gives 1.0.
float CAIConstructionPriority::GetPriorityMultiplier(const std::vector<std::string>& names) const
{
    float sum = 0.0f;
    bool found = false;
    for (const std::string& name : names) {
        if (const CAIPriority* priority = m_Priorities.Find(name.c_str())) {
            sum += priority->GetPriorityValue();
            found = true;
        }
    }
    return found ? sum : 1.0f;
}
