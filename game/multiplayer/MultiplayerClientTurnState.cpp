#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "platform/net/BitStream.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

// The turn states of a networked game. The host saves its game as each turn
// starts and sends the file; the others load it as the saved games of the
// saves folder load, so a turn state is read with every check a saved game
// gets, and the last one stays on disk beside the player's own saves.

namespace
{
// One sub-folder of the saves folder, one name: each state replaces the last.
constexpr const char* TURN_STATE_FOLDER = "Multiplayer";
constexpr const char* HOST_TURN_NAME = "HostTurn";
// A saved game of the largest map is a few megabytes; the transport splits
// no message above about 11 MB anyway.
constexpr size_t MAX_TURN_STATE_BYTES = 11u * 1024u * 1024u;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Written under a temporary name ('~', never listed or loaded) and renamed,
// so the name never holds half a state.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = target.parent_path() / ("~" + target.filename().string());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    return !error;
}
} // namespace

int CMultiplayerClient::SendTurnState()
{
    CWorld* world = GetWorld();
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (IsLocalHost() == 0 || world == nullptr || manager == nullptr) {
        return 0;
    }
    const std::vector<uint32_t> recipients = GetConnectedRemoteIds();
    if (recipients.empty()) {
        // Nobody left to play on the host's state.
        return 0;
    }
    std::string path;
    if (manager->MakeSavePath(TURN_STATE_FOLDER, HOST_TURN_NAME, path) == 0) {
        return 0;
    }
    int saved = 0;
    {
        CRecursiveLockGuard hold(world->SaveLock);
        saved = manager->SaveGame(HOST_TURN_NAME, TURN_STATE_FOLDER, nullptr);
    }
    std::vector<uint8_t> bytes;
    if (saved == 0 || !ReadWholeFile(path, bytes) || bytes.empty() || bytes.size() > MAX_TURN_STATE_BYTES) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the state of turn %d was not sent: %s", int(world->TurnNumber),
                         saved == 0 ? "the game was not saved" : "the saved game could not be read back or is too big");
        return 0;
    }
    COrvaneGameMsgHeader header;
    for (uint32_t recipient : recipients) {
        header.AddRecipient(recipient);
    }
    CBitStream body;
    body.Write(int32_t(world->TurnNumber));
    WriteBlob(body, bytes.data(), uint32_t(bytes.size()));
    if (SendGameMessage(header, MP_MSG_EXTENDED, ORVANE_MP_MSG_TURN_STATE, &body) == 0) {
        return 0;
    }
    EchoDebugMessage("Multiplayer client: the state of turn %d sent to %zu players (%zu bytes)",
                     int(world->TurnNumber), recipients.size(), bytes.size());
    return 1;
}

void CMultiplayerClient::OnTurnState(COrvaneGameMsgHeader& header)
{
    if (IsLocalHost() != 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: a turn state from player %u dropped: the host makes its own",
                         header.GetReserved());
        return;
    }
    if (IsFromHost(header, "turn state") == 0) {
        return;
    }
    CBitStream& stream = header.GetStream();
    int32_t turn = 0;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!stream.Read(turn) || ReadBlob(stream, &bytes, &length) == 0 || length == 0 ||
        length > MAX_TURN_STATE_BYTES) {
        delete[] bytes;
        EchoDebugMessage("WARNING: CMultiplayerClient: a turn state message is cut short or too big; ignored");
        return;
    }
    std::unique_ptr<uint8_t[]> owned(bytes);
    // The target field carries the turn, for the log; the bytes say the rest.
    HoldGameEvent(header.GetReserved(), uint32_t(turn), owned.get(), length, true);
}

int CMultiplayerClient::TakeTurnState(const std::vector<uint8_t>& bytes)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    CWorld* world = GetWorld();
    std::string path;
    if (manager == nullptr || world == nullptr || manager->MakeSavePath(TURN_STATE_FOLDER, HOST_TURN_NAME, path) == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the host's turn state has nowhere to load; this game goes on "
                         "with its own");
        return 0;
    }
    if (!WriteWholeFile(path, bytes)) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the host's turn state could not be written to %s; this game "
                         "goes on with its own",
                         path.c_str());
        return 0;
    }
    m_TurnBeforeTurnState = world->TurnNumber;
    m_TurnStateStart = std::chrono::steady_clock::now();
    m_TakingTurnState = 1;
    m_GameReady = 0;
    if (manager->LoadGame(path.c_str()) == 0) {
        m_TakingTurnState = 0;
        m_GameReady = 1;
        EchoDebugMessage("ERROR: CMultiplayerClient: the host's turn state in %s did not load; this game goes on "
                         "with its own",
                         path.c_str());
        return 0;
    }
    return 1;
}

void CMultiplayerClient::FinishTurnState()
{
    m_TakingTurnState = 0;
    ++m_TurnStatesTaken;
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // The host's turn has begun here too: whatever waits for a new turn on
    // this machine sees one.
    if (world->TurnNumber > m_TurnBeforeTurnState) {
        ++world->StartedTurnCount;
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            m_TurnStateStart);
    EchoDebugMessage("Multiplayer client: playing the host's state of turn %d (loaded in %lld ms)",
                     int(world->TurnNumber), static_cast<long long>(took.count()));
}

int CMultiplayerClient::IsPlayingHostState() const
{
    if (IsLocalHost() != 0) {
        return 1;
    }
    return m_TurnStatesTaken.load() > 0 && m_TakingTurnState.load() == 0 ? 1 : 0;
}
