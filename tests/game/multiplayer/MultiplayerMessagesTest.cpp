#include "game/multiplayer/MultiplayerMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/World/World.h"
#include "game/multiplayer/PlayerMPData.h"
#include "tests/engine/Core/TestLog.h"

namespace
{

using ByteList = std::vector<uint8_t>;

ByteList Bytes(const CBitStream& stream)
{
    return ByteList(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

ByteList Concat(std::initializer_list<ByteList> parts)
{
    ByteList all;
    for (const ByteList& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A received packet over the bytes; the data stays owned by the caller.
Packet PacketOver(ByteList& bytes)
{
    Packet packet;
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    packet.bitSize = packet.length * 8;
    packet.systemAddress.port = 4321;
    return packet;
}

const ByteList BUILD_1983 = {0x00, 0x00, 0x07, 0xBF};
const ByteList GAME_77 = {0x00, 0x00, 0x00, 0x4D};
const ByteList ZERO = {0x00, 0x00, 0x00, 0x00};

} // namespace

// The layouts without the time stamp, whose bytes are fixed: a table of the
// header's forms and what follows the header.
TEST(MultiplayerMessages, HeaderFormsHaveTheirGoldenBytes)
{
    struct SCase
    {
        const char* name;
        uint8_t messageId;
        int32_t extendedId;
        std::vector<uint32_t> recipients;
        ByteList expected;
    };
    const SCase cases[] = {
        {"plain, no recipients", MP_MSG_START_GAME, -1, {},
         Concat({{120}, BUILD_1983, GAME_77, ZERO, ZERO})},
        {"extended kind 6", MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, {},
         Concat({{255, 0x00, 0x00, 0x00, 0x06}, BUILD_1983, GAME_77, ZERO, ZERO})},
        {"three recipients", MP_MSG_PLAYER_READY, -1, {1, 0x01020304u, 0xFFFFFFFFu},
         Concat({{113}, BUILD_1983, GAME_77, {0, 0, 0, 3}, {0, 0, 0, 1}, {1, 2, 3, 4}, {0xFF, 0xFF, 0xFF, 0xFF},
                 ZERO})},
        // The extended id is written only with message id 255.
        {"extended id ignored off 255", MP_MSG_JOIN_GAME_REQUEST, 5, {},
         Concat({{107}, BUILD_1983, GAME_77, ZERO, ZERO})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        COrvaneGameMsgHeader header;
        header.SetBuildNumber(1983);
        header.SetGameID(77);
        for (uint32_t recipient : c.recipients) {
            header.AddRecipient(recipient);
        }
        CBitStream stream;
        header.Write(stream, c.messageId, false, c.extendedId);
        EXPECT_EQ(Bytes(stream), c.expected);

        COrvaneGameMsgHeader read;
        CBitStream in(c.expected.data(), uint32_t(c.expected.size()));
        ASSERT_TRUE(read.Read(in));
        EXPECT_EQ(read.GetMessageId(), c.messageId);
        EXPECT_EQ(read.GetExtendedId(), c.messageId == MP_MSG_EXTENDED ? c.extendedId : -1);
        EXPECT_EQ(read.GetBuildNumber(), 1983u);
        EXPECT_EQ(read.GetGameID(), 77u);
        EXPECT_EQ(read.GetRecipients(), c.recipients);
        EXPECT_EQ(in.GetNumberOfUnreadBits(), 0u);
    }
}

TEST(MultiplayerMessages, KindZeroWithTimeStampLeadsWithMarkerAndTime)
{
    COrvaneGameMsgHeader header;
    header.SetBuildNumber(1983);
    header.SetGameID(77);
    CBitStream stream;
    header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS);

    const uint64_t time = header.GetTime();
    ByteList timeBytes;
    for (int shift = 56; shift >= 0; shift -= 8) {
        timeBytes.push_back(uint8_t(time >> shift));
    }
    EXPECT_EQ(Bytes(stream), Concat({{25}, timeBytes, {255}, ZERO, BUILD_1983, GAME_77, ZERO, ZERO}));

    ByteList bytes = Bytes(stream);
    COrvaneGameMsgHeader read(PacketOver(bytes));
    ASSERT_TRUE(read.IsValid());
    EXPECT_EQ(read.GetTime(), time);
    EXPECT_EQ(read.GetMessageId(), MP_MSG_EXTENDED);
    EXPECT_EQ(read.GetExtendedId(), ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS);
    EXPECT_EQ(read.GetSenderAddress().port, 4321);
}

// A plain header leaves its body to the sender; the handler reads it from
// the embedded stream.
TEST(MultiplayerMessages, PlainBodyFollowsTheHeaderInTheReceivedStream)
{
    COrvaneGameMsgHeader header;
    CBitStream stream;
    header.Write(stream, MP_MSG_PLAYER_KICKED, true);
    stream.Write(uint32_t(42));
    stream.Write(uint32_t(7));

    ByteList bytes = Bytes(stream);
    COrvaneGameMsgHeader read(PacketOver(bytes));
    ASSERT_TRUE(read.IsValid());
    uint32_t player = 0;
    uint32_t reason = 0;
    EXPECT_TRUE(read.GetStream().Read(player));
    EXPECT_TRUE(read.GetStream().Read(reason));
    EXPECT_EQ(player, 42u);
    EXPECT_EQ(reason, 7u);
}

TEST(MultiplayerMessages, ChatLineIsOneTextAfterTheHeader)
{
    COrvaneChatMsgHeader header("abc");
    header.SetBuildNumber(1983);
    header.SetGameID(77);
    CBitStream stream;
    header.Write(stream, MP_MSG_GAME_CHAT, false);
    EXPECT_EQ(Bytes(stream), Concat({{112}, BUILD_1983, GAME_77, ZERO, ZERO,
                                     {0, 0, 0, 3, 0, 0, 0, 3, 0x61, 0x62, 0x63}}));

    ByteList bytes = Bytes(stream);
    COrvaneChatMsgHeader read(PacketOver(bytes));
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.GetText(), "abc");

    COrvaneChatMsgHeader empty("");
    CBitStream emptyStream;
    empty.Write(emptyStream, MP_MSG_LOBBY_CHAT_MSG, false);
    ByteList emptyBytes = Bytes(emptyStream);
    ASSERT_EQ(emptyBytes.size(), 17u + 8u);
    EXPECT_EQ(ByteList(emptyBytes.end() - 8, emptyBytes.end()), ByteList(8, 0));
}

// Short packets: cut anywhere before the count the header is refused; cut
// right after the recipients it is accepted with no body; a count larger
// than the ids that came keeps only those.
TEST(MultiplayerMessages, ShortPacketsAreRefusedOrReadAsFarAsTheyGo)
{
    COrvaneGameMsgHeader header;
    header.AddRecipient(5);
    header.AddRecipient(6);
    CBitStream stream;
    header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_QUICK_START);
    const ByteList full = Bytes(stream);
    const size_t countEnd = 9 + 1 + 4 + 4 + 4 + 4;   // marker+time, id, ext, build, game, count

    for (size_t length = 0; length < countEnd; ++length) {
        SCOPED_TRACE(length);
        ByteList cut(full.begin(), full.begin() + long(length));
        COrvaneGameMsgHeader read(PacketOver(cut));
        EXPECT_FALSE(read.IsValid());
    }

    ByteList oneRecipient(full.begin(), full.begin() + long(countEnd + 4));
    COrvaneGameMsgHeader partial(PacketOver(oneRecipient));
    EXPECT_TRUE(partial.IsValid());
    EXPECT_EQ(partial.GetRecipients(), std::vector<uint32_t>{5});

    ByteList noReserved(full.begin(), full.begin() + long(countEnd + 8));
    COrvaneGameMsgHeader bare(PacketOver(noReserved));
    EXPECT_TRUE(bare.IsValid());
    EXPECT_EQ(bare.GetRecipients(), (std::vector<uint32_t>{5, 6}));

    // Two bytes where the reserved value should be: refused.
    ByteList halfReserved(full.begin(), full.begin() + long(countEnd + 10));
    COrvaneGameMsgHeader broken(PacketOver(halfReserved));
    EXPECT_FALSE(broken.IsValid());

    Packet nothing;
    COrvaneChatMsgHeader empty(nothing);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetText(), "");
}

TEST(MultiplayerMessages, KindNamesCoverZeroToNineteenAndTheTurnState)
{
    std::string name;
    GetMPMessageKindName(13, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE");
    GetMPMessageKindName(0, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS");
    GetMPMessageKindName(19, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_UPLOAD_SAVE_GAME");
    GetMPMessageKindName(20, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_UNKNOWN (20)");
    GetMPMessageKindName(64, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_TURN_STATE");
    GetMPMessageKindName(0xFFFFFFFFu, name);
    EXPECT_EQ(name, "ORVANE_MP_MSG_UNKNOWN (4294967295)");
}

TEST(MultiplayerMessages, TransportTableGivesChannelAndPriority)
{
    struct SCase
    {
        uint8_t messageId;
        int32_t extendedId;
        uint8_t channel;
        PacketPriority priority;
    };
    const SCase cases[] = {
        {MP_MSG_JOIN_GAME_REQUEST, -1, 2, HIGH_PRIORITY},
        {MP_MSG_PLAYER_DATA, -1, 2, HIGH_PRIORITY},
        {MP_MSG_GAME_CHAT, -1, 6, MEDIUM_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_FAILED_TO_LOAD_GAME, 2, HIGH_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE, 3, HIGH_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, 4, HIGH_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_TURN_STATE, 4, HIGH_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_GAME_DATA, 5, HIGH_PRIORITY},
        {MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE, 5, MEDIUM_PRIORITY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.messageId) * 100 + c.extendedId);
        SMPMessageTransport transport{LOW_PRIORITY, UNRELIABLE, 0};
        ASSERT_EQ(GetMPMessageTransport(c.messageId, c.extendedId, transport), 1);
        EXPECT_EQ(transport.channel, c.channel);
        EXPECT_EQ(transport.priority, c.priority);
        EXPECT_EQ(transport.reliability, RELIABLE_ORDERED);
    }
    SMPMessageTransport untouched{LOW_PRIORITY, UNRELIABLE, 9};
    EXPECT_EQ(GetMPMessageTransport(MP_MSG_VERSION_PONG, -1, untouched), 0);
    EXPECT_EQ(GetMPMessageTransport(MP_MSG_EXTENDED, ORVANE_MP_MSG_CHANGE_SOVEREIGN, untouched), 0);
    EXPECT_EQ(GetMPMessageTransport(MP_MSG_EXTENDED, 20, untouched), 0);
    EXPECT_EQ(untouched.channel, 9);
}

// The handler peeks at the service player id first, then reads the whole
// body into the record it picked.
TEST(MultiplayerMessages, PlayerDataPeekThenReadInto)
{
    CPlayerMPData local;
    local.SetPlayerName("Aldis");
    local.SetServicePlayerID(7001);
    local.SetAllyID(2);
    local.SetSovereignName("Queen Maren");
    CPlayer* player = new CPlayer();   // no faction: an empty faction name
    player->SetPlayerIndex(1);
    local.SetPlayer(player, true);

    COrvanePlayerDataHeader header(&local);
    header.SetBuildNumber(1983);
    header.SetGameID(77);
    CBitStream stream;
    header.Write(stream, MP_MSG_PLAYER_DATA, true);
    EXPECT_EQ(local.GetGameID(), 77u);   // stamped while writing

    CBitStream in(stream.GetData(), stream.GetNumberOfBytesUsed());
    COrvanePlayerDataHeader peek;
    ASSERT_TRUE(peek.Read(in));
    EXPECT_EQ(peek.GetServicePlayerId(), 7001u);
    const uint32_t bodyStart = 8 * (9 + 1 + 4 + 4 + 4 + 4);
    EXPECT_EQ(in.GetReadOffset(), bodyStart);

    CPlayerMPData remote;
    CPlayer* remotePlayer = new CPlayer();
    remotePlayer->SetPlayerIndex(1);
    remote.SetPlayer(remotePlayer, true);
    peek.ReadInto(in, &remote);
    EXPECT_EQ(remote.GetPlayerName(), "Aldis");
    EXPECT_EQ(remote.GetServicePlayerID(), 7001u);
    EXPECT_EQ(remote.GetAllyID(), 2);
    EXPECT_EQ(remote.GetGameID(), 77u);
    EXPECT_EQ(remote.GetSovereignName(), "Queen Maren");
    EXPECT_EQ(peek.GetFactionName(), "");
    EXPECT_EQ(in.GetNumberOfUnreadBits(), 0u);

    // Without a record to read into, the header makes one for the caller.
    CBitStream again(stream.GetData(), stream.GetNumberOfBytesUsed());
    COrvanePlayerDataHeader fresh;
    ASSERT_TRUE(fresh.Read(again));
    fresh.ReadInto(again, nullptr);
    std::unique_ptr<CPlayerMPData> made = fresh.TakeCreatedRecord();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetServicePlayerID(), 7001u);
    EXPECT_EQ(fresh.GetRecord(), nullptr);
}

namespace
{

// The shell context's name and settings for one test, put back after.
class WorldSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldName = GetShellGameContext().GetGameName();
        Install(new CMapSettings(), new CGameSettings());
    }

    void TearDown() override
    {
        GetShellGameContext().SetMapSettings(nullptr);
        GetShellGameContext().SetGameSettings(nullptr);
        GetShellGameContext().SetGameName(m_OldName.c_str());
    }

    static void Install(CMapSettings* map, CGameSettings* game)
    {
        SmartPtr<CMapSettings> mapHeld(map);
        SmartPtr<CGameSettings> gameHeld(game);
        GetShellGameContext().SetMapSettings(map);
        GetShellGameContext().SetGameSettings(game);
    }

    // The host's settings as kind 0 puts them on the wire.
    static ByteList HostMessage()
    {
        CGameContext& context = GetShellGameContext();
        context.SetGameName("Two Rivers night");
        context.GetMapSettings()->SetSeed(4242);
        context.GetMapSettings()->SetWorldName("Vale");
        context.GetGameSettings()->SetTurnTimer(90000, 1);
        COrvaneWorldSetupMsg message;
        CBitStream stream;
        message.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS);
        return Bytes(stream);
    }

    std::string m_OldName;
};

} // namespace

// The body: game name, two flags, then the archive as a blob; read back on
// the other machine it lands in that machine's context.
TEST_F(WorldSetupTest, SettingsTravelInOneArchiveAndLandInTheContext)
{
    ByteList bytes = HostMessage();
    const size_t headerEnd = 9 + 1 + 4 + 4 + 4 + 4 + 4;
    const std::string name = "Two Rivers night";
    ASSERT_GT(bytes.size(), headerEnd + 8 + name.size() + 12);
    EXPECT_EQ(std::string(bytes.begin() + long(headerEnd + 8), bytes.begin() + long(headerEnd + 8 + name.size())),
              name);
    const size_t flags = headerEnd + 8 + name.size();
    EXPECT_EQ(ByteList(bytes.begin() + long(flags), bytes.begin() + long(flags + 8)),
              (ByteList{0, 0, 0, 1, 0, 0, 0, 1}));
    const uint32_t archiveLength = uint32_t(bytes[flags + 8]) << 24 | uint32_t(bytes[flags + 9]) << 16 |
                                   uint32_t(bytes[flags + 10]) << 8 | bytes[flags + 11];
    EXPECT_EQ(bytes.size(), flags + 12 + archiveLength);

    // The guest: other settings until the message comes.
    Install(new CMapSettings(), new CGameSettings());
    GetShellGameContext().SetGameName("guest");
    COrvaneWorldSetupMsg read(PacketOver(bytes));
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.WasApplied(), 1);
    EXPECT_EQ(GetShellGameContext().GetGameName(), name);
    EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetSeed(), 4242);
    EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetWorldName(), "Vale");
    EXPECT_EQ(GetShellGameContext().GetGameSettings()->GetTurnTimer(), 90000);

    // A context without map settings still finds the game settings behind
    // them in the archive.
    Install(nullptr, new CGameSettings());
    COrvaneWorldSetupMsg noMap(PacketOver(bytes));
    EXPECT_EQ(noMap.WasApplied(), 1);
    EXPECT_EQ(GetShellGameContext().GetGameSettings()->GetTurnTimer(), 90000);
}

// Cut anywhere in the body, or with an archive of another build, the
// message changes nothing it had not read whole.
TEST_F(WorldSetupTest, DamagedBodiesLeaveTheContextAlone)
{
    const ByteList good = HostMessage();
    const size_t bodyStart = 9 + 1 + 4 + 4 + 4 + 4 + 4;
    Install(new CMapSettings(), new CGameSettings());
    GetShellGameContext().SetGameName("guest");
    GetShellGameContext().GetMapSettings()->SetSeed(7);

    for (size_t length = bodyStart + 1; length < good.size(); length += 7) {
        SCOPED_TRACE(length);
        ByteList cut(good.begin(), good.begin() + long(length));
        CTestLog log;
        COrvaneWorldSetupMsg read(PacketOver(cut));
        EXPECT_EQ(read.WasApplied(), 0);
        EXPECT_EQ(GetShellGameContext().GetGameName(), "guest");
        EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetSeed(), 7);
        EXPECT_GE(log.Count("WARNING: COrvaneWorldSetupMsg") + log.Count("ERROR: "), 1u);
    }

    // The archive's version word sits right after the blob's length.
    ByteList otherBuild = good;
    const size_t archiveStart = bodyStart + 8 + std::string("Two Rivers night").size() + 8 + 4;
    otherBuild[archiveStart] ^= 0x01;
    CTestLog log;
    COrvaneWorldSetupMsg read(PacketOver(otherBuild));
    EXPECT_EQ(read.WasApplied(), 0);
    EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetSeed(), 7);
    EXPECT_EQ(log.Count("ERROR: COrvaneWorldSetupMsg: the world settings of a message have no readable header"),
              1u);

    // The header alone (a sender without an archive) is no fault.
    ByteList headerOnly(good.begin(), good.begin() + long(bodyStart));
    COrvaneWorldSetupMsg bare(PacketOver(headerOnly));
    EXPECT_TRUE(bare.IsValid());
    EXPECT_EQ(bare.WasApplied(), 0);
}

// Kinds 4 and 18 have one layout on both sides: golden bytes and the
// round trip, then every cut refused.
TEST(MultiplayerMessages, AddComputerPlayerAndFailedLoadBodiesHaveOneLayout)
{
    CBitStream aiStream;
    WriteAddAIPlayerBody(aiStream, {0x01020304u, 2, 6, 17, {}});
    const ByteList ai = Bytes(aiStream);
    EXPECT_EQ(ai, (ByteList{1, 2, 3, 4, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 17}));
    // The computer player's record follows as a blob.
    CBitStream withRecordStream;
    WriteAddAIPlayerBody(withRecordStream, {1, 2, 6, 17, {0xAB, 0xCD}});
    const ByteList withRecord = Bytes(withRecordStream);
    EXPECT_EQ(withRecord, (ByteList{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 17, 0, 0, 0, 2, 0xAB, 0xCD}));
    SMPAddAIPlayerBody recordRead;
    CBitStream withRecordIn(withRecord.data(), uint32_t(withRecord.size()));
    ASSERT_EQ(ReadAddAIPlayerBody(withRecordIn, recordRead), 1);
    EXPECT_EQ(recordRead.record, (std::vector<uint8_t>{0xAB, 0xCD}));
    // A record claiming more bytes than came is refused.
    ByteList cutRecord(withRecord.begin(), withRecord.end() - 1);
    CBitStream cutRecordIn(cutRecord.data(), uint32_t(cutRecord.size()));
    SMPAddAIPlayerBody cutRead;
    EXPECT_EQ(ReadAddAIPlayerBody(cutRecordIn, cutRead), 0);
    EXPECT_TRUE(cutRead.record.empty());

    SMPFailedToLoadGameBody saved;
    saved.title = "ab";
    saved.description = "";
    saved.saveBytes = {0xEE, 0xFF};
    saved.turn = 12;
    CBitStream savedStream;
    WriteFailedToLoadGameBody(savedStream, saved);
    const ByteList failed = Bytes(savedStream);
    EXPECT_EQ(failed, Concat({{0, 0, 0, 2, 0, 0, 0, 2, 'a', 'b'}, ZERO, ZERO, {0, 0, 0, 2, 0xEE, 0xFF},
                              {0, 0, 0, 12}}));

    SMPAddAIPlayerBody aiRead;
    CBitStream aiIn(ai.data(), uint32_t(ai.size()));
    ASSERT_EQ(ReadAddAIPlayerBody(aiIn, aiRead), 1);
    EXPECT_EQ(aiRead.servicePlayerId, 0x01020304u);
    EXPECT_EQ(aiRead.championId, 17u);

    SMPFailedToLoadGameBody savedRead;
    CBitStream savedIn(failed.data(), uint32_t(failed.size()));
    ASSERT_EQ(ReadFailedToLoadGameBody(savedIn, savedRead), 1);
    EXPECT_EQ(savedRead.title, "ab");
    EXPECT_EQ(savedRead.saveBytes, saved.saveBytes);
    EXPECT_EQ(savedRead.turn, 12u);

    // Without the turn word the body still reads (turn 0); any other cut,
    // or a blob longer than what came, is refused and changes nothing.
    ByteList noTurn(failed.begin(), failed.end() - 4);
    CBitStream noTurnIn(noTurn.data(), uint32_t(noTurn.size()));
    SMPFailedToLoadGameBody withoutTurn;
    withoutTurn.turn = 99;
    ASSERT_EQ(ReadFailedToLoadGameBody(noTurnIn, withoutTurn), 1);
    EXPECT_EQ(withoutTurn.turn, 0u);
    for (size_t length = 0; length < failed.size(); ++length) {
        if (length == noTurn.size()) {
            continue;
        }
        SCOPED_TRACE(length);
        CBitStream in(failed.data(), uint32_t(length));
        SMPFailedToLoadGameBody untouched;
        untouched.title = "kept";
        EXPECT_EQ(ReadFailedToLoadGameBody(in, untouched), 0);
        EXPECT_EQ(untouched.title, "kept");
    }
    ByteList hugeBlob = failed;
    hugeBlob[18] = 0x7F;
    CBitStream hugeIn(hugeBlob.data(), uint32_t(hugeBlob.size()));
    SMPFailedToLoadGameBody refused;
    EXPECT_EQ(ReadFailedToLoadGameBody(hugeIn, refused), 0);
    for (size_t length = 0; length < ai.size(); ++length) {
        CBitStream in(ai.data(), uint32_t(length));
        SMPAddAIPlayerBody untouched;
        EXPECT_EQ(ReadAddAIPlayerBody(in, untouched), 0) << length;
        EXPECT_EQ(untouched.servicePlayerId, 0u);
    }
}

// A peer's player-data body in a running world: it may bind its record to
// the one slot its sender may take, never to this machine's player, and a
// body cut anywhere changes nothing and is marked for dropping.
TEST(MultiplayerMessages, PlayerDataFromAPeerBindsOnlyWhereAllowed)
{
    CreateWorldObject();
    for (const char* name : {"Host", "Guest", "Third"}) {
        CPlayer* player = new CPlayer();
        GetWorld()->AddPlayer(player);
        player->SetName(name);
    }
    GetWorld()->LocalPlayerIndex = 0;

    // A body naming the world's player at index, after a header without
    // time stamp.
    const auto bodyNaming = [](uint32_t index) {
        CPlayerMPData sent;
        sent.SetPlayerName("Mallory");
        sent.SetServicePlayerID(7002);
        CPlayer* own = new CPlayer();
        own->SetPlayerIndex(int32_t(index));
        sent.SetPlayer(own, true);
        COrvanePlayerDataHeader header(&sent);
        CBitStream stream;
        header.Write(stream, MP_MSG_PLAYER_DATA, false);
        return Bytes(stream);
    };
    struct SCase
    {
        const char* name;
        uint32_t index;
        int32_t bindable;
        bool accepted;
        const char* boundName;   // the name of the player bound afterwards; null: none
    };
    const SCase cases[] = {
        {"this machine's player", 0, COrvanePlayerDataHeader::BIND_ANY_WORLD_PLAYER, false, nullptr},
        {"another slot than the sender's", 2, 1, false, nullptr},
        {"no world player allowed", 1, COrvanePlayerDataHeader::BIND_NO_WORLD_PLAYER, false, nullptr},
        {"the sender's slot", 1, 1, true, "Mallory"},
        {"an index no world player has", 0xFFFFFFFFu, 1, true, "Mallory"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteList bytes = bodyNaming(c.index);
        CBitStream in(bytes.data(), uint32_t(bytes.size()));
        COrvanePlayerDataHeader read;
        read.SetBindableWorldPlayer(c.bindable);
        ASSERT_TRUE(read.Read(in));
        CPlayerMPData remote;
        CTestLog log;
        read.ReadInto(in, &remote);
        EXPECT_EQ(read.IsBodyAccepted(), c.accepted);
        EXPECT_EQ(log.Count("WARNING: COrvanePlayerDataHeader"), c.accepted ? 0u : 1u);
        if (c.boundName) {
            ASSERT_NE(remote.GetPlayer(), nullptr);
            EXPECT_STREQ(remote.GetPlayer()->GetName(), c.boundName);
        } else {
            EXPECT_EQ(remote.GetPlayer(), nullptr);
        }
    }
    EXPECT_STREQ(GetWorld()->GetPlayer(0)->GetName(), "Host");
    EXPECT_STREQ(GetWorld()->GetPlayer(2)->GetName(), "Third");

    // Cut anywhere in the body, or with a name longer than what came: a
    // known record keeps what it had.
    const ByteList good = bodyNaming(1);
    const size_t bodyStart = 1 + 4 + 4 + 4 + 4;
    ByteList longName = good;
    longName[bodyStart + 4 + 4 + 3] = 0x7F;   // the name's byte length
    std::vector<ByteList> damaged = {longName};
    for (size_t length = bodyStart; length < good.size(); length += 5) {
        damaged.emplace_back(good.begin(), good.begin() + long(length));
    }
    for (ByteList& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        CBitStream in(bytes.data(), uint32_t(bytes.size()));
        COrvanePlayerDataHeader read;
        read.SetBindableWorldPlayer(1);
        ASSERT_TRUE(read.Read(in));
        CPlayerMPData known;
        known.SetPlayerName("Known");
        read.ReadInto(in, &known);
        EXPECT_FALSE(read.IsBodyAccepted());
        EXPECT_EQ(known.GetPlayer(), nullptr);
        if (bytes.size() < good.size() - 24) {
            EXPECT_EQ(known.GetPlayerName(), "Known");
        }
    }
    DestroyWorldObject();
}
