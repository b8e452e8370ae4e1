/*
 * Applies a list of owned modifier definitions to the trigger's player, and supplies the list
 * handling that derived results reuse. Definitions arrive either from the trigger file, through
 * CreateChild and then AddChild, or from an archive through LoadModifiers; both ways leave one
 * reference per entry in m_Modifiers. Run turns each definition into a new instance with
 * MakeInstance and gives it to the world, so the definitions stay unchanged in the list for the
 * next run.
 */
#include "game/Triggers/TriggerResultModifierPlayer.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_ApplyGameModifierToPlayer::CGameTriggerResult_ApplyGameModifierToPlayer()
{
    SetInternalName("ApplyGameModifierToPlayerResult", 1);
}

// Gives back the one reference held per entry. Derived results keep their modifiers in this same
// list, so this covers them too.
CGameTriggerResult_ApplyGameModifierToPlayer::~CGameTriggerResult_ApplyGameModifierToPlayer()
{
    ReleaseDefChildren(m_Modifiers);
}

int CGameTriggerResult_ApplyGameModifierToPlayer::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    // No error check is needed before this call: LoadModifiers tests the archive itself before it
    // reads the list.
    return LoadModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToPlayer::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return SaveModifiers(archive);
}

int CGameTriggerResult_ApplyGameModifierToPlayer::LoadModifiers(CSaveArchive* archive)
{
    // The old list goes first, so loading into a result that already has modifiers replaces them
    // instead of adding to them.
    ReleaseDefChildren(m_Modifiers);
    if (archive->HasError()) {
        return 0;
    }
    // Each new modifier starts with the reference that the list will own, matching what AddChild
    // adds and what ReleaseDefChildren later gives back.
    const auto make = []() {
        auto* modifier = new COrvaneGameModifier();
        modifier->AddRef();
        return modifier;
    };
    if (!AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers, make)) {
        // Drops the entries read before the failure. A failed load thus ends with an empty list,
        // not with the first part of one.
        ReleaseDefChildren(m_Modifiers);
        return 0;
    }
    return 1;
}

int CGameTriggerResult_ApplyGameModifierToPlayer::SaveModifiers(CSaveArchive* archive) const
{
    return WriteDefChildren(archive, m_Modifiers);
}

void CGameTriggerResult_ApplyGameModifierToPlayer::WriteModifiersXML(CXMLFileCreator& writer,
                                                                     pugi::xml_node element) const
{
    for (const COrvaneGameModifier* modifier : m_Modifiers) {
        modifier->WriteXMLElement(&writer, element);
    }
}

// Requires a non-null name, which strcasecmp needs; each SetField that calls this has checked it.
// A name unknown here goes on to the base class, so a derived SetField need only handle its own
// fields first.
int CGameTriggerResult_ApplyGameModifierToPlayer::SetSharedField(const char* name, const char* value)
{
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

int CGameTriggerResult_ApplyGameModifierToPlayer::SetField(const char* name, const char* value)
{
    return name != nullptr ? SetSharedField(name, value) : 0;
}

CDataDefObject* CGameTriggerResult_ApplyGameModifierToPlayer::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || ::strcasecmp(tag, COrvaneGameModifier::TAG) != 0) {
        return nullptr;
    }
    // One reference for the reader, which hands the modifier to AddChild.
    auto* modifier = new COrvaneGameModifier();
    modifier->AddRef();
    // Without a usable name the modifier keeps the one it got at construction.
    if (name != nullptr && *name != '\0') {
        modifier->SetInternalName(name, 1);
    }
    return modifier;
}

// Takes its own reference, independent of the reader's. A modifier from CreateChild has one
// reference, has two after this call, and is back to one, the list's, when the reader lets go. A
// null child fails the cast and gives 0.
int CGameTriggerResult_ApplyGameModifierToPlayer::AddChild(CDataDefObject* child)
{
    auto* modifier = dynamic_cast<COrvaneGameModifier*>(child);
    // The cast also accepts classes derived from COrvaneGameModifier; the type ID test then
    // rejects those reporting another ID, because LoadModifiers creates plain COrvaneGameModifier
    // objects for this TYPE_ID.
    if (modifier == nullptr || modifier->GetTypeID() != COrvaneGameModifier::TYPE_ID) {
        return 0;
    }
    modifier->AddRef();
    m_Modifiers.push_back(modifier);
    return 1;
}

COrvaneGameModifierInstance* CGameTriggerResult_ApplyGameModifierToPlayer::MakeInstance(
    const COrvaneGameModifier* modifier) const
{
    COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier);
    if (instance != nullptr) {
        // Marks the instance as coming from this result by name and type, so it has to happen
        // before the caller applies it.
        instance->SetSourceName(GetInternalName());
        instance->SetSourceType(GetTypeID());
    }
    return instance;
}

int CGameTriggerResult_ApplyGameModifierToPlayer::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    // The trigger's player must be the configured one. With m_PlayerID 2, a run for the player at
    // index 1 returns 0 with nothing applied or logged.
    if (world == nullptr || player == nullptr || player->GetPlayerIndex() != m_PlayerID) {
        return 0;
    }
    for (const COrvaneGameModifier* modifier : m_Modifiers) {
        // Scoped to one pass, so the caller's reference from MakeInstance is released before the
        // next modifier. A null instance is skipped and the remaining modifiers still apply.
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(MakeInstance(modifier));
        if (instance) {
            world->ApplyGameModifier_Player(instance.Get(), player);
        }
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_ApplyGameModifierToPlayer::WriteElementXML(CXMLFileCreator& writer,
                                                                    pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    WriteModifiersXML(writer, element);
}
