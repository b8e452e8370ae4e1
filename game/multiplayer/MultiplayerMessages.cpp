/*
 * Builds and parses the game's network messages and chooses how each kind travels. A message is a
 * common header followed by a body: Write puts out the header and then calls the virtual
 * WriteBody, while a received packet is parsed by the base constructor first and its body by the
 * derived constructor afterwards. Larger bodies, such as world settings and unit types, carry a
 * save archive as a length-prefixed blob. Writers and readers must agree on field order, because
 * the fields carry no names. Free functions at the end do the same for bodies that are plain
 * structs.
 */
#include "game/multiplayer/MultiplayerMessages.h"

#include <cstdio>

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/multiplayer/MessageFields.h"

namespace {

// Indexed directly by the extended id, so the order must follow the ids. A count raised without a
// new name here would leave a null entry, which must not be assigned to a string.
const char* const KIND_NAMES[ORVANE_MP_MSG_KIND_COUNT] = {
    "ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS",
    "ORVANE_MP_MSG_CHANGE_FACTION",
    "ORVANE_MP_MSG_CHOOSE_NEW_FACTION",
    "ORVANE_MP_MSG_SAVE_GAME_DATA",
    "ORVANE_MP_MSG_ADD_AI_PLAYER",
    "ORVANE_MP_MSG_REMOVE_AI_PLAYER",
    "ORVANE_MP_MSG_SEND_EVENT",
    "ORVANE_MP_MSG_GAME_LOADED",
    "ORVANE_MP_MSG_QLN_GAME_DATA",
    "ORVANE_MP_MSG_QLN_PLAYER_DATA",
    "ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE",
    "ORVANE_MP_MSG_QUICK_START",
    "ORVANE_MP_MSG_END_TURN_TIMEOUT",
    "ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE",
    "ORVANE_MP_MSG_CHANGE_SOVEREIGN",
    "ORVANE_MP_MSG_CHOOSE_NEW_SOVEREIGN",
    "ORVANE_MP_MSG_GAME_PLAYER_ID",
    "ORVANE_MP_MSG_UNLOCK_ACHIEVEMENT",
    "ORVANE_MP_MSG_FAILED_TO_LOAD_GAME",
    "ORVANE_MP_MSG_UPLOAD_SAVE_GAME",
};

} // namespace

// The turn state is looked up apart from the table, and an id that is neither gets a text holding
// its number, so there is a name to log for every value.
void GetMPMessageKindName(uint32_t extendedId, std::string& nameOut)
{
    if (extendedId < uint32_t(ORVANE_MP_MSG_KIND_COUNT)) {
        nameOut = KIND_NAMES[extendedId];
        return;
    }
    if (extendedId == uint32_t(ORVANE_MP_MSG_TURN_STATE)) {
        nameOut = "ORVANE_MP_MSG_TURN_STATE";
        return;
    }
    // The longest text is 23 characters before the number, 10 digits and the closing bracket: 34,
    // or 35 with the terminator, which fits in 48.
    char text[48];
    std::snprintf(text, sizeof(text), "ORVANE_MP_MSG_UNKNOWN (%lu)", static_cast<unsigned long>(extendedId));
    nameOut = text;
}

// Returns 0 and leaves transportOut untouched for a message or extended kind that has no entry
// here. A new kind therefore needs a case before it gets a transport.
int GetMPMessageTransport(uint8_t messageId, int32_t extendedId, SMPMessageTransport& transportOut)
{
    uint8_t channel = 0;
    PacketPriority priority = HIGH_PRIORITY;
    switch (messageId) {
    case MP_MSG_JOIN_GAME_REQUEST:
    case MP_MSG_PLAYER_READY:
    case MP_MSG_PLAYER_KICKED:
    case MP_MSG_GAME_CANCELLED:
    case MP_MSG_START_GAME:
    case MP_MSG_PLAYER_DATA:
        channel = 2;
        break;
    case MP_MSG_LOBBY_CHAT_MSG:
    case MP_MSG_GAME_CHAT:
        channel = 6;
        priority = MEDIUM_PRIORITY;
        break;
    case MP_MSG_EXTENDED:
        switch (extendedId) {
        case ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS:
        case ORVANE_MP_MSG_CHANGE_FACTION:
        case ORVANE_MP_MSG_ADD_AI_PLAYER:
        case ORVANE_MP_MSG_REMOVE_AI_PLAYER:
        case ORVANE_MP_MSG_GAME_LOADED:
        case ORVANE_MP_MSG_QUICK_START:
        case ORVANE_MP_MSG_FAILED_TO_LOAD_GAME:
            channel = 2;
            break;
        case ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE:
            channel = 3;
            break;
        case ORVANE_MP_MSG_SEND_EVENT:
        // Ordered delivery holds only within one channel. Events and turn states share channel 4
        // and the same priority, so a state keeps its place among the events sent around it.
        case ORVANE_MP_MSG_TURN_STATE:
            channel = 4;
            break;
        case ORVANE_MP_MSG_SAVE_GAME_DATA:
        case ORVANE_MP_MSG_QLN_GAME_DATA:
        case ORVANE_MP_MSG_QLN_PLAYER_DATA:
            channel = 5;
            break;
        case ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE:
            // The same channel as the other QLN data, but at a lower priority.
            channel = 5;
            priority = MEDIUM_PRIORITY;
            break;
        default:
            return 0;
        }
        break;
    default:
        return 0;
    }
    transportOut.priority = priority;
    transportOut.reliability = RELIABLE_ORDERED;
    transportOut.channel = channel;
    return 1;
}

// Each header starts with this machine's build and game number. For an outgoing message these are
// what gets sent; for a received one Read replaces them with the sender's.
COrvaneGameMsgHeader::COrvaneGameMsgHeader()
    : m_BuildNumber(uint32_t(GAME_BUILD_NUMBER)),
      m_GameID(uint32_t(GetShellGameContext().GetMultiplayerGameNumber()))
{
}

COrvaneGameMsgHeader::COrvaneGameMsgHeader(const Packet& packet) : COrvaneGameMsgHeader()
{
    m_SenderAddress = packet.systemAddress;
    m_SenderGuid = packet.guid;
    // A packet without data becomes an empty stream, which Read then reports as not whole.
    m_Stream = CBitStream(packet.data, packet.data ? packet.length : 0);
    // Still of this class here: Read reaches this class's empty ReadBody,
    // and a derived header reads its own body after.
    m_Valid = COrvaneGameMsgHeader::Read(m_Stream);
    if (!m_Valid) {
        EchoDebugMessage("WARNING: COrvaneGameMsgHeader: a packet of %u bytes holds no whole message header",
                         packet.length);
    }
}

// The order is: optional marker and time, message id, extended id for extended messages only,
// build number, game number, recipient count, recipients, reserved field, body. Read must follow
// any change made here.
void COrvaneGameMsgHeader::Write(CBitStream& stream, uint8_t messageId, bool timeStamp, int32_t extendedId)
{
    m_MessageId = messageId;
    m_ExtendedId = extendedId;
    // The marker stands where the message id would be, which is how Read tells a stamped message
    // from an unstamped one.
    if (timeStamp) {
        m_Time = GetNetTimeMs();
        stream.Write(MP_MSG_TIMESTAMP_MARKER);
        stream.Write(m_Time);
    }
    stream.Write(m_MessageId);
    if (m_MessageId == MP_MSG_EXTENDED) {
        stream.Write(m_ExtendedId);
    }
    stream.Write(m_BuildNumber);
    stream.Write(m_GameID);
    stream.Write(uint32_t(m_Recipients.size()));
    for (uint32_t recipient : m_Recipients) {
        stream.Write(recipient);
    }
    stream.Write(m_Reserved);
    // Virtual, so the derived class's fields land directly behind the header.
    WriteBody(stream);
}

// Returns true once the header is whole, and leaves the stream at the start of the body. Whether
// the body itself can be read is left to the derived class.
bool COrvaneGameMsgHeader::Read(CBitStream& stream)
{
    stream.Read(m_MessageId);
    if (m_MessageId == MP_MSG_TIMESTAMP_MARKER) {
        stream.Read(m_Time);
        stream.Read(m_MessageId);
    }
    if (m_MessageId == MP_MSG_EXTENDED) {
        stream.Read(m_ExtendedId);
    }
    stream.Read(m_BuildNumber);
    stream.Read(m_GameID);
    uint32_t count = 0;
    if (!stream.Read(count)) {
        return false;
    }
    // Each recipient is read before it is kept, so a hostile count costs
    // no more than the bytes that came.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t recipient = 0;
        if (!stream.Read(recipient)) {
            break;
        }
        m_Recipients.push_back(recipient);
    }
    // A message may end right after its recipients; the reserved field then keeps the value it
    // had.
    if (stream.GetNumberOfUnreadBits() == 0) {
        return true;
    }
    if (!stream.Read(m_Reserved)) {
        return false;
    }
    ReadBody(stream);
    return true;
}

// A message of the base class has an empty body, so its header is the whole message.
void COrvaneGameMsgHeader::WriteBody(CBitStream&)
{
}

void COrvaneGameMsgHeader::ReadBody(CBitStream&)
{
}

COrvaneChatMsgHeader::COrvaneChatMsgHeader(const std::string& text) : m_Text(text)
{
}

// The body is read here and not by the base constructor, because m_Text does not exist until the
// base part is finished.
COrvaneChatMsgHeader::COrvaneChatMsgHeader(const Packet& packet) : COrvaneGameMsgHeader(packet)
{
    if (m_Valid) {
        ReadBody(m_Stream);
    }
}

void COrvaneChatMsgHeader::WriteBody(CBitStream& stream)
{
    WriteText(stream, m_Text);
}

void COrvaneChatMsgHeader::ReadBody(CBitStream& stream)
{
    ReadText(stream, m_Text);
}

namespace {

// Small first: a world-settings or unit-type archive is a few kilobytes.
constexpr size_t MESSAGE_ARCHIVE_STEP = 4096;

} // namespace

COrvaneWorldSetupMsg::COrvaneWorldSetupMsg(const Packet& packet) : COrvaneGameMsgHeader(packet)
{
    // A sender that could not create its archive sends the header alone. The check for unread bits
    // lets that pass without a warning about a body cut short.
    if (m_Valid && m_Stream.GetNumberOfUnreadBits() != 0) {
        ReadBody(m_Stream);
    }
}

// The body is the game name, two flags telling which settings the archive holds, and the archive
// as one blob. Map settings go in before game settings, and ReadBody loads them in that order.
void COrvaneWorldSetupMsg::WriteBody(CBitStream& stream)
{
    CGameContext& context = GetShellGameContext();
    CSaveArchive archive(MESSAGE_ARCHIVE_STEP, MESSAGE_ARCHIVE_STEP, WORLD_SETTINGS_ARCHIVE_NAME, GAME_SAVE_VERSION,
                         GAME_BUILD_NUMBER, 1);
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: COrvaneWorldSetupMsg: no archive for the world settings; the header goes alone");
        return;
    }
    WriteText(stream, context.GetGameName());
    CMapSettings* mapSettings = context.GetMapSettings();
    CGameSettings* gameSettings = context.GetGameSettings();
    const uint32_t hasMap = mapSettings != nullptr && mapSettings->Save(&archive) != 0 ? 1 : 0;
    const uint32_t hasGame = gameSettings != nullptr && gameSettings->Save(&archive) != 0 ? 1 : 0;
    // The flags are written before the archive's buffer is fetched, so they can be 1 while the
    // blob turns out empty. ReadBody counts that combination as not applied.
    stream.Write(hasMap);
    stream.Write(hasGame);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (archive.HasError() || archive.GetBuffer(&bytes, &length) == 0) {
        EchoDebugMessage("ERROR: COrvaneWorldSetupMsg: the world settings could not be written");
        // An empty blob is still written, so the reader finds all four fields.
        length = 0;
    }
    WriteBlob(stream, bytes, uint32_t(length));
}

// m_Applied ends as 1 only when the settings the message announced were taken over without an
// error. It is cleared first, so each early return leaves it 0.
void COrvaneWorldSetupMsg::ReadBody(CBitStream& stream)
{
    m_Applied = 0;
    CGameContext& context = GetShellGameContext();
    std::string gameName;
    uint32_t hasMap = 0;
    uint32_t hasGame = 0;
    std::vector<uint8_t> bytes;
    // All four fields are read into locals before anything is applied, so a message cut short
    // changes neither the game name nor the settings.
    if (!ReadWholeText(stream, gameName) || !stream.Read(hasMap) || !stream.Read(hasGame) ||
        !ReadWholeBlob(stream, bytes)) {
        EchoDebugMessage("WARNING: COrvaneWorldSetupMsg: the world settings of a message are cut short; ignored");
        return;
    }
    context.SetGameName(gameName.c_str());
    if (bytes.empty()) {
        // Empty bytes are fine when both flags are 0, since there was nothing to send. With hasMap
        // 1 and no bytes the sender failed to write its settings, and the result is 0.
        m_Applied = hasMap == 0 && hasGame == 0 ? 1 : 0;
        return;
    }
    // Both machines run the same build: any other save version is refused.
    CSaveArchive archive(MESSAGE_ARCHIVE_STEP, MESSAGE_ARCHIVE_STEP, WORLD_SETTINGS_ARCHIVE_NAME, GAME_SAVE_VERSION,
                         GAME_BUILD_NUMBER, 0);
    archive.SetAcceptOlderVersions(0);
    if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
        EchoDebugMessage("ERROR: COrvaneWorldSetupMsg: the world settings of a message have no readable header");
        return;
    }
    // Each load leaves its object as it was when its record is damaged.
    int applied = 1;
    if (hasMap != 0) {
        // Without map settings here the record is still read, into scratch
        // settings, so that the game settings behind it are found.
        SmartPtr<CMapSettings> scratch;
        CMapSettings* mapSettings = context.GetMapSettings();
        if (mapSettings == nullptr) {
            scratch = new CMapSettings();
            mapSettings = scratch.Get();
        }
        applied = mapSettings->Load(&archive);
    }
    CGameSettings* gameSettings = context.GetGameSettings();
    // Game settings are tried only after the map settings loaded, because their record lies behind
    // that one in the archive. Without game settings on this machine the record is skipped and
    // does not count as a failure.
    if (applied && hasGame != 0 && gameSettings != nullptr && gameSettings->Load(&archive) == 0) {
        applied = 0;
    }
    if (!applied) {
        EchoDebugMessage("ERROR: COrvaneWorldSetupMsg: the world settings of a message could not be read");
    }
    m_Applied = applied;
}

COrvaneAddNewUnitTypeMsg::COrvaneAddNewUnitTypeMsg(const Packet& packet) : COrvaneGameMsgHeader(packet)
{
    if (m_Valid && m_Stream.GetNumberOfUnreadBits() != 0) {
        ReadBody(m_Stream);
    }
}

COrvaneAddNewUnitTypeMsg::~COrvaneAddNewUnitTypeMsg()
{
    SetUnitType(nullptr);
}

// The new reference is taken before the old one is released, so setting the unit type already held
// cannot destroy it in between. Null just drops the current one.
void COrvaneAddNewUnitTypeMsg::SetUnitType(CUnitType* unitType)
{
    if (unitType) {
        unitType->AddRef();
    }
    if (m_UnitType) {
        m_UnitType->Release();
    }
    m_UnitType = unitType;
}

// The caller receives a reference of its own and must release it; null is returned when no unit
// type is held.
CUnitType* COrvaneAddNewUnitTypeMsg::GetUnitType() const
{
    if (m_UnitType) {
        m_UnitType->AddRef();
    }
    return m_UnitType;
}

// The body is a 32-bit flag, then the archive blob when the flag is 1. Each failure writes a 0
// instead, so the receiver gets a complete message without a unit type, and m_WroteUnitType tells
// the sending side which of the two went out.
void COrvaneAddNewUnitTypeMsg::WriteBody(CBitStream& stream)
{
    m_WroteUnitType = false;
    if (!m_UnitType) {
        stream.Write(uint32_t(0));
        return;
    }
    CSaveArchive archive(MESSAGE_ARCHIVE_STEP, MESSAGE_ARCHIVE_STEP, NEW_UNIT_TYPE_ARCHIVE_NAME,
                         DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // The buffer is fetched only after the archive opened, the unit type saved and no error was
    // left behind; the order of these tests matters.
    if (archive.HasError() || m_UnitType->Save(&archive) == 0 || archive.HasError() ||
        archive.GetBuffer(&bytes, &length) == 0) {
        EchoDebugMessage("ERROR: COrvaneAddNewUnitTypeMsg: unit type %s could not be written",
                         m_UnitType->GetInternalName());
        stream.Write(uint32_t(0));
        return;
    }
    // Checked before the flag is written, since a 1 already in the stream would promise a blob
    // that never follows.
    if (length > MAX_NEW_UNIT_TYPE_MESSAGE_BYTES) {
        EchoDebugMessage("ERROR: COrvaneAddNewUnitTypeMsg: unit type %s takes %zu bytes, more than the %zu a "
                         "message may hold",
                         m_UnitType->GetInternalName(), length, MAX_NEW_UNIT_TYPE_MESSAGE_BYTES);
        stream.Write(uint32_t(0));
        return;
    }
    stream.Write(uint32_t(1));
    WriteBlob(stream, bytes, uint32_t(length));
    m_WroteUnitType = true;
}

void COrvaneAddNewUnitTypeMsg::ReadBody(CBitStream& stream)
{
    uint32_t hasType = 0;
    if (!stream.Read(hasType) || hasType == 0) {
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeBlob(stream, bytes)) {
        EchoDebugMessage("ERROR: COrvaneAddNewUnitTypeMsg: the unit design of a message is cut short");
        return;
    }
    SmartPtr<CUnitType> type;
    // Attach takes over the reference that came with the result, and SetUnitType adds the
    // message's own. When the local pointer goes out of scope, the message's reference remains.
    type.Attach(ReadPeerUnitType(bytes.data(), bytes.size()));
    SetUnitType(type.Get());
}

// The record is written only when there is one, and nothing in the fixed fields says so. It must
// stay last, because the reader recognises it by the bits left over.
void WriteAddAIPlayerBody(CBitStream& stream, const SMPAddAIPlayerBody& body)
{
    stream.Write(body.servicePlayerId);
    stream.Write(body.allyId);
    stream.Write(body.entityId);
    stream.Write(body.championId);
    if (!body.record.empty()) {
        WriteBlob(stream, body.record.data(), uint32_t(body.record.size()));
    }
}

// Reads into a local and moves it over at the end, so on a 0 the caller's body is unchanged.
int ReadAddAIPlayerBody(CBitStream& stream, SMPAddAIPlayerBody& body)
{
    SMPAddAIPlayerBody read;
    if (!stream.Read(read.servicePlayerId) || !stream.Read(read.allyId) || !stream.Read(read.entityId) ||
        !stream.Read(read.championId)) {
        return 0;
    }
    // No bits left means no record, which is valid; bits that do not form a whole blob make the
    // read fail.
    if (stream.GetNumberOfUnreadBits() != 0 && !ReadWholeBlob(stream, read.record)) {
        return 0;
    }
    body = std::move(read);
    return 1;
}

void WriteFailedToLoadGameBody(CBitStream& stream, const SMPFailedToLoadGameBody& body)
{
    WriteText(stream, body.title);
    WriteText(stream, body.description);
    WriteBlob(stream, body.saveBytes.data(), uint32_t(body.saveBytes.size()));
    // The turn goes last because the reader treats it as optional.
    stream.Write(body.turn);
}

int ReadFailedToLoadGameBody(CBitStream& stream, SMPFailedToLoadGameBody& body)
{
    SMPFailedToLoadGameBody read;
    if (!ReadWholeText(stream, read.title) || !ReadWholeText(stream, read.description) ||
        !ReadWholeBlob(stream, read.saveBytes)) {
        return 0;
    }
    // A message that ends after the saved bytes is accepted and the turn keeps its initial value,
    // but a partial turn is refused. As above, the caller's body changes only on success.
    if (stream.GetNumberOfUnreadBits() != 0 && !stream.Read(read.turn)) {
        return 0;
    }
    body = std::move(read);
    return 1;
}
