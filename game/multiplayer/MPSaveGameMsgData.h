#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/MessageData.h"

class CPropertyBucket;
class CSaveArchive;

// One saved online game of the service's list, for the load window's rows,
// and the record that travels to the other players in a save archive
// "SaveGameData" (kind 3). The picture name holds the downloaded image's
// full path.
class CMPSaveGameMsgData : public CMessageData
{
public:
    CMPSaveGameMsgData();
    ~CMPSaveGameMsgData() override;

    // Archive form: title, second text, third text, image source, save file
    // source, save file text; saved game id, save file length; count N and
    // N pairs (service player id, player data). The property list is not
    // archived. 1 on success; Load refuses a count larger than the
    // archive's bytes could hold.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    // Appends the id and a copy of the text; a null text adds neither.
    void AddPlayer(uint32_t servicePlayerId, const char* playerData);
    void ClearPlayers()
    {
        m_PlayerIDs.clear();
        m_PlayerData.clear();
    }

    void SetSavedGameID(uint32_t id) { m_SavedGameID = id; }
    void SetTitleText(const std::string& text) { m_TitleText = text; }
    void SetSecondText(const std::string& text) { m_SecondText = text; }
    void SetThirdText(const std::string& text) { m_ThirdText = text; }
    void SetImageSource(const std::string& text) { m_ImageSource = text; }
    void SetSaveFileSource(const std::string& text) { m_SaveFileSource = text; }
    void SetSaveFileLength(int32_t length) { m_SaveFileLength = length; }
    void SetSaveFileText(const std::string& text) { m_SaveFileText = text; }
    // Takes ownership of the bucket; null is ignored.
    void AddProperty(CPropertyBucket* bucket);

    uint32_t GetSavedGameID() const { return m_SavedGameID; }
    const std::string& GetTitleText() const { return m_TitleText; }
    const std::string& GetSecondText() const { return m_SecondText; }
    const std::string& GetThirdText() const { return m_ThirdText; }
    const std::string& GetImageSource() const { return m_ImageSource; }
    const std::string& GetSaveFileSource() const { return m_SaveFileSource; }
    int32_t GetSaveFileLength() const { return m_SaveFileLength; }
    const std::string& GetSaveFileText() const { return m_SaveFileText; }
    const std::vector<uint32_t>& GetPlayerIDs() const { return m_PlayerIDs; }
    const std::vector<std::string>& GetPlayerData() const { return m_PlayerData; }
    const std::vector<std::unique_ptr<CPropertyBucket>>& GetProperties() const { return m_Properties; }

private:
    uint32_t m_SavedGameID = 0;
    std::string m_TitleText;
    std::string m_SecondText;
    std::string m_ThirdText;
    std::string m_ImageSource;
    std::string m_SaveFileSource;
    int32_t m_SaveFileLength = 0;
    std::string m_SaveFileText;
    std::vector<uint32_t> m_PlayerIDs;
    std::vector<std::string> m_PlayerData;
    std::vector<std::unique_ptr<CPropertyBucket>> m_Properties;
};
