#include "game/multiplayer/PlayerMPData.h"

#include <gtest/gtest.h>

#include "game/Defs/FactionConfig.h"
#include "game/Player/Player.h"
#include "platform/net/BitStream.h"
#include "tests/engine/Core/ArchiveBytes.h"

namespace
{

void FillRecord(CPlayerMPData& record)
{
    record.SetPlayerName("Aldis");
    record.SetSovereignName("Queen Maren");
    record.SetAvatarImageFile("aldis.png");
    record.SetHost(true);
    record.SetReady(1);
    record.SetServicePlayerID(7001);
    record.SetPlayerIndex(2);
    record.SetGameID(55);
    record.SetBuildNumber(1983);
    record.SetAllyID(3);
    record.SetEntityID(41);
    record.SetChampionID(9);
    record.SetTeamID(2);
}

void ExpectSameFields(const CPlayerMPData& a, const CPlayerMPData& b)
{
    EXPECT_EQ(a.GetPlayerName(), b.GetPlayerName());
    EXPECT_EQ(a.IsHost(), b.IsHost());
    EXPECT_EQ(a.GetReady(), b.GetReady());
    EXPECT_EQ(a.GetServicePlayerID(), b.GetServicePlayerID());
    EXPECT_EQ(a.GetPlayerIndex(), b.GetPlayerIndex());
    EXPECT_EQ(a.GetGameID(), b.GetGameID());
    EXPECT_EQ(a.GetBuildNumber(), b.GetBuildNumber());
    EXPECT_EQ(a.GetAllyID(), b.GetAllyID());
    EXPECT_EQ(a.GetEntityID(), b.GetEntityID());
    EXPECT_EQ(a.GetChampionID(), b.GetChampionID());
    EXPECT_EQ(a.GetTeamID(), b.GetTeamID());
}

} // namespace

TEST(PlayerMPData, FactionAllegianceGivesTheTeam)
{
    struct SCase
    {
        const char* allegiance;
        int32_t team;
    };
    const SCase cases[] = {{"Kingdom", 1}, {"Empire", 2}, {"Neither", 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.allegiance);
        CFactionConfig faction;
        faction.SetInternalName("Faction_Test", 1);
        faction.SetAllegiance(c.allegiance);
        CPlayerMPData record;
        record.SetFaction(&faction);
        EXPECT_EQ(record.GetTeamID(), c.team);
        EXPECT_EQ(record.GetFactionName(), "Faction_Test");
        ASSERT_NE(record.GetPlayer(), nullptr);
        EXPECT_TRUE(record.OwnsPlayer());

        record.SetFaction(nullptr);
        EXPECT_EQ(record.GetTeamID(), 0);
        EXPECT_EQ(record.GetFactionName(), "");
    }
}

TEST(PlayerMPData, SetPlayerFollowsThePlayerAndNullUnbinds)
{
    CPlayerMPData record;
    record.SetPlayerName("Aldis");
    CPlayer* player = new CPlayer();
    player->SetPlayerIndex(3);
    record.SetPlayer(player, true);
    EXPECT_EQ(record.GetPlayerIndex(), 3);
    EXPECT_STREQ(player->GetName(), "Aldis");

    record.SetPlayer(nullptr, false);   // deletes the owned player
    EXPECT_EQ(record.GetPlayerIndex(), -1);
    EXPECT_EQ(record.GetPlayer(), nullptr);
}

TEST(PlayerMPData, ArchiveAndWireFormsRoundTrip)
{
    CPlayerMPData record;
    FillRecord(record);

    const std::vector<uint8_t> bytes = SaveToBytes(record, TEST_ARCHIVE_VERSION);
    CPlayerMPData loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    ExpectSameFields(loaded, record);
    EXPECT_EQ(loaded.GetSovereignName(), "Queen Maren");
    // A damaged record loads nothing.
    CPlayerMPData untouched;
    untouched.SetPlayerName("Known");
    EXPECT_EQ(LoadFromBytes(untouched, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)), 0);
    EXPECT_EQ(untouched.GetPlayerName(), "Known");

    CBitStream stream;
    record.Write(stream);
    CPlayerMPData read;
    ASSERT_EQ(read.Read(stream), 1);
    ExpectSameFields(read, record);
    EXPECT_EQ(read.GetAvatarImageFile(), "aldis.png");

    // Cut inside the avatar text: refused, and a known record keeps every
    // field it had.
    CBitStream cut(stream.GetData(), 4 + 13 + 20 + 6);
    CPlayerMPData known;
    known.SetPlayerName("Known");
    known.SetServicePlayerID(5);
    EXPECT_EQ(known.Read(cut), 0);
    EXPECT_EQ(known.GetPlayerName(), "Known");
    EXPECT_EQ(known.GetServicePlayerID(), 5u);
    EXPECT_EQ(known.GetAvatarImageFile(), "");
}

TEST(PlayerMPData, ConnectionStateAndNextGame)
{
    CPlayerMPData record;
    FillRecord(record);
    record.SetConnected(false, 4);
    EXPECT_FALSE(record.IsConnected());
    EXPECT_EQ(record.GetDisconnectReason(), 4);
    record.SetConnected(true, 9);
    EXPECT_EQ(record.GetDisconnectReason(), 0);

    record.PrepareForNextGame();
    EXPECT_FALSE(record.IsHost());
    EXPECT_EQ(record.GetReady(), 0);
    EXPECT_EQ(record.GetGameID(), 0u);
    EXPECT_EQ(record.GetAllyID(), 0);
    EXPECT_EQ(record.GetPlayerIndex(), -1);   // unbound: no player of its own
    EXPECT_EQ(record.GetServicePlayerID(), 7001u);
}
