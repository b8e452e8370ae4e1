/*
 * Loads, saves and parses a typed number, and provides the two helpers its owners use while
 * reading XML. For a child tag, NewPriorityForTag creates the object, SetField fills it from text,
 * and AddPendingPriority puts it into the owner's keyed list. Load and Save carry the type before
 * the value and must stay in step.
 */
#include "game/AI/AIPriority.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

int CAIPriority::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Clearing before the base load means that a failure there leaves value 0 and an empty type,
    // not data from an earlier load.
    ClearData();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Type);
    m_PriorityValue = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CAIPriority::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Type);
    archive->WriteFloat(m_PriorityValue);
    return 1;
}

int CAIPriority::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "PriorityValue")) {
        m_PriorityValue = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "Type")) {
        m_Type = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

void CAIPriority::ClearData()
{
    m_PriorityValue = 0.0f;
    m_Type.clear();
}

int AddPendingPriority(CAIKeyedDefs<CAIPriority>& priorities, CDataDefObject* child)
{
    // The type ID is checked first as a cheap filter; the dynamic_cast below then proves the class
    // before the pointer is used as a priority.
    if (child == nullptr || child->GetTypeID() != CAIPriority::TYPE_ID) {
        return 0;
    }
    auto* priority = dynamic_cast<CAIPriority*>(child);
    if (priority == nullptr) {
        return 0;
    }
    priorities.AddPending(priority);
    return 1;
}

CDataDefObject* NewPriorityForTag(const char* tag)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CAIPriority::TAG)) {
        return nullptr;
    }
    return NewOwnedDefChild<CAIPriority>();
}
