#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/BitStream.h"
#include "platform/net/NetTypes.h"

class CPlayerMPData;
class CUnitType;
class CWorld;

// The game's messages between the players' programs. Every field is whole
// bytes, multi-byte values most significant byte first, so a message is a
// plain byte sequence:
//   [25, uint64 time]            only when the sender asked for a time stamp
//   uint8 message id             255 = extended
//   [int32 extended id]          only for message id 255
//   uint32 build number, uint32 online game id,
//   uint32 recipient count, uint32 x count recipients (service player ids),
//   uint32 reserved (0), then the body of the header class.
// A plain header writes no body: its sender appends the body fields to the
// stream after Write returns, and its handler reads them from GetStream().
//
// Threads: one message belongs to one thread at a time.

// The kinds of extended messages (message id 255).
enum EOrvaneMPMessageKind : int32_t
{
    ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS = 0,
    ORVANE_MP_MSG_CHANGE_FACTION = 1,
    ORVANE_MP_MSG_CHOOSE_NEW_FACTION = 2,
    ORVANE_MP_MSG_SAVE_GAME_DATA = 3,
    ORVANE_MP_MSG_ADD_AI_PLAYER = 4,
    ORVANE_MP_MSG_REMOVE_AI_PLAYER = 5,
    ORVANE_MP_MSG_SEND_EVENT = 6,
    ORVANE_MP_MSG_GAME_LOADED = 7,
    ORVANE_MP_MSG_QLN_GAME_DATA = 8,
    ORVANE_MP_MSG_QLN_PLAYER_DATA = 9,
    ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE = 10,
    ORVANE_MP_MSG_QUICK_START = 11,
    ORVANE_MP_MSG_END_TURN_TIMEOUT = 12,
    ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE = 13,
    ORVANE_MP_MSG_CHANGE_SOVEREIGN = 14,
    ORVANE_MP_MSG_CHOOSE_NEW_SOVEREIGN = 15,
    ORVANE_MP_MSG_GAME_PLAYER_ID = 16,
    ORVANE_MP_MSG_UNLOCK_ACHIEVEMENT = 17,
    ORVANE_MP_MSG_FAILED_TO_LOAD_GAME = 18,
    ORVANE_MP_MSG_UPLOAD_SAVE_GAME = 19,
    ORVANE_MP_MSG_KIND_COUNT = 20,
    // Ours, apart from the kinds above: the host's game as a turn starts,
    // which the other players take as theirs (MultiplayerClientTurnState.cpp),
    // on channel 4 behind the events that came before it.
    ORVANE_MP_MSG_TURN_STATE = 64
};

// The network library's time-stamp marker that may lead a message.
constexpr uint8_t MP_MSG_TIMESTAMP_MARKER = 25;

// Writes the kind's name ("ORVANE_MP_MSG_...") for ids 0 to 19 and 64, otherwise
// "ORVANE_MP_MSG_UNKNOWN (id)". Fits the engine's MPExtendedMessageNamer.
void GetMPMessageKindName(uint32_t extendedId, std::string& nameOut);

// How a message the program sends travels: the network library's
// priority, reliability (always reliable ordered) and ordering channel.
struct SMPMessageTransport
{
    PacketPriority priority;
    PacketReliability reliability;
    uint8_t channel;
};
// 1 with the transport of message id (and extended id for 255); 0 for a
// message the program never sends (transportOut left as it was).
int GetMPMessageTransport(uint8_t messageId, int32_t extendedId, SMPMessageTransport& transportOut);

class IMPMsgHeader
{
public:
    virtual ~IMPMsgHeader() = default;
    virtual void Write(CBitStream& stream, uint8_t messageId, bool timeStamp, int32_t extendedId) = 0;
    virtual bool Read(CBitStream& stream) = 0;
};

class COrvaneGameMsgHeader : public IMPMsgHeader
{
public:
    // For sending: build number from the shell, online game id from the
    // game context.
    COrvaneGameMsgHeader();
    // From a received packet: the sender's address and identifier copied,
    // the bytes copied into GetStream() and the header read (no body: a
    // derived header reads its own after this). A packet too short for a
    // header logs "WARNING: " and IsValid() answers false.
    explicit COrvaneGameMsgHeader(const Packet& packet);
    ~COrvaneGameMsgHeader() override = default;
    COrvaneGameMsgHeader(const COrvaneGameMsgHeader&) = delete;
    COrvaneGameMsgHeader& operator=(const COrvaneGameMsgHeader&) = delete;

    // Writes the header, then WriteBody. The extended id goes on the wire
    // only with message id 255.
    void Write(CBitStream& stream, uint8_t messageId, bool timeStamp, int32_t extendedId = -1) override;
    // Reads a header written by Write, then ReadBody. False when the
    // recipient count or the reserved value cannot be read; a stream that
    // ends right after the recipients is accepted with no body.
    bool Read(CBitStream& stream) override;

    virtual void WriteBody(CBitStream& stream);
    virtual void ReadBody(CBitStream& stream);

    void AddRecipient(uint32_t servicePlayerId) { m_Recipients.push_back(servicePlayerId); }
    void SetBuildNumber(uint32_t value) { m_BuildNumber = value; }
    void SetGameID(uint32_t value) { m_GameID = value; }
    // The reserved word: senders write 0; the game server overwrites it
    // with the sender's service player id, so a receiver takes the sender
    // from here and never from a body.
    void SetReserved(uint32_t value) { m_Reserved = value; }
    uint32_t GetReserved() const { return m_Reserved; }

    uint8_t GetMessageId() const { return m_MessageId; }
    int32_t GetExtendedId() const { return m_ExtendedId; }
    uint64_t GetTime() const { return m_Time; }
    const SystemAddress& GetSenderAddress() const { return m_SenderAddress; }
    const NetGuid& GetSenderGuid() const { return m_SenderGuid; }
    uint32_t GetBuildNumber() const { return m_BuildNumber; }
    uint32_t GetGameID() const { return m_GameID; }
    uint32_t GetServicePlayerId() const { return m_ServicePlayerId; }
    const std::vector<uint32_t>& GetRecipients() const { return m_Recipients; }
    // The received bytes, read position after what the header read.
    CBitStream& GetStream() { return m_Stream; }
    // False for a received packet whose header could not be read.
    bool IsValid() const { return m_Valid; }

protected:
    int m_PeekFlag = 0;
    uint8_t m_MessageId = 255;
    int32_t m_ExtendedId = -1;
    uint64_t m_Time = 0;
    SystemAddress m_SenderAddress = UNASSIGNED_SYSTEM_ADDRESS;
    NetGuid m_SenderGuid = UNASSIGNED_NET_GUID;
    uint32_t m_BuildNumber;
    uint32_t m_GameID;
    uint32_t m_ServicePlayerId = 0;
    std::vector<uint32_t> m_Recipients;
    uint32_t m_Reserved = 0;
    CBitStream m_Stream;
    bool m_Valid = true;
};

// Lobby and game chat (111, 112): the chat line as one text.
class COrvaneChatMsgHeader : public COrvaneGameMsgHeader
{
public:
    explicit COrvaneChatMsgHeader(const std::string& text);
    explicit COrvaneChatMsgHeader(const Packet& packet);

    void WriteBody(CBitStream& stream) override;
    void ReadBody(CBitStream& stream) override;
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};

// A player's record (129, 130, kind 1; 118 and 131 in peek mode). Built
// without a record it is in peek mode: reading yields only the service
// player id and leaves the stream where the body began, so ReadInto can
// read the whole body next.
class COrvanePlayerDataHeader : public COrvaneGameMsgHeader
{
public:
    // record is borrowed; null = peek mode.
    explicit COrvanePlayerDataHeader(CPlayerMPData* record = nullptr);
    ~COrvanePlayerDataHeader() override;

    void WriteBody(CBitStream& stream) override;
    void ReadBody(CBitStream& stream) override;
    // Makes record the header's record, stamps it with the header's build
    // number and online game id and reads the body into it.
    void ReadInto(CBitStream& stream, CPlayerMPData* record);

    // The world player a body may bind its record to when the record has
    // no player yet: any but this machine's own (the default), none, or
    // only the one at that index (the slot of the sender's stamped service
    // id). A body naming another is refused (IsBodyAccepted false).
    static constexpr int32_t BIND_ANY_WORLD_PLAYER = -2;
    static constexpr int32_t BIND_NO_WORLD_PLAYER = -1;
    void SetBindableWorldPlayer(int32_t playerIndex) { m_BindableIndex = playerIndex; }
    // After a read: true when the body came whole and was taken (in peek
    // mode: the service player id came); false for a body cut short or one
    // naming a player its sender may not take (logged with "WARNING: "),
    // and then the message is to be dropped. A record part read whole is
    // kept even when the player part after it is refused.
    bool IsBodyAccepted() const { return m_BodyAccepted; }

    CPlayerMPData* GetRecord() const { return m_Record; }
    // A record the header made because none was given while reading
    // (a player the receiver did not know yet); the caller takes it.
    std::unique_ptr<CPlayerMPData> TakeCreatedRecord();
    const std::string& GetFactionName() const { return m_FactionName; }

private:
    bool MayBindWorldPlayer(const CWorld& world, int32_t playerIndex) const;

    CPlayerMPData* m_Record;
    std::unique_ptr<CPlayerMPData> m_CreatedRecord;
    std::string m_FactionName;
    int32_t m_BindableIndex = BIND_ANY_WORLD_PLAYER;
    bool m_BodyAccepted = false;
};

constexpr const char* WORLD_SETTINGS_ARCHIVE_NAME = "SaveMapSettings";

// The game context's world settings (kind 0, 108): the game name as text,
// uint32 map-settings flag, uint32 game-settings flag, then one memory
// archive "SaveMapSettings" as a blob holding the map settings followed by
// the game settings, as far as each was saved. Reading applies what came
// to the shell's game context (its game name, its current map settings and
// its game settings, each only where the context has one): construct it on
// the game thread.
class COrvaneWorldSetupMsg : public COrvaneGameMsgHeader
{
public:
    COrvaneWorldSetupMsg() = default;
    // Reads the header and then the body, applying it.
    explicit COrvaneWorldSetupMsg(const Packet& packet);

    void WriteBody(CBitStream& stream) override;
    void ReadBody(CBitStream& stream) override;
    // After a read: 1 when the body came whole and every part it carried
    // was applied; 0 for a header alone or a refused body (logged).
    int WasApplied() const { return m_Applied; }

private:
    int m_Applied = 0;
};

// A new unit type (kind 13): uint32 flag, then when 1 a blob holding the
// memory archive "SaveNewUnitType" with the type's record. Holds a
// reference to its unit type, released on destruction. Reading makes a new
// type through ReadPeerUnitType (game/Defs/UnitTypeSharing.h) and holds it,
// outside every registry: the receiver registers it with
// ReceiveNewUnitType, on the game thread (reading looks definitions up, so
// construct the message from the packet there too).
class COrvaneAddNewUnitTypeMsg : public COrvaneGameMsgHeader
{
public:
    COrvaneAddNewUnitTypeMsg() = default;
    explicit COrvaneAddNewUnitTypeMsg(const Packet& packet);
    ~COrvaneAddNewUnitTypeMsg() override;

    // Writes flag 1 and the record when a type is held and it saves within
    // MAX_NEW_UNIT_TYPE_MESSAGE_BYTES; else flag 0 (a failed save logged
    // with "ERROR: ", and WroteUnitType() answers false: do not send).
    void WriteBody(CBitStream& stream) override;
    void ReadBody(CBitStream& stream) override;
    // Releases the held unit type and holds unitType (a reference added).
    void SetUnitType(CUnitType* unitType);
    // The held unit type with a reference added, or null.
    CUnitType* GetUnitType() const;
    // After WriteBody: whether the held type went into the body.
    bool WroteUnitType() const { return m_WroteUnitType; }

private:
    CUnitType* m_UnitType = nullptr;
    bool m_WroteUnitType = false;
};

// Kind 4 (ORVANE_MP_MSG_ADD_AI_PLAYER), after a plain header: one layout
// for sender and receiver, four uint32 in this order, then the computer
// player as an "AIPlayer" archive (a blob; absent or empty: none).
struct SMPAddAIPlayerBody
{
    uint32_t servicePlayerId = 0;
    uint32_t allyId = 0;
    uint32_t entityId = 0;
    uint32_t championId = 0;
    std::vector<uint8_t> record;
};
void WriteAddAIPlayerBody(CBitStream& stream, const SMPAddAIPlayerBody& body);
// 1 when all four were read (and the record, when one follows); 0 when the
// message is cut short (body left as it was).
int ReadAddAIPlayerBody(CBitStream& stream, SMPAddAIPlayerBody& body);

// Kind 18 (ORVANE_MP_MSG_FAILED_TO_LOAD_GAME), after a plain header: one
// layout for sender and receiver: text saved-game title, text description,
// blob with the saved game's bytes (empty when the sender has none),
// uint32 turn. The sender writes what it has.
struct SMPFailedToLoadGameBody
{
    std::string title;
    std::string description;
    std::vector<uint8_t> saveBytes;
    uint32_t turn = 0;
};
void WriteFailedToLoadGameBody(CBitStream& stream, const SMPFailedToLoadGameBody& body);
// 1 when the two texts and the blob were read (a missing turn reads as 0);
// 0 when a field is cut short or claims more bytes than are left (body
// left as it was).
int ReadFailedToLoadGameBody(CBitStream& stream, SMPFailedToLoadGameBody& body);
