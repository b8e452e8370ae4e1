/*
 * Applies the inherited modifier list at one map tile in the name of a configured player. The
 * list, its loading, saving and XML, and the common fields come from the player result; the tile
 * coordinates are added here. Run finds the acting player in the world by m_PlayerID, makes an
 * instance per modifier, names that player's sovereign as the acting unit and hands it to the map.
 */
#include "game/Triggers/TriggerResultModifierTile.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_ApplyGameModifierToTile::CGameTriggerResult_ApplyGameModifierToTile()
{
    SetInternalName("ApplyGameModifierToTileResult", 1);
}

// Reads the whole record itself instead of calling the parent's Load, because the tile sits
// between the player and the notifier. The parent would take TileX for NotifierTileX and go on to
// read the modifier list from the wrong place.
int CGameTriggerResult_ApplyGameModifierToTile::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_TileX = archive->ReadInt32();
    m_TileY = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return LoadModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToTile::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_TileX);
    archive->WriteInt32(m_TileY);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return SaveModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToTile::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "TileX") == 0) {
        m_TileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "TileY") == 0) {
        m_TileY = ParseDataInt32(text);
    } else {
        // The remaining names go to the shared setter, which in turn falls back to the base class.
        return SetSharedField(name, value);
    }
    return 1;
}

int CGameTriggerResult_ApplyGameModifierToTile::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    // The player passed to Run is not consulted. A trigger fired for player 1 with m_PlayerID 3
    // acts for player 3, whereas the parent's Run would refuse it.
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_PlayerID) : nullptr;
    if (owner == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> sovereign;
    // Fetched once and held until the function ends, so the same sovereign serves all the
    // modifiers. Without one the pointer is null and the modifiers are still applied.
    sovereign.Attach(owner->GetSovereign());
    for (const COrvaneGameModifier* modifier : m_Modifiers) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(MakeInstance(modifier));
        if (instance) {
            // Must come before the map call, which is where the instance takes effect and its
            // caster matters.
            instance->SetActingUnit(sovereign.Get());
            world->ApplyGameModifier_Map(instance.Get(), m_TileX, m_TileY, 0);
        }
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_ApplyGameModifierToTile::WriteElementXML(CXMLFileCreator& writer,
                                                                  pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddLongElement(element, "TileX", m_TileX);
    writer.AddLongElement(element, "TileY", m_TileY);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    WriteModifiersXML(writer, element);
}
