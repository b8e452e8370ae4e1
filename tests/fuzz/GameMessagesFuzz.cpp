#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The game messages' fuzz entry: an input is a run of packets, each handed
// to one of the game's message readers, with the shell's game context (its
// name and settings, which the world-settings message overwrites) carried
// from one packet to the next. Each packet is
//   selector (1 byte), length (2 bytes, most significant first), the
//   packet's bytes (cut at the end of the input).
// Selector modulo 8: 0 a plain header, with the body of kind 4 or 18 read
// when the header names one; 1 a chat header; 2 a player-data header read
// in peek mode, then whole into a record it makes; 3 the world settings;
// 4 a new unit type, then the checks before registration (refused: no
// world runs, so no sender is known); 5 a player record's wire form; 6 a
// saved online game's record over an archive of the bytes; 7 a player
// record's archive form over the bytes.
//
// No definitions are loaded: names a peer sends are unknown here, which is
// a path of its own (dropped items, factions not found).
//
// Besides what the sanitizers catch, the checks below are the readers'
// promises to their callers.

#define REQUIRE_GAME_MSG(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "game message fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{

constexpr size_t MAX_PACKETS_PER_INPUT = 64;

// A packet whose buffer is exactly its length, as the engine hands them out.
struct SFuzzPacket
{
    std::unique_ptr<uint8_t[]> bytes;
    Packet packet;

    SFuzzPacket(const uint8_t* data, size_t length) : bytes(new uint8_t[length == 0 ? 1 : length])
    {
        if (length != 0) {
            std::memcpy(bytes.get(), data, length);
        }
        packet.data = length != 0 ? bytes.get() : nullptr;
        packet.length = uint32_t(length);
        packet.bitSize = uint32_t(length * 8);
        packet.systemAddress.FromDotted("127.0.0.1", 41001);
    }
};

// Every byte handed out touched, so a reader that hands out more than it
// holds shows up under the address sanitizer.
uint32_t TouchBytes(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        sum += bytes[i];
    }
    return sum;
}

void ReadPlainHeader(const Packet& packet)
{
    COrvaneGameMsgHeader header(packet);
    // Never more recipients than the bytes could carry.
    REQUIRE_GAME_MSG(header.GetRecipients().size() <= packet.length / 4);
    if (!header.IsValid() || header.GetMessageId() != 255) {
        return;
    }
    if (header.GetExtendedId() == ORVANE_MP_MSG_ADD_AI_PLAYER) {
        SMPAddAIPlayerBody body;
        ReadAddAIPlayerBody(header.GetStream(), body);
    } else if (header.GetExtendedId() == ORVANE_MP_MSG_FAILED_TO_LOAD_GAME) {
        SMPFailedToLoadGameBody body;
        if (ReadFailedToLoadGameBody(header.GetStream(), body) != 0) {
            REQUIRE_GAME_MSG(body.saveBytes.size() + body.title.size() + body.description.size() <= packet.length);
            TouchBytes(body.saveBytes.data(), body.saveBytes.size());
        }
    }
}

void ReadPlayerData(const uint8_t* data, size_t length)
{
    CBitStream stream(data, uint32_t(length));
    COrvanePlayerDataHeader peek;
    if (!peek.Read(stream)) {
        return;
    }
    // Peek mode hands the body back whole for the second read.
    const uint32_t bodyStart = stream.GetReadOffset();
    peek.ReadInto(stream, nullptr);
    REQUIRE_GAME_MSG(stream.GetReadOffset() >= bodyStart);
    std::unique_ptr<CPlayerMPData> made = peek.TakeCreatedRecord();
    if (made) {
        REQUIRE_GAME_MSG(made->GetPlayerName().size() <= length);
    }
}

void ReadNewUnitType(const Packet& packet)
{
    COrvaneAddNewUnitTypeMsg message(packet);
    SmartPtr<CUnitType> type;
    type.Attach(message.GetUnitType());
    if (type) {
        // Outside every registry, and never registered without a world.
        REQUIRE_GAME_MSG(ReceiveNewUnitType(1, type.Get()) == 0);
    }
}

// An archive over a copy of the bytes, whose header must be this build's
// as the game's own readers ask.
template <typename TRecord>
void LoadFromArchive(TRecord& record, const uint8_t* data, size_t length)
{
    CSaveArchive archive("fuzz", GAME_SAVE_VERSION, GAME_BUILD_NUMBER, 0);
    if (length == 0 || archive.OpenFromMemory(data, length, 0, 1) == 0) {
        return;
    }
    record.Load(&archive);
}

void SetUpOnce()
{
    static const bool done = [] {
        RegisterDataDefTypes();
        SmartPtr<CMapSettings> map(new CMapSettings());
        SmartPtr<CGameSettings> game(new CGameSettings());
        GetShellGameContext().SetMapSettings(map.Get());
        GetShellGameContext().SetGameSettings(game.Get());
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpOnce();
    size_t at = 0;
    for (size_t count = 0; count < MAX_PACKETS_PER_INPUT && size - at >= 3; ++count) {
        const uint8_t selector = data[at];
        size_t length = (size_t(data[at + 1]) << 8) | data[at + 2];
        at += 3;
        if (length > size - at) {
            length = size - at;
        }
        const uint8_t* bytes = data + at;
        at += length;

        SFuzzPacket fuzzPacket(bytes, length);
        const Packet& packet = fuzzPacket.packet;
        switch (selector % 8) {
        case 0:
            ReadPlainHeader(packet);
            break;
        case 1: {
            COrvaneChatMsgHeader chat(packet);
            REQUIRE_GAME_MSG(chat.GetText().size() <= length * 3);
            break;
        }
        case 2:
            ReadPlayerData(bytes, length);
            break;
        case 3: {
            COrvaneWorldSetupMsg setup(packet);
            REQUIRE_GAME_MSG(GetShellGameContext().GetGameName().size() <= 3 * 0xFFFF);
            break;
        }
        case 4:
            ReadNewUnitType(packet);
            break;
        case 5: {
            CBitStream stream(bytes, uint32_t(length));
            CPlayerMPData record;
            record.Read(stream);
            break;
        }
        case 6: {
            SmartPtr<CMPSaveGameMsgData> saved(new CMPSaveGameMsgData());
            LoadFromArchive(*saved, bytes, length);
            break;
        }
        default: {
            CPlayerMPData record;
            LoadFromArchive(record, bytes, length);
            break;
        }
        }
    }
    return 0;
}
