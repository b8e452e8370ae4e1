#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"

#include "engine/Core/RecursiveLock.h"

// The service's lobby chat channel and the lines held for the chat screens.
// The lines sent to a game server and those it forwards are in
// MultiplayerClientSend.cpp and MultiplayerClientPackets.cpp.

namespace
{
// The channel the game list's chat view talks in.
constexpr const char* LOBBY_CHANNEL = "#orvane_lobby";

template <class TList>
void DropOldestChatLines(TList& lines, size_t keep)
{
    if (lines.size() > keep) {
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(lines.size() - keep));
    }
}
} // namespace

int CMultiplayerClient::SwitchLobbyChannel()
{
    int started = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNSwitchIRCChannelA(LOBBY_CHANNEL, 0);
        started = QLNStartIRC() != 0 ? 1 : 0;
    }
    m_InLobbyChannel = started;
    return started;
}

int CMultiplayerClient::LeaveLobbyChannel()
{
    // Lines that come while the call runs are no longer kept.
    m_InLobbyChannel = 0;
    {
        CRecursiveLockGuard hold(m_ChatLock);
        m_LobbyChatLines.clear();
    }
    CRecursiveLockGuard hold(m_ServiceLock);
    return QLNStopIRC() != 0 ? 1 : 0;
}

void CMultiplayerClient::OnLobbyChatMessage(const char* channel, const char* user, const char* text)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    // The game list shows the channel only while it is shown, which is while
    // it is in the lobby channel. The window itself is the game thread's:
    // it takes the lines there (TakeLobbyChatLines), never from here.
    if (client == nullptr || text == nullptr || text[0] == '\0' || client->m_InLobbyChannel.load() == 0) {
        return;
    }
    CRecursiveLockGuard hold(client->m_ChatLock);
    client->m_LobbyChatLines.push_back(
        SLobbyChatLine{channel != nullptr ? channel : "", user != nullptr ? user : "", text});
    DropOldestChatLines(client->m_LobbyChatLines, MAX_HELD_CHAT_LINES);
}

void CMultiplayerClient::OnLobbyChatUserList(const char* /*channel*/, uint32_t count, SQLNChatUser* list)
{
    FreeChatUserList(count, list);
}

void CMultiplayerClient::FreeChatUserList(uint32_t count, SQLNChatUser* list)
{
    QLNFreeIRCUserListA(list, count);
}

std::vector<std::pair<uint32_t, std::string>> CMultiplayerClient::TakeChatLines()
{
    CRecursiveLockGuard hold(m_ChatLock);
    std::vector<std::pair<uint32_t, std::string>> lines(m_ChatLines.begin(), m_ChatLines.end());
    m_ChatLines.clear();
    return lines;
}

std::vector<SLobbyChatLine> CMultiplayerClient::TakeLobbyChatLines()
{
    CRecursiveLockGuard hold(m_ChatLock);
    std::vector<SLobbyChatLine> lines;
    lines.swap(m_LobbyChatLines);
    return lines;
}
