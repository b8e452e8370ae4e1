/*
 * Shows a short conversation popup, with an optional speaker unit, background and music, when its
 * conditions hold. Run first settles which player converses, then looks for the named speaker,
 * then asks the unit requirement; only if both checks pass does it show the popup and write the
 * log entry. Fields arrive through SetField or Load and leave through WriteElementXML and Save,
 * and the two stream methods must keep the same order and version check.
 */
#include "game/Triggers/TriggerResultSimpleConversation.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TriggerUnitLookup.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_SimpleConversation::CGameTriggerResult_SimpleConversation()
{
    SetInternalName("SimpleConversationResult", 1);
}

int CGameTriggerResult_SimpleConversation::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_ConversationText);
    archive->ReadString(m_AnswerText);
    archive->ReadString(m_BackgroundImage);
    archive->ReadString(m_RequiredUnit);
    // The requirement's fields are not stored as one block: its type name sits among the strings,
    // its owner and alive values among the numbers.
    archive->ReadString(m_Requirement.typeName);
    archive->ReadString(m_LogText);
    m_ConversingPlayer = archive->ReadInt32();
    m_Requirement.owner = archive->ReadInt32();
    m_Requirement.alive = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    // Cleared first, so that loading an older stream into a used object does not keep its previous
    // music.
    m_MusicToPlay.clear();
    if (archive->GetVersion() >= MUSIC_SAVE_VERSION) {
        archive->ReadString(m_MusicToPlay);
    }
    // The error is checked once, after all reads, so on 0 the fields may already have been
    // overwritten.
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_SimpleConversation::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_ConversationText);
    archive->WriteString(m_AnswerText);
    archive->WriteString(m_BackgroundImage);
    archive->WriteString(m_RequiredUnit);
    archive->WriteString(m_Requirement.typeName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_ConversingPlayer);
    archive->WriteInt32(m_Requirement.owner);
    archive->WriteInt32(m_Requirement.alive);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    // The same check as in Load. Writing the music for an older archive version would leave a
    // string that Load does not consume, and whatever is read next would start in the wrong place.
    if (archive->GetVersion() >= MUSIC_SAVE_VERSION) {
        archive->WriteString(m_MusicToPlay);
    }
    return 1;
}

int CGameTriggerResult_SimpleConversation::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "ConversationText") == 0) {
        m_ConversationText = text;
    } else if (::strcasecmp(name, "AnswerText") == 0) {
        m_AnswerText = text;
    } else if (::strcasecmp(name, "BackgroundImage") == 0) {
        m_BackgroundImage = text;
    } else if (::strcasecmp(name, "MusicToPlay") == 0) {
        m_MusicToPlay = text;
    } else if (::strcasecmp(name, "ConversingPlayer") == 0) {
        m_ConversingPlayer = ParseDataInt32(text);
    } else if (::strcasecmp(name, "RequiredUnit") == 0) {
        m_RequiredUnit = text;
    } else if (::strcasecmp(name, "RequiredUnitName") == 0) {
        // An older name for the requirement's type, handled here and not by the requirement's own
        // SetField.
        m_Requirement.typeName = text;
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        // The requirement is tried after the names above and the base class last. A 0 from the
        // requirement means the name is not one of its own.
        m_NotifierTileY = ParseDataInt32(text);
    } else if (m_Requirement.SetField(name, text) == 0) {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_SimpleConversation::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // A set index replaces the player passed in; with -1 the passed player stays, and a null one
    // ends the run with 0.
    if (m_ConversingPlayer != -1) {
        player = world->GetPlayer(m_ConversingPlayer);
    }
    if (player == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> speaker;
    // Starts true because an empty RequiredUnit sets no condition: the popup then shows with a
    // null speaker.
    bool found = true;
    if (!m_RequiredUnit.empty()) {
        // Attach takes over the reference the lookup returns, so the speaker stays held through
        // the popup call and is released when Run ends. The lookup gets ConversingPlayer itself,
        // not the player settled above, so -1 is not narrowed to the triggering player.
        speaker.Attach(FindTriggerUnitOfType(m_RequiredUnit.c_str(), m_ConversingPlayer, 1));
        found = bool(speaker);
    }
    if (found && m_Requirement.IsMet()) {
        GetGamePresentation().ShowSimpleConversation(world->LocalPlayerIndex, m_ConversationText.c_str(),
                                                     m_AnswerText.c_str(), m_BackgroundImage.c_str(),
                                                     speaker.Get(), m_MusicToPlay.c_str());
        WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    }
    return 1;
}

void CGameTriggerResult_SimpleConversation::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // The element order differs from the stream order, which does no harm because SetField finds
    // fields by name.
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "ConversationText", m_ConversationText);
    writer.AddTextElement(element, "AnswerText", m_AnswerText);
    writer.AddTextElement(element, "BackgroundImage", m_BackgroundImage);
    writer.AddTextElement(element, "RequiredUnit", m_RequiredUnit);
    writer.AddLongElement(element, "ConversingPlayer", m_ConversingPlayer);
    writer.AddTextElement(element, "MusicToPlay", m_MusicToPlay);
    m_Requirement.WriteXML(writer, element);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
