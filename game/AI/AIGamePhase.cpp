/*
 * Reads a phase's turn end and priorities from definition fields or from an archive, and writes
 * them back to one. Children from definitions wait in the keyed container until OnEndLoadData
 * files them, so lookups miss them before that. An archive load files its entries directly.
 */
#include "game/AI/AIGamePhase.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

int CAIGamePhase::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Must mirror the order in Save: base record, turn end, priorities. A failure here can leave
    // the phase partly filled.
    m_TurnEnd = archive->ReadInt32();
    if (archive->HasError() || !m_Priorities.Load(archive)) {
        return 0;
    }
    return 1;
}

int CAIGamePhase::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_TurnEnd);
    return m_Priorities.Save(archive);
}

int CAIGamePhase::AddChild(CDataDefObject* child)
{
    return AddPendingPriority(m_Priorities, child);
}

CDataDefObject* CAIGamePhase::CreateChild(const char* tag, const char*)
{
    return NewPriorityForTag(tag);
}

int CAIGamePhase::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "AIGamePhaseTurnEnd")) {
        m_TurnEnd = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

int CAIGamePhase::OnEndLoadData()
{
    // Keys are taken only now, as the names and types arrive after the children were added.
    m_Priorities.FilePending([](const CAIPriority& priority) { return std::string(priority.GetInternalName()); },
                             [](const CAIPriority& priority) { return !priority.GetType().empty(); });
    return 1;
}

void CAIGamePhase::Clear()
{
    m_TurnEnd = 0;
    m_Priorities.Clear();
}
