/*
 * Sets one AI behavior on all of a player's units that are not destroyed. The behavior is held in
 * m_Behavior, filled from the trigger file through CreateChild and AddChild or from an archive by
 * Load, and may be absent. Run finds the player by m_PlayerID in the world and walks its units,
 * handing each the held behavior. Save and WriteElementXML write the plain fields first and the
 * behavior last.
 */
#include "game/Triggers/TriggerResultOverrideBehavior.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Objects/Unit.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_AIOverrideAllUnitBehavior::CGameTriggerResult_AIOverrideAllUnitBehavior()
{
    SetInternalName("AIOverrideAllUnitBehaviorResult", 1);
}

int CGameTriggerResult_AIOverrideAllUnitBehavior::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    // Stops before the behavior is read from an archive that has already failed, so the behavior
    // held so far stays in place.
    if (archive->HasError()) {
        return 0;
    }
    CAIUnitBehavior* behavior = nullptr;
    if (LoadAIUnitBehaviorSlot(archive, behavior) == 0) {
        return 0;
    }
    // The slot takes its own reference, so the one that came with the loaded behavior is released
    // just after. Releasing first could destroy the object before the slot holds it. A record
    // without a behavior gives null here, which empties the slot.
    m_Behavior.Set(behavior);
    if (behavior != nullptr) {
        behavior->Release();
    }
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_AIOverrideAllUnitBehavior::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    // Called even when there is no behavior, because Load reads this part of the record in every
    // case and needs to find the absence recorded.
    SaveAIUnitBehaviorSlot(archive, m_Behavior.Get());
    return 1;
}

CDataDefObject* CGameTriggerResult_AIOverrideAllUnitBehavior::CreateChild(const char* tag, const char* name)
{
    return CTriggerResultBehaviorSlot::CreateChild(tag, name);
}

// The slot decides whether to accept the child, and its answer is returned unchanged to the
// reader.
int CGameTriggerResult_AIOverrideAllUnitBehavior::AddChild(CDataDefObject* child)
{
    return m_Behavior.AddChild(child);
}

int CGameTriggerResult_AIOverrideAllUnitBehavior::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "PlayerID") == 0) {
        m_PlayerID = ParseDataInt32(text);
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_AIOverrideAllUnitBehavior::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    // The player is looked up by number, so the player and unit passed to Run have no influence on
    // whose units change. A missing world and an unknown player both end in the null test below.
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_PlayerID) : nullptr;
    if (owner == nullptr) {
        return 0;
    }
    CObjectListIterator units;
    owner->InitUnitIterator(units);
    while (CUnit* each = units.Next()) {
        // The player's list can still contain destroyed units; these are passed over. A player
        // with no units left still gives 1.
        if (!each->IsDestroyed()) {
            each->SetAIUnitBehavior(m_Behavior.Get());
        }
    }
    return 1;
}

void CGameTriggerResult_AIOverrideAllUnitBehavior::WriteElementXML(CXMLFileCreator& writer,
                                                                   pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    // The child element is written just when a behavior is held, after the plain fields.
    if (CAIUnitBehavior* behavior = m_Behavior.Get()) {
        behavior->WriteElementXML(writer, element);
    }
}
