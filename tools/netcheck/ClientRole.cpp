// The client role: the engine in mode 2 with its engine thread running the
// packet pass (as the game runs it), connected to the first --connect host,
// running the commands of --script (NetCheckScript.h) on the main thread.
//   --name NAME     the client's name in the digests and its packet log (client)
//   --seed N        the seed of its test traffic (default: from the name)

#include "tools/netcheck/NetCheckRoles.h"

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/netcheck/NetCheckCommon.h"
#include "tools/netcheck/NetCheckOptions.h"
#include "tools/netcheck/NetCheckScript.h"
#include "tools/netcheck/NetCheckTraffic.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Runs a scripted client: the main thread carries out the commands one after another while the
// engine thread delivers packets to a helper. The helper turns them into flags and queues under
// one lock, and the script's waits sleep on its condition variable until these change. Accepted
// messages are folded into a running digest, the done message tells the host how many there were,
// and the host's own digest is then compared with the local one. The first failed command ends the
// script and makes the result 1.
constexpr uint32_t CLIENT_DEFAULT_WAIT_MS = 60000;
// Replaces the general default for wait-connected only, and only when the command gives no number.
constexpr uint32_t CLIENT_CONNECT_WAIT_MS = 10000;

// The host's digest of what it received from this client.
struct SHostDigest
{
    std::string name;
    uint32_t count = 0;
    uint64_t digest = 0;
    // Anything but zero makes ExpectDigest report a mismatch, even when the count and the digest
    // agree.
    uint32_t faults = 0;
};

// Hears the engine thread's packets and lets the script's thread wait for
// them. Threads: HandlePacket on the engine thread, the waits on the
// script's; every member below the lock is guarded by m_Lock.
class CClientTrafficHelper : public IMPPacketHelper
{
public:
    // Returns 1 for the packets it takes and 0 for the rest, which leave the state untouched and
    // wake nobody.
    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        const std::string from = packet->systemAddress.ToString(true);
        std::lock_guard<std::mutex> hold(m_Lock);
        switch (identifier) {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            PrintNetCheckLine("connected to %s", from.c_str());
            // Stays set after a later loss, which is why WaitConnected tests m_Ended as well.
            m_Connected = true;
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
            PrintNetCheckLine("connection attempt failed (id %d)", identifier);
            m_Ended = true;
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            PrintNetCheckLine("%s %s (id %d)",
                              identifier == ID_CONNECTION_LOST ? "connection lost" : "disconnected", from.c_str(),
                              identifier);
            m_Ended = true;
            break;
        case MP_MSG_VERSION_PONG:
            // The first byte is the identifier, so a packet of 6 bytes gives a text of 5. The
            // explicit length keeps any zero bytes in the stored string.
            m_Pongs.emplace_back(reinterpret_cast<const char*>(packet->data) + 1, packet->length - 1);
            break;
        case NETCHECK_MSG_DIGEST:
            ReadDigest(packet);
            break;
        default:
            return 0;
        }
        // The lock is still held here, so a woken waiter goes on only after this method returns.
        // An unreadable digest also gets here; the waiter then finds its queue still empty and
        // sleeps on for the rest of its time.
        m_Changed.notify_all();
        return 1;
    }

    // False when the wait ran out or the connection ended first.
    bool WaitConnected(uint32_t waitMs)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        // The condition is tested before sleeping, so a connection accepted before this call is
        // not missed and returns at once.
        m_Changed.wait_for(hold, std::chrono::milliseconds(waitMs),
                           [this] { return m_Connected || m_Ended; });
        return m_Connected && !m_Ended;
    }

    bool WaitDigest(uint32_t waitMs, SHostDigest& digestOut)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait_for(hold, std::chrono::milliseconds(waitMs),
                           [this] { return !m_Digests.empty() || m_Ended; });
        // Tests the queue and not m_Ended: a digest that arrived before the connection ended is
        // still handed out. Each call takes the oldest one, so two digests need two waits.
        if (m_Digests.empty()) {
            return false;
        }
        digestOut = m_Digests.front();
        m_Digests.erase(m_Digests.begin());
        return true;
    }

    // A pong may come after the connection ended: it travels outside it.
    bool WaitPong(uint32_t waitMs, std::string& textOut)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return !m_Pongs.empty(); });
        if (m_Pongs.empty()) {
            return false;
        }
        textOut = m_Pongs.front();
        m_Pongs.erase(m_Pongs.begin());
        return true;
    }

private:
    // Called with m_Lock already held by HandlePacket; the mutex is not recursive, so locking
    // again here would hang the engine thread.
    void ReadDigest(const Packet* packet)
    {
        CBitStream stream(packet->data, packet->length);
        uint8_t identifier = 0;
        SHostDigest digest;
        // The order and widths are the message format: identifier, name, 32-bit count, 64-bit
        // digest, 32-bit faults. A packet that ends early stops at the first failed read and
        // nothing is queued.
        if (!stream.Read(identifier) || !stream.ReadString16(digest.name) || !stream.Read(digest.count) ||
            !stream.Read(digest.digest) || !stream.Read(digest.faults)) {
            PrintNetCheckLine("ERROR: unreadable digest from %s",
                              packet->systemAddress.ToString(true).c_str());
            return;
        }
        m_Digests.push_back(digest);
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Connected = false;
    bool m_Ended = false;                 // refused, disconnected or lost
    std::vector<SHostDigest> m_Digests;
    std::vector<std::string> m_Pongs;
};

// The script's state: what went out so far.
struct SClientRun
{
    // Not owned: engine and helper are locals of RunClientRole, which sets both pointers before
    // the first command runs.
    CMultiplayerEngine* engine = nullptr;
    CClientTrafficHelper* helper = nullptr;
    std::string name;
    uint32_t seed = 0;
    std::string hostText;
    uint16_t hostPort = 0;
    // Doubles as the index of the next message, so it carries on from one send command to the
    // next.
    uint32_t sent = 0;
    uint32_t channelSent[NETCHECK_CHANNELS] = {};
    CTrafficDigest digest;
};

// FNV-1a over the bytes of the name, wrapping at 32 bits, so the same name gives the same traffic
// in each run. The cast to uint8_t keeps characters above 127 from being sign-extended into the
// upper bits.
uint32_t SeedFromName(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ uint8_t(c)) * 16777619u;
    }
    return hash;
}

// Sends count further messages: after "send 10", "send 5" uses the indexes 10 to 14 and prints a
// total of 15. A refused message ends the command before it is counted, so the digest and the
// counters cover accepted messages only.
bool SendTraffic(SClientRun& run, uint32_t count)
{
    const SystemAddress host = run.engine->GetHostAddress();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = run.sent;
        const STrafficMessage message = DescribeTrafficMessage(run.seed, index);
        CBitStream stream;
        WriteTrafficMessage(run.seed, index, run.channelSent[message.channel], stream);
        if (run.engine->Send(&stream, message.priority, RELIABLE_ORDERED, message.channel, host, 0, 0) == 0) {
            PrintNetCheckLine("ERROR: message %u was refused by the engine", index);
            return false;
        }
        // The payload is the tail of the stream: with 40 bytes used and a payload of 32 it begins
        // at byte 8. The digest thus leaves out what precedes it.
        const uint8_t* payload = stream.GetData() + stream.GetNumberOfBytesUsed() - message.payloadSize;
        run.digest.Add(message.channel, index, payload, message.payloadSize);
        ++run.channelSent[message.channel];
        ++run.sent;
    }
    PrintNetCheckLine("sent %u messages", run.sent);
    return true;
}

bool SendDone(SClientRun& run)
{
    CBitStream stream;
    stream.Write(NETCHECK_MSG_DONE);
    stream.WriteString16(run.name);
    stream.Write(run.seed);
    stream.Write(run.sent);
    const SystemAddress host = run.engine->GetHostAddress();
    // Ordering holds within a channel only, so this follows the traffic of channel 0 but may
    // overtake messages on other channels.
    if (run.engine->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, host, 0, 0) == 0) {
        PrintNetCheckLine("ERROR: the done message was refused by the engine");
        return false;
    }
    PrintNetCheckLine("digest %s %u %s", run.name.c_str(), run.digest.GetCount(),
                      FormatTrafficDigest(run.digest.GetDigest()).c_str());
    return true;
}

bool ExpectDigest(SClientRun& run, uint32_t waitMs)
{
    SHostDigest host;
    if (!run.helper->WaitDigest(waitMs, host)) {
        PrintNetCheckLine("ERROR: no digest from the host within %u ms", waitMs);
        return false;
    }
    // The name is compared too, so a digest meant for another client does not pass.
    const bool same = host.name == run.name && host.count == run.digest.GetCount() &&
                      host.digest == run.digest.GetDigest() && host.faults == 0;
    PrintNetCheckLine("host digest %s %u %s, %u faults: %s", host.name.c_str(), host.count,
                      FormatTrafficDigest(host.digest).c_str(), host.faults, same ? "match" : "MISMATCH");
    return same;
}

// Verbs are tried in turn and whatever matches none is treated as quit, so a new verb needs its
// own branch above the end.
bool RunClientCommand(SClientRun& run, const SNetCheckCommand& command)
{
    // A number given as 0 is kept and means no waiting; the default applies only when none was
    // written.
    const uint32_t waitMs = command.hasNumber ? command.number : CLIENT_DEFAULT_WAIT_MS;
    if (command.verb == "wait-connected") {
        if (!run.helper->WaitConnected(command.hasNumber ? command.number : CLIENT_CONNECT_WAIT_MS)) {
            PrintNetCheckLine("ERROR: not connected to %s:%u", run.hostText.c_str(), unsigned(run.hostPort));
            return false;
        }
        return true;
    }
    if (command.verb == "send") {
        return SendTraffic(run, command.number);
    }
    if (command.verb == "done") {
        return SendDone(run);
    }
    if (command.verb == "expect digest") {
        return ExpectDigest(run, waitMs);
    }
    if (command.verb == "ping") {
        // Uses the host text and port, not the connection. It returns without waiting for the
        // reply, which the helper queues for "expect pong".
        if (run.engine->PingServer(run.hostText.c_str(), run.hostPort, command.text.c_str()) == 0) {
            PrintNetCheckLine("ERROR: the version ping was not sent");
            return false;
        }
        return true;
    }
    if (command.verb == "expect pong") {
        std::string text;
        if (!run.helper->WaitPong(waitMs, text)) {
            PrintNetCheckLine("ERROR: no pong within %u ms", waitMs);
            return false;
        }
        PrintNetCheckLine("pong %s", text.c_str());
        return true;
    }
    if (command.verb == "wait") {
        std::this_thread::sleep_for(std::chrono::milliseconds(command.number));
        return true;
    }
    if (command.verb == "hold") {
        PrintNetCheckLine("holding");
        WaitForNetCheckStop(0);
        return true;
    }
    // quit
    run.engine->Shutdown(1);
    PrintNetCheckLine("quit");
    return true;
}

// "host:port" into its parts; false for a missing or zero port.
bool SplitHostText(const std::string& text, std::string& hostOut, uint16_t& portOut)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    char* end = nullptr;
    const unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
    // "host:" converts to 0 and "host:61x" stops at the x, so both fail here. The outputs are
    // written only after every check has passed.
    if (*end != '\0' || port == 0 || port > 65535) {
        return false;
    }
    hostOut = text.substr(0, colon);
    portOut = uint16_t(port);
    return true;
}
} // namespace

// Returns 2 for unusable arguments, 1 when the setup or a script command fails, and 0 otherwise.
int RunClientRole(const SNetCheckOptions& options)
{
    SClientRun run;
    if (options.connect.empty() || !SplitHostText(options.connect[0], run.hostText, run.hostPort)) {
        std::fprintf(stderr, "ERROR: netcheck: the client needs --connect HOST:PORT\n");
        return 2;
    }
    if (options.scriptFile.empty()) {
        std::fprintf(stderr, "ERROR: netcheck: the client needs --script FILE\n");
        return 2;
    }
    run.name = GetNetCheckExtra(options, "name", "client");
    int64_t seed = 0;
    // The name must be known first, as it supplies the default seed. The upper limit lets the
    // value fit the 32-bit seed without loss.
    if (!GetNetCheckExtraNumber(options, "seed", 0, 0xFFFFFFFFll, SeedFromName(run.name), seed)) {
        return 2;
    }
    run.seed = uint32_t(seed);
    std::vector<SNetCheckCommand> commands;
    // The whole script is read before the engine exists, so an unreadable one fails without any
    // traffic.
    if (ReadNetCheckScript(options.scriptFile, commands) == 0 || ApplyNetCheckOptions(options) == 0) {
        return 1;
    }
    InstallNetCheckStopSignals();

    CMultiplayerEngine engine;
    CClientTrafficHelper helper;
    engine.SetName(run.name);
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    // Set before the start, since packets can arrive on the engine thread as soon as the client
    // runs.
    engine.SetPacketHelper(&helper);
    engine.EnableReceiveThread(1);
    run.engine = &engine;
    run.helper = &helper;
    if (engine.StartAsClient(run.hostText.c_str(), run.hostPort) == 0 || engine.GetPeer() == nullptr) {
        PrintNetCheckLine("ERROR: the client engine did not start");
        return 1;
    }
    engine.GetPeer()->SetTimeoutTime(options.timeoutMs, UNASSIGNED_SYSTEM_ADDRESS);
    PrintNetCheckLine("client %s on 127.0.0.1:%u", run.name.c_str(),
                      unsigned(engine.GetOwnLocalAddress().port));
    int result = 0;
    for (const SNetCheckCommand& command : commands) {
        if (!RunClientCommand(run, command)) {
            PrintNetCheckLine("ERROR: script line %d (%s) failed", command.line, command.verb.c_str());
            result = 1;
            break;
        }
        // The command has already shut the engine down, so later lines of the script are not run.
        if (command.verb == "quit") {
            break;
        }
    }
    // Reached after a failed command and after quit too. The helper is declared after the engine
    // and so destroyed before it; shutting down here happens while both still exist.
    engine.Shutdown(1);
    return result;
}
