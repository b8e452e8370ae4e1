/*
 * Applies the inherited modifier list to one unit, chosen either by type or as the unit that set
 * off the trigger. An empty m_UnitType selects the second way. The list and the common fields are
 * handled by the player result; the type and required owner are added here. Run settles the target
 * first, then creates and applies one instance per modifier, and logs at the end.
 */
#include "game/Triggers/TriggerResultModifierUnit.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Triggers/TriggerUnitLookup.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_ApplyGameModifierToUnit::CGameTriggerResult_ApplyGameModifierToUnit()
{
    SetInternalName("ApplyGameModifierToUnitResult", 1);
}

// Leaves m_ReqUnitOwner alone, so unless set elsewhere it stays -1 and any owner's unit can match.
// A null type becomes empty, which makes Run use the triggering unit.
void CGameTriggerResult_ApplyGameModifierToUnit::Init(int32_t playerID, const char* unitType)
{
    m_PlayerID = playerID;
    m_UnitType = unitType != nullptr ? unitType : "";
}

// UnitType leads the record, so the parent's Load cannot read it: it would take the type for the
// log text. Order matters here, but not in the XML, where fields are found by name and
// ReqUnitOwner comes after the notifier tile.
int CGameTriggerResult_ApplyGameModifierToUnit::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_UnitType);
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_ReqUnitOwner = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return LoadModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToUnit::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_UnitType);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_ReqUnitOwner);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return SaveModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToUnit::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "UnitType") == 0) {
        m_UnitType = text;
    } else if (::strcasecmp(name, "ReqUnitOwner") == 0) {
        m_ReqUnitOwner = ParseDataInt32(text);
    } else {
        return SetSharedField(name, value);
    }
    return 1;
}

int CGameTriggerResult_ApplyGameModifierToUnit::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // Holds the looked-up unit's reference until the function ends, while target is a plain
    // pointer to it. A unit passed in by the caller gets no extra reference.
    SmartPtr<CUnit> found;
    CUnit* target = unit;
    if (!m_UnitType.empty()) {
        // The search filters by m_ReqUnitOwner, not m_PlayerID. With a type set and owner 2, only
        // player 2's units qualify, and the unit passed to Run is ignored even if nothing is
        // found.
        found.Attach(FindTriggerUnitOfType(m_UnitType.c_str(), m_ReqUnitOwner, 1));
        target = found.Get();
    } else if (unit == nullptr) {
        return 0;
    }
    // Null here means that the type search found no unit. The modifiers are skipped, but the log
    // entry below is still written and the answer is 1.
    if (target != nullptr) {
        for (const COrvaneGameModifier* modifier : m_Modifiers) {
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(MakeInstance(modifier));
            if (instance) {
                world->ApplyGameModifierToObject(instance.Get(), target, nullptr);
            }
        }
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_ApplyGameModifierToUnit::WriteElementXML(CXMLFileCreator& writer,
                                                                  pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddTextElement(element, "UnitType", m_UnitType);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    writer.AddLongElement(element, "ReqUnitOwner", m_ReqUnitOwner);
    WriteModifiersXML(writer, element);
}
