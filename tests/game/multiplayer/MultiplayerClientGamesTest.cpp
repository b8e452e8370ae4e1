#include "game/multiplayer/MultiplayerClient.h"

#include <gtest/gtest.h>

#include "platform/online/OnlineService.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/World/GameText.h"
#include "game/AI/AIPlayerData.h"
#include "game/multiplayer/MultiplayerPlayerFunctors.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace
{

// The players' records of a saved game: the count, then per entry the
// service id and, for a non-zero id, the record.
std::vector<uint8_t> SavePlayers(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    CSaveArchive archive("players", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    archive.WriteUInt32(uint32_t(entries.size()));
    for (const auto& [id, name] : entries) {
        archive.WriteUInt32(id);
        if (id != 0) {
            CPlayerMPData record;
            record.SetServicePlayerID(id);
            record.SetPlayerName(name);
            record.Save(&archive);
        }
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

int ReadPlayers(CMultiplayerClient& client, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("players", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return -1;
    }
    return client.ReadPlayersFromArchive(&archive);
}

// Names the records and slots in the order the walk meets them.
class CCollectPlayers : public IMultiplayerPlayerDataFunctorHelper
{
public:
    void OnAIPlayerData(CAIPlayerData* player) override { visited.push_back("ai:" + player->GetDisplayName()); }
    void OnPlayerData(CPlayerMPData* player) override { visited.push_back("mp:" + player->GetPlayerName()); }

    std::vector<std::string> visited;
};

CAIPlayerData* MakeComputerPlayer(const char* name, const char* id)
{
    auto* computer = new CAIPlayerData();
    computer->SetField("DisplayName", name);
    computer->SetField("ID", id);
    return computer;
}

} // namespace

TEST(MultiplayerClientPlayers, SavedPlayersAreBoundByServiceIdAndIndex)
{
    CMultiplayerClient client;
    // Id 0 carries no record; a known id reads into its record again.
    ASSERT_EQ(ReadPlayers(client, SavePlayers({{11, "Ann"}, {0, ""}, {12, "Bo"}})), 1);
    ASSERT_EQ(ReadPlayers(client, SavePlayers({{11, "Ann again"}})), 1);
    CAIPlayerData* computer = MakeComputerPlayer("Rook", "900");
    client.AddComputerPlayer(computer);

    EXPECT_EQ(client.SetPlayerIndex(11, 2), 1);
    EXPECT_EQ(client.SetPlayerIndex(12, 3), 1);
    EXPECT_EQ(client.SetPlayerIndex(900, 5), 1);
    EXPECT_EQ(client.SetPlayerIndex(77, 6), 0);

    EXPECT_EQ(client.GetServiceIdByPlayerIndex(2), 11u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(3), 12u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(5), 900u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(6), 0u);

    CCollectPlayers walk;
    client.ForEachPlayer(&walk);
    EXPECT_EQ(walk.visited, (std::vector<std::string>{"mp:Ann again", "mp:Bo", "ai:Rook"}));

    // A remote player counts by its connection, a seated computer player
    // always, a player nobody holds never.
    CPlayer remote;
    remote.SetPlayerIndex(3);
    CPlayer seatedComputer;
    seatedComputer.SetPlayerIndex(5);
    CPlayer nobody;
    nobody.SetPlayerIndex(6);
    EXPECT_EQ(client.IsPlayerConnected(&remote), 1);
    EXPECT_EQ(client.IsPlayerConnected(&seatedComputer), 1);
    EXPECT_EQ(client.IsPlayerConnected(&nobody), 0);
    EXPECT_EQ(client.IsPlayerConnected(nullptr), 0);
}

TEST(MultiplayerClientPlayers, DamagedSavedPlayersAreRefused)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> oneOfTwo = SavePlayers({{11, "Ann"}});
    // The count says two entries; the stream holds one.
    oneOfTwo[8] = 2;
    std::vector<uint8_t> hugeCount = SavePlayers({});
    hugeCount[8] = hugeCount[9] = hugeCount[10] = 0xFF;
    const SCase cases[] = {{"count past the records", oneOfTwo}, {"count past the stream", hugeCount}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMultiplayerClient client;
        EXPECT_EQ(ReadPlayers(client, c.bytes), 0);
    }
}

