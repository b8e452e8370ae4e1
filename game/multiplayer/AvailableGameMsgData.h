#pragma once

#include <cstdint>
#include <string>

#include "engine/GUI/MessageData.h"

// One open game of the online service's list, handed to windows and
// popups. The list never carries a game's password: only whether it asks
// for one. The password the user types goes in the join record and the
// service checks it.
class CAvailableGameMsgData : public CMessageData
{
public:
    CAvailableGameMsgData() = default;
    ~CAvailableGameMsgData() override = default;

    // The flag only; the text is kept only with a non-zero flag (a text
    // given with flag 0 leaves the stored one unchanged). Never filled from
    // a list.
    void SetPassword(int32_t flag, const char* text);
    void SetHostAddress(const char* text, uint32_t port);
    void SetMaxPlayers(uint32_t count) { m_MaxPlayers = count; }
    void SetCurrentPlayers(uint32_t count) { m_CurrentPlayers = count; }
    void SetGameID(uint32_t id) { m_GameID = id; }
    void SetGameName(const char* name) { m_GameName = name ? name : ""; }
    void SetMapName(const char* name) { m_MapName = name ? name : ""; }
    void SetSavedGame(bool saved) { m_SavedGame = saved ? 1 : 0; }

    uint32_t GetGameID() const { return m_GameID; }
    const std::string& GetGameName() const { return m_GameName; }
    int32_t GetPasswordFlag() const { return m_PasswordFlag; }
    const std::string& GetPassword() const { return m_Password; }
    const std::string& GetHostAddress() const { return m_HostAddress; }
    uint32_t GetHostPort() const { return m_HostPort; }
    uint32_t GetMaxPlayers() const { return m_MaxPlayers; }
    uint32_t GetCurrentPlayers() const { return m_CurrentPlayers; }
    const std::string& GetMapName() const { return m_MapName; }
    bool IsSavedGame() const { return m_SavedGame != 0; }

private:
    uint32_t m_GameID = 0;
    std::string m_GameName;
    int32_t m_PasswordFlag = 0;
    std::string m_Password;
    std::string m_HostAddress;
    uint32_t m_HostPort = 0;
    uint32_t m_MaxPlayers = 0;
    uint32_t m_CurrentPlayers = 0;
    std::string m_MapName;
    int32_t m_SavedGame = 0;
};
