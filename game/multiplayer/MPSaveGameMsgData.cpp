/*
 * Holds one saved online game's record and moves it through a save archive. Load has to read the
 * fields in exactly the order Save writes them. Player ids and player texts lie in two vectors
 * joined by index, so whatever changes one must change the other. Both directions run to the end
 * and ask the archive once whether anything failed.
 */
#include "game/multiplayer/MPSaveGameMsgData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/PropertyBucket.h"

CMPSaveGameMsgData::CMPSaveGameMsgData() = default;

// Defined here because unique_ptr needs the complete CPropertyBucket to delete it, and the header
// only declares the class.
CMPSaveGameMsgData::~CMPSaveGameMsgData() = default;

void CMPSaveGameMsgData::AddPlayer(uint32_t servicePlayerId, const char* playerData)
{
    if (!playerData) {
        return;
    }
    m_PlayerIDs.push_back(servicePlayerId);
    m_PlayerData.emplace_back(playerData);
}

void CMPSaveGameMsgData::AddProperty(CPropertyBucket* bucket)
{
    if (bucket) {
        m_Properties.emplace_back(bucket);
    }
}

int CMPSaveGameMsgData::Save(CSaveArchive* archive)
{
    if (!archive) {
        return 0;
    }
    archive->WriteString(m_TitleText);
    archive->WriteString(m_SecondText);
    archive->WriteString(m_ThirdText);
    archive->WriteString(m_ImageSource);
    archive->WriteString(m_SaveFileSource);
    archive->WriteString(m_SaveFileText);
    archive->WriteUInt32(m_SavedGameID);
    archive->WriteInt32(m_SaveFileLength);
    archive->WriteUInt32(uint32_t(m_PlayerIDs.size()));
    for (size_t i = 0; i < m_PlayerIDs.size(); ++i) {
        archive->WriteUInt32(m_PlayerIDs[i]);
        archive->WriteString(m_PlayerData[i]);
    }
    return archive->HasError() ? 0 : 1;
}

int CMPSaveGameMsgData::Load(CSaveArchive* archive)
{
    if (!archive) {
        return 0;
    }
    archive->ReadString(m_TitleText);
    archive->ReadString(m_SecondText);
    archive->ReadString(m_ThirdText);
    archive->ReadString(m_ImageSource);
    archive->ReadString(m_SaveFileSource);
    archive->ReadString(m_SaveFileText);
    m_SavedGameID = archive->ReadUInt32();
    m_SaveFileLength = archive->ReadInt32();
    // Each pair is at least an id and a text length.
    const uint32_t count = archive->ReadCount(8);
    // Replaces earlier players instead of adding to them, and gives both vectors their full length
    // before the loop fills them by index.
    m_PlayerIDs.assign(count, 0);
    m_PlayerData.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        m_PlayerIDs[i] = archive->ReadUInt32();
        archive->ReadString(m_PlayerData[i]);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CMPSaveGameMsgData::Load: the saved online game's record is cut short");
        // The texts and numbers keep what was read so far, so the record is not to be used after a
        // 0.
        m_PlayerIDs.clear();
        m_PlayerData.clear();
        return 0;
    }
    return 1;
}
