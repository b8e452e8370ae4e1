// gameserver_probe --connect HOST:PORT --id ID [--game G] [--name NAME] [--timeout MS] COMMAND...
//
// A stand-in player for the game server's tests: the multiplayer engine as a
// client of one game server, sending game messages as the game's client
// writes them and printing every message it takes as one line:
//   "recv NAME from STAMP to [IDS]" (+ " player ID" for player data,
//   " value V" for a body that begins with a uint32), "token TEXT",
//   "pong TEXT", "connected", "lost", "disconnected".
// The commands run in order, one argument each:
//   wait-connected            until the connection stands
//   token [TEXT]              asks for the host token (the own id by default)
//   ping [QUERY]              a version ping
//   player [host]             the own player data (MP_MSG_PLAYER_DATA)
//   claim ID                  player data naming another player
//   send NAME [to A,B] [value N]... [blob N]
//                             a message by name (MP_MSG_..., ORVANE_MP_MSG_...)
//                             with uint32 values and a blob of N bytes
//   expect TEXT               until a line not matched before holds TEXT (30 s)
//   sleep MS, quit (disconnects with notice), hold (until SIGTERM)
// Exit status: 0 every command done, 1 one failed, 2 a bad command line.

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/common/ToolArguments.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
// Each wait-connected and each expect gets this limit for itself, so a script with three expects
// may wait up to 90 s in total. The --timeout option does not change it; that one goes to the
// engine's peer.
constexpr uint32_t EXPECT_WAIT_S = 30;

// Set by the signal handler, read by the hold command and not cleared again, so a hold that starts
// after the signal returns at its first check.
std::atomic<bool> s_Stop{false};

void OnStopSignal(int)
{
    // An atomic store is all that happens here because a handler may interrupt code that holds a
    // lock or is inside stdio; printing or locking from it could deadlock.
    s_Stop.store(true);
}

// The ids 7 and 9 give "[7,9]" and an empty list gives "[]". There are no blanks after the commas,
// which matters to scripts that match this text with expect.
std::string IdList(const std::vector<uint32_t>& ids)
{
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(ids[i]);
    }
    return text + "]";
}

// Prints what arrives and lets the command thread wait for lines.
// Threads: HandlePacket on the engine thread, the rest on the main thread;
// m_Lines and m_Matched are guarded by m_Lock.
class CProbeHelper : public IMPPacketHelper
{
public:
    // Returns 1 for a packet it has turned into a line and 0 for one it leaves alone. It runs on
    // the engine thread, so it touches the shared lists only through AddLine.
    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        switch (identifier) {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            AddLine("connected");
            return 1;
        case ID_CONNECTION_ATTEMPT_FAILED:
            AddLine("connection attempt failed");
            return 1;
        case ID_CONNECTION_LOST:
            AddLine("lost");
            return 1;
        case ID_DISCONNECTION_NOTIFICATION:
            AddLine("disconnected");
            return 1;
        case MP_MSG_RESPOND_HOST_TOKEN:
        case MP_MSG_VERSION_PONG:
            // The text is everything after the identifier byte and carries its length from the
            // packet, not from a terminating zero: a packet of 3 bytes holding the id, '4' and '2'
            // prints "token 42".
            AddLine(std::string(identifier == MP_MSG_VERSION_PONG ? "pong " : "token ") +
                    std::string(reinterpret_cast<const char*>(packet->data) + 1, packet->length - 1));
            return 1;
        default:
            break;
        }
        // Game messages start at this id. Lower identifiers without a case above carry no game
        // header, so they must be turned away before one is parsed.
        if (identifier < MP_MSG_REQUEST_AVERAGE_PING) {
            return 0;
        }
        COrvaneGameMsgHeader header(*packet);
        if (!header.IsValid()) {
            AddLine("recv an unreadable message of " + std::to_string(packet->length) + " bytes");
            return 1;
        }
        std::string name;
        // All extended messages share the one id MP_MSG_EXTENDED, so that id alone could not tell
        // them apart; their name comes from the extended id in the header.
        if (header.GetMessageId() == MP_MSG_EXTENDED) {
            GetMPMessageKindName(uint32_t(header.GetExtendedId()), name);
        } else {
            CMultiplayerEngine::GetMessageName(header.GetMessageId(), name);
        }
        std::string line = "recv " + name + " from " + std::to_string(header.GetReserved()) + " to " +
                           IdList(header.GetRecipients());
        CBitStream& body = header.GetStream();
        uint32_t value = 0;
        // These three carry a player record behind a leading uint32, and the record is read only
        // if that number is not 0. If a step fails, the line is still printed, just without the
        // player id, and the number is not shown as a value either.
        if (header.GetMessageId() == MP_MSG_PLAYER_DATA || header.GetMessageId() == MP_MSG_PLAYER_QUIT ||
            header.GetMessageId() == MP_MSG_PLAYER_LOST_CONNECTION) {
            CPlayerMPData record;
            if (body.Read(value) && value != 0 && record.Read(body) != 0) {
                line += " player " + std::to_string(record.GetServicePlayerID());
            }
        } else if (body.Read(value)) {
            // Only the first uint32 of the body is shown, whatever it means to the message. A
            // message sent with "value 5 value 6" shows 5, and one sent with just "blob 10" shows
            // 10, since the blob's size is written ahead of its bytes.
            line += " value " + std::to_string(value);
        }
        AddLine(line);
        return 1;
    }

    // Called from both threads. Printing and storing happen under the same lock, so the order on
    // stdout is the order in which Expect searches. The probe's own lines, such as "holding", are
    // stored too and can be matched like received ones.
    void AddLine(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        m_Lines.push_back(line);
        m_Changed.notify_all();
    }

    // True once a line not matched before holds text; that line is used up.
    bool Expect(const std::string& text, uint32_t seconds)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        // Fixed once, before the loop: lines that arrive without matching wake the wait but do not
        // extend it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            // The search starts from the oldest line on every pass, before any waiting, so a line
            // that came in before the command ran still counts. Two expects with the same text
            // need two such lines.
            for (size_t i = 0; i < m_Lines.size(); ++i) {
                if (i < m_Matched.size() && m_Matched[i]) {
                    continue;
                }
                if (m_Lines[i].find(text) != std::string::npos) {
                    // Catches up with the lines added since the last match. Earlier marks keep
                    // their values and the new ones start as false, so index i is valid for the
                    // next line.
                    m_Matched.resize(m_Lines.size(), false);
                    m_Matched[i] = true;
                    return true;
                }
            }
            // The wait gives up m_Lock while it sleeps; otherwise the engine thread could not add
            // the line being waited for.
            if (m_Changed.wait_until(hold, deadline) == std::cv_status::timeout) {
                return false;
            }
        }
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    // Lines are appended and never removed, so an index into this list stays valid for m_Matched.
    std::vector<std::string> m_Lines;
    // Runs parallel to m_Lines by index and is true for a line that an Expect has used up.
    std::vector<bool> m_Matched;
};

// What the commands share. The two pointers are borrowed: main owns both objects as locals and
// sets the pointers before the first command runs. The host's text and port are kept because a
// ping is addressed by them, while other sends ask the engine for the host address.
struct SProbe
{
    CMultiplayerEngine* engine = nullptr;
    CProbeHelper* helper = nullptr;
    std::string hostText;
    uint16_t hostPort = 0;
    uint32_t id = 0;
    uint32_t game = 0;
    std::string name;
};

// A message id by name: "MP_MSG_..." or "ORVANE_MP_MSG_..." (id 255).
bool FindMessage(const std::string& name, uint8_t& idOut, int32_t& extendedOut)
{
    for (int32_t kind = 0; kind < ORVANE_MP_MSG_KIND_COUNT; ++kind) {
        std::string kindName;
        GetMPMessageKindName(uint32_t(kind), kindName);
        if (kindName == name) {
            idOut = MP_MSG_EXTENDED;
            extendedOut = kind;
            return true;
        }
    }
    for (int id = MP_MSG_REQUEST_AVERAGE_PING; id <= MP_MSG_REQUEST_REHOST; ++id) {
        std::string idName;
        CMultiplayerEngine::GetMessageName(uint32_t(id), idName);
        if (idName == name) {
            idOut = uint8_t(id);
            extendedOut = -1;
            return true;
        }
    }
    return false;
}

// Everything goes to the server; the players a message is meant for stand only in its header. True
// reflects the result of Send and does not show that a player got the message, which takes an
// expect in the receiving probe.
bool SendStream(SProbe& probe, const CBitStream& stream, uint8_t channel)
{
    return probe.engine->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, channel, probe.engine->GetHostAddress(), 0,
                              0) != 0;
}

// The id is a parameter, not taken from the probe, so that claim can name another player. The
// record still carries the probe's own name and game.
bool SendPlayerData(SProbe& probe, uint32_t id, bool host)
{
    CPlayerMPData record;
    record.SetServicePlayerID(id);
    record.SetPlayerName(probe.name);
    record.SetHost(host);
    COrvanePlayerDataHeader header(&record);
    header.SetGameID(probe.game);
    CBitStream stream;
    header.Write(stream, MP_MSG_PLAYER_DATA, true);
    // Channel 2 is also the starting value in SendNamed. Ordering holds within one channel, so
    // messages sent there later arrive after the player data.
    return SendStream(probe, stream, 2);
}

// send NAME [to A,B] [value N]... [blob N]
bool SendNamed(SProbe& probe, std::istringstream& words)
{
    std::string name;
    words >> name;
    uint8_t messageId = 0;
    int32_t extendedId = -1;
    if (!FindMessage(name, messageId, extendedId)) {
        std::fprintf(stderr, "ERROR: gameserver_probe: no message named '%s'\n", name.c_str());
        return false;
    }
    COrvaneGameMsgHeader header;
    header.SetGameID(probe.game);
    std::vector<uint32_t> values;
    // -1 means no blob was asked for. It differs from "blob 0", which still writes a size of 0.
    int64_t blobSize = -1;
    std::string word;
    while (words >> word) {
        std::string argument;
        words >> argument;
        int64_t number = 0;
        if (word == "to") {
            std::istringstream ids(argument);
            std::string id;
            // "to 7,9" adds 7 and then 9. A second "to" adds further recipients, and without any
            // the list stays empty.
            while (std::getline(ids, id, ',')) {
                if (!ParseToolNumber(id.c_str(), 0, 0xFFFFFFFFll, number)) {
                    return false;
                }
                header.AddRecipient(uint32_t(number));
            }
        } else if (word == "value" && ParseToolNumber(argument.c_str(), 0, 0xFFFFFFFFll, number)) {
            values.push_back(uint32_t(number));
        } else if (word == "blob" && ParseToolNumber(argument.c_str(), 0, 65536, number)) {
            blobSize = number;
        } else {
            std::fprintf(stderr, "ERROR: gameserver_probe: cannot read '%s %s'\n", word.c_str(), argument.c_str());
            return false;
        }
    }
    CBitStream stream;
    // The header goes first, then the values in their given order, then the blob, wherever the
    // blob stood in the command: "blob 4 value 7" writes 7, then 4, then four filler bytes.
    header.Write(stream, messageId, true, extendedId);
    for (const uint32_t value : values) {
        stream.Write(value);
    }
    if (blobSize >= 0) {
        stream.Write(uint32_t(blobSize));
        const std::vector<uint8_t> bytes(size_t(blobSize), 0xAB);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
    }
    SMPMessageTransport transport{HIGH_PRIORITY, RELIABLE_ORDERED, 2};
    // Only the channel of the result is used, since SendStream sets priority and reliability
    // itself. If the call leaves the transport untouched, channel 2 applies.
    GetMPMessageTransport(messageId, extendedId, transport);
    return SendStream(probe, stream, transport.channel);
}

// Splits the command into its verb and the rest of the text. A verb whose number does not parse
// fails its own condition and falls through to the "cannot run" line at the end, as "claim 0"
// does.
bool RunCommand(SProbe& probe, const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    // Reading up to the end has set the stream's end flag, and with it still set SendNamed could
    // extract nothing. After the reset the stream holds just the rest: "send X to 7" leaves "X to
    // 7".
    words.clear();
    words.str(rest);
    int64_t number = 0;
    if (verb == "wait-connected") {
        return probe.helper->Expect("connected", EXPECT_WAIT_S);
    }
    if (verb == "token") {
        const std::string text = rest.empty() ? std::to_string(probe.id) : rest;
        // Does not wait for the answer, which arrives on the engine thread as a "token" line; a
        // script needs an expect to see it.
        return probe.engine->SendOutOfBand(probe.engine->GetHostAddress(), MP_MSG_REQUEST_HOST_TOKEN,
                                           reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()),
                                           0) != 0;
    }
    if (verb == "ping") {
        return probe.engine->PingServer(probe.hostText.c_str(), probe.hostPort, rest.c_str()) != 0;
    }
    if (verb == "player") {
        return SendPlayerData(probe, probe.id, rest == "host");
    }
    if (verb == "claim" && ParseToolNumber(rest.c_str(), 1, 0xFFFFFFFFll, number)) {
        return SendPlayerData(probe, uint32_t(number), false);
    }
    if (verb == "send") {
        return SendNamed(probe, words);
    }
    if (verb == "expect") {
        if (!probe.helper->Expect(rest, EXPECT_WAIT_S)) {
            std::printf("ERROR: no line with '%s' within %u s\n", rest.c_str(), EXPECT_WAIT_S);
            return false;
        }
        return true;
    }
    if (verb == "sleep" && ParseToolNumber(rest.c_str(), 0, 600000, number)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(number));
        return true;
    }
    if (verb == "hold") {
        // Tells a watching script that the commands before this one are done.
        probe.helper->AddLine("holding");
        // Polled, because a signal handler may not notify a condition variable. The signal ends
        // the hold as a success, so commands listed after it still run.
        while (!s_Stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    if (verb == "quit") {
        // Does not end the command list: later commands still run, and main calls Shutdown once
        // more at the end. The "quit" line follows the call, so whoever reads it knows that
        // Shutdown has returned.
        probe.engine->Shutdown(1);
        probe.helper->AddLine("quit");
        return true;
    }
    std::printf("ERROR: gameserver_probe: cannot run '%s'\n", command.c_str());
    return false;
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: gameserver_probe: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: gameserver_probe --connect HOST:PORT --id ID [--game G] [--name NAME] "
                         "[--timeout MS] COMMAND...\n");
    return EXIT_USAGE;
}
} // namespace

int main(int argc, char** argv)
{
    SProbe probe;
    probe.name = "probe";
    int64_t timeoutMs = 30000;
    std::vector<std::string> commands;
    std::string connect;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Searching backwards from position 0 tests just the start of the argument. Options and
        // commands may therefore be mixed freely, and commands keep their order.
        if (argument.rfind("--", 0) != 0) {
            commands.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            return Usage(argument + " takes a value");
        }
        const char* value = argv[++i];
        int64_t number = 0;
        if (argument == "--connect") {
            connect = value;
        } else if (argument == "--id" && ParseToolNumber(value, 0, 0xFFFFFFFFll, number)) {
            probe.id = uint32_t(number);
        } else if (argument == "--game" && ParseToolNumber(value, 0, 0xFFFFFFFFll, number)) {
            probe.game = uint32_t(number);
        } else if (argument == "--name") {
            probe.name = value;
        } else if (argument == "--timeout" && ParseToolNumber(value, 100, 600000, number)) {
            timeoutMs = number;
        } else {
            // Reached by an unknown option as well as by a known one whose number is malformed or
            // out of range.
            return Usage("cannot read " + argument + " " + value);
        }
    }
    const size_t colon = connect.rfind(':');
    int64_t port = 0;
    if (colon == std::string::npos || !ParseToolNumber(connect.c_str() + colon + 1, 1, 65535, port)) {
        return Usage("--connect takes HOST:PORT");
    }
    probe.hostText = connect.substr(0, colon);
    probe.hostPort = uint16_t(port);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    CMultiplayerEngine engine;
    CProbeHelper helper;
    engine.SetName(probe.name);
    // Set before the engine starts, so that the packet accepting the connection already finds the
    // helper.
    engine.SetPacketHelper(&helper);
    engine.EnableReceiveThread(1);
    probe.engine = &engine;
    probe.helper = &helper;
    // Success here means that the engine runs, not that the server has accepted it; that shows up
    // later as the "connected" line.
    if (engine.StartAsClient(probe.hostText.c_str(), probe.hostPort) == 0 || engine.GetPeer() == nullptr) {
        std::printf("ERROR: gameserver_probe: the engine did not start\n");
        return EXIT_FAILED;
    }
    engine.GetPeer()->SetTimeoutTime(uint32_t(timeoutMs), UNASSIGNED_SYSTEM_ADDRESS);
    helper.AddLine("probe " + probe.name + " on 127.0.0.1:" + std::to_string(engine.GetOwnLocalAddress().port));
    int result = 0;
    for (const std::string& command : commands) {
        // The first failing command ends the run, since later ones may build on it. The engine is
        // still shut down below and the exit status is 1.
        if (!RunCommand(probe, command)) {
            helper.AddLine("ERROR: command '" + command + "' failed");
            result = EXIT_FAILED;
            break;
        }
    }
    // Shutdown comes first so that the engine thread no longer calls the helper; then the pointer
    // is cleared. The helper is declared after the engine and is therefore destroyed before it, so
    // the engine must not keep the pointer.
    engine.Shutdown(1);
    engine.SetPacketHelper(nullptr);
    return result;
}
