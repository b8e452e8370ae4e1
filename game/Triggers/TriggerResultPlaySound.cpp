/*
 * Plays one named sound through the presentation when the trigger fires, whichever player or unit
 * set it off. The sound name and play count come from data through SetField or from a saved game
 * through Load, and go back out through WriteElementXML and Save.
 */
#include "game/Triggers/TriggerResultPlaySound.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_PlaySound::CGameTriggerResult_PlaySound()
{
    SetInternalName("PlaySoundResult", 1);
}

int CGameTriggerResult_PlaySound::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Read in the order Save writes; the stream has no field names, so both must change together.
    archive->ReadString(m_Sound);
    m_PlayCount = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_PlaySound::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_Sound);
    archive->WriteInt32(m_PlayCount);
    return 1;
}

int CGameTriggerResult_PlaySound::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text, while the base class still receives the original pointer.
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "Sound") == 0) {
        m_Sound = text;
    } else if (::strcasecmp(name, "PlayCount") == 0) {
        m_PlayCount = ParseDataInt32(text);
    } else {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_PlaySound::Run(CPlayer* player, CUnit* unit)
{
    if (GetWorld() == nullptr) {
        return 0;
    }
    // A sound skipped here is not kept for later, yet the result still answers 1.
    if (!GetGameStartScreens().IsLoadingScreenVisible()) {
        GetGamePresentation().PlaySound(m_Sound.c_str(), m_PlayCount, 1);
    }
    return 1;
}

void CGameTriggerResult_PlaySound::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "Sound", m_Sound);
    writer.AddLongElement(element, "PlayCount", m_PlayCount);
}
