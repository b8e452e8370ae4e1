// The listing role: the engine in mode 1 publishing a games table (the
// listing server), or with "--listing-client 1" the engine in mode 3 that
// writes this system's game row and queries the table until its rows arrive
// as game records.
// Server options:
//   --table NAME            the table's name (Games)
//   --query-password TEXT, --update-password TEXT, --remove-password TEXT
//                           the table's passwords (none by default)
// Client options (with --connect HOST:PORT):
//   --game NAME             write this system's row: GameName NAME, PlayerCount --players (2)
//   --expect-rows N         query until the reply holds N rows (1); each game record is
//                           printed as "game ROWID ADDRESS guid=GUID name=... players=... settings=N bytes"
//   --wait-ms MS            give up after this long (20000)
//   --hold 1                stay connected afterwards until SIGTERM, so the row stays listed
//   --table, --query-password, --update-password as for the server
// Both: --name NAME (the engine's name and log prefix), --run-ms MS (server: end after this long).

#include "tools/netcheck/NetCheckRoles.h"

#include "engine/Multiplayer/DatabaseTableDefinition.h"
#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MPGameRecord.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/LightweightDatabaseClient.h"
#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/netcheck/NetCheckCommon.h"
#include "tools/netcheck/NetCheckOptions.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// The columns of the games table after the server's two system columns.
const char* const LISTING_COLUMN_NAMES[] = {"GameName", "PlayerCount", "Settings"};
const int32_t LISTING_COLUMN_TYPES[] = {CDataTable::STRING, CDataTable::NUMERIC, CDataTable::BINARY};
constexpr int32_t LISTING_COLUMN_COUNT = 3;
constexpr uint32_t LISTING_QUERY_INTERVAL_MS = 300;

// A game record of the listing client: keeps what the columns hold.
class CListingGameRecord : public CMPGameRecord
{
public:
    void SetNumericValue(const char* columnName, double value) override { m_Numbers[columnName] = value; }
    void SetTextValue(const char* columnName, const char* text) override { m_Texts[columnName] = text; }
    void SetBinaryValue(const char* columnName, const uint8_t* bytes, uint32_t length) override
    {
        m_BinaryLengths[columnName] = length;
        (void)bytes;
    }

    std::map<std::string, double> m_Numbers;
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, uint32_t> m_BinaryLengths;
};

CMPGameRecord* MakeListingGameRecord()
{
    return new CListingGameRecord();
}

void CopyPassword(const std::string& text, char* target)
{
    std::snprintf(target, SDatabaseTableDefinition::PASSWORD_CAPACITY, "%s", text.c_str());
}

// Counts the query replies and connection events the engine passes on.
// Threads: HandlePacket on the engine thread, the waits on the main thread;
// the members below the lock are guarded by it.
class CListingHelper : public IMPPacketHelper
{
public:
    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        const std::string from = packet->systemAddress.ToString(true);
        std::lock_guard<std::mutex> hold(m_Lock);
        switch (identifier) {
        case ID_NEW_INCOMING_CONNECTION:
            PrintNetCheckLine("connected %s", from.c_str());
            return 1;
        case ID_CONNECTION_REQUEST_ACCEPTED:
            PrintNetCheckLine("connected to %s", from.c_str());
            m_Connected = true;
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            PrintNetCheckLine("connection ended with %s (id %d)", from.c_str(), identifier);
            m_Ended = true;
            break;
        case ID_DATABASE_QUERY_REPLY:
            ++m_Replies;
            break;
        case ID_DATABASE_UNKNOWN_TABLE:
        case ID_DATABASE_INCORRECT_PASSWORD:
            PrintNetCheckLine("ERROR: the listing server refused the request (id %d)", identifier);
            m_Ended = true;
            break;
        default:
            return 0;
        }
        m_Changed.notify_all();
        return 1;
    }

    bool WaitConnected(uint32_t waitMs)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait_for(hold, std::chrono::milliseconds(waitMs),
                           [this] { return m_Connected || m_Ended; });
        return m_Connected && !m_Ended;
    }

    // The number of replies seen, after waiting up to waitMs for more than
    // `seen`; -1 once the connection ended.
    int WaitReply(int seen, uint32_t waitMs)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait_for(hold, std::chrono::milliseconds(waitMs),
                           [&] { return m_Replies > seen || m_Ended; });
        return m_Ended ? -1 : m_Replies;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Connected = false;
    bool m_Ended = false;
    int m_Replies = 0;
};

int RunListingServer(const SNetCheckOptions& options, CMultiplayerEngine& engine)
{
    int64_t runMs = 0;
    if (!GetNetCheckExtraNumber(options, "run-ms", 0, 86400000, 0, runMs)) {
        return 2;
    }
    const std::string tableName = GetNetCheckExtra(options, "table", "Games");
    SDatabaseTableDefinition table;
    CopyPassword(GetNetCheckExtra(options, "query-password", ""), table.queryPassword);
    CopyPassword(GetNetCheckExtra(options, "update-password", ""), table.updatePassword);
    CopyPassword(GetNetCheckExtra(options, "remove-password", ""), table.removePassword);
    table.tableName = tableName.c_str();
    table.columnCount = LISTING_COLUMN_COUNT;
    table.columnNames = LISTING_COLUMN_NAMES;
    table.columnTypes = LISTING_COLUMN_TYPES;

    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_DATABASE_SERVER;
    settings.localPorts.push_back(options.port);
    settings.databaseTable = &table;
    if (engine.Startup(&settings) == 0 || engine.GetPeer() == nullptr) {
        PrintNetCheckLine("ERROR: the listing server did not start on port %u", unsigned(options.port));
        return 1;
    }
    engine.GetPeer()->SetTimeoutTime(options.timeoutMs, UNASSIGNED_SYSTEM_ADDRESS);
    if (PublishNetCheckPort(options, engine.GetOwnLocalAddress().port) == 0) {
        engine.Shutdown(1);
        return 1;
    }
    WaitForNetCheckStop(runMs);
    engine.Shutdown(1);
    PrintNetCheckLine("listing server stopped");
    return 0;
}

bool WriteOwnRow(CMultiplayerEngine& engine, const SNetCheckOptions& options, const std::string& game,
                 int64_t players)
{
    SDatabaseCellUpdate cells[3];
    cells[0].columnName = "GameName";
    cells[0].columnType = CDataTable::STRING;
    cells[0].cell.SetText(game.c_str());
    cells[1].columnName = "PlayerCount";
    cells[1].columnType = CDataTable::NUMERIC;
    cells[1].cell.SetNumber(double(players));
    const uint8_t settingsBytes[4] = {1, 2, 3, 4};
    cells[2].columnName = "Settings";
    cells[2].columnType = CDataTable::BINARY;
    cells[2].cell.SetBinary(settingsBytes, sizeof(settingsBytes));
    const std::string tableName = GetNetCheckExtra(options, "table", "Games");
    const std::string password = GetNetCheckExtra(options, "update-password", "");
    return engine.GetDatabaseClient()->UpdateRow(tableName.c_str(), password.c_str(), RUM_UPDATE_OR_ADD_ROW,
                                                 false, 0, cells, 3, engine.GetHostAddress(), false);
}

bool QueryGames(CMultiplayerEngine& engine, const SNetCheckOptions& options)
{
    const std::string tableName = GetNetCheckExtra(options, "table", "Games");
    const std::string password = GetNetCheckExtra(options, "query-password", "");
    return engine.GetDatabaseClient()->QueryTable(tableName.c_str(), password.c_str(), nullptr, 0, nullptr, 0,
                                                  engine.GetHostAddress(), false);
}

// Prints the game list; returns its length.
int PrintGameList(const CMultiplayerEngine& engine)
{
    const std::string own = engine.GetOwnLocalAddress().ToString(true);
    std::lock_guard<std::mutex> hold(engine.GetGameListLock());
    int ownRows = 0;
    for (const CMPGameRecord* record : engine.GetGameList()) {
        const auto* game = static_cast<const CListingGameRecord*>(record);
        const auto name = game->m_Texts.find("GameName");
        const auto players = game->m_Numbers.find("PlayerCount");
        const auto settings = game->m_BinaryLengths.find("Settings");
        PrintNetCheckLine("game %d %s guid=%s name=%s players=%g settings=%u bytes%s", game->m_RowId,
                          game->m_SystemAddressText, game->m_SystemGuidText,
                          name == game->m_Texts.end() ? "" : name->second.c_str(),
                          players == game->m_Numbers.end() ? -1.0 : players->second,
                          settings == game->m_BinaryLengths.end() ? 0u : settings->second,
                          own == game->m_SystemAddressText ? " (own)" : "");
        if (own == game->m_SystemAddressText) {
            ++ownRows;
        }
    }
    PrintNetCheckLine("rows %zu, own rows %d, own row index %d", engine.GetGameList().size(), ownRows,
                      engine.GetOwnRowIndex());
    return int(engine.GetGameList().size());
}

int RunListingClient(const SNetCheckOptions& options, CMultiplayerEngine& engine, CListingHelper& helper)
{
    int64_t players = 0;
    int64_t expectRows = 0;
    int64_t waitMs = 0;
    int64_t holdOn = 0;
    if (!GetNetCheckExtraNumber(options, "players", 0, 1000, 2, players) ||
        !GetNetCheckExtraNumber(options, "expect-rows", 0, 65536, 1, expectRows) ||
        !GetNetCheckExtraNumber(options, "wait-ms", 1, 3600000, 20000, waitMs) ||
        !GetNetCheckExtraNumber(options, "hold", 0, 1, 0, holdOn)) {
        return 2;
    }
    if (options.connect.empty()) {
        std::fprintf(stderr, "ERROR: netcheck: the listing client needs --connect HOST:PORT\n");
        return 2;
    }
    engine.SetGameRecordFactory(MakeListingGameRecord);
    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_DATABASE_CLIENT;
    // The port of the text wins; 1 only lets the text through.
    if (!settings.AddHostText(options.connect[0].c_str(), 1, 0)) {
        std::fprintf(stderr, "ERROR: netcheck: cannot read the host %s\n", options.connect[0].c_str());
        return 2;
    }
    if (engine.Startup(&settings) == 0 || engine.GetDatabaseClient() == nullptr) {
        PrintNetCheckLine("ERROR: the listing client did not start");
        return 1;
    }
    engine.GetPeer()->SetTimeoutTime(options.timeoutMs, UNASSIGNED_SYSTEM_ADDRESS);
    PrintNetCheckLine("listing client on 127.0.0.1:%u guid %s", unsigned(engine.GetOwnLocalAddress().port),
                      engine.GetOwnIdentifierText().c_str());
    if (!helper.WaitConnected(uint32_t(waitMs))) {
        PrintNetCheckLine("ERROR: not connected to %s", options.connect[0].c_str());
        return 1;
    }
    const std::string game = GetNetCheckExtra(options, "game", "");
    if (!game.empty()) {
        if (!WriteOwnRow(engine, options, game, players)) {
            PrintNetCheckLine("ERROR: the row update was not sent");
            return 1;
        }
        PrintNetCheckLine("wrote game %s", game.c_str());
    }
    // Rows of other systems arrive whenever they write them: ask again until
    // the reply holds the rows expected.
    const auto start = std::chrono::steady_clock::now();
    int replies = 0;
    int rows = -1;
    while (rows < expectRows) {
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= std::chrono::milliseconds(waitMs) || IsNetCheckStopRequested()) {
            PrintNetCheckLine("ERROR: %d rows after %lld ms, expected %lld", rows,
                              static_cast<long long>(waitMs), static_cast<long long>(expectRows));
            return 1;
        }
        if (!QueryGames(engine, options)) {
            PrintNetCheckLine("ERROR: the query was not sent");
            return 1;
        }
        const int seen = helper.WaitReply(replies, uint32_t(waitMs));
        if (seen < 0) {
            return 1;
        }
        if (seen > replies) {
            replies = seen;
            // The reply was turned into the game list before the helper heard of it.
            rows = PrintGameList(engine);
        }
        if (rows < expectRows) {
            std::this_thread::sleep_for(std::chrono::milliseconds(LISTING_QUERY_INTERVAL_MS));
        }
    }
    if (holdOn != 0) {
        PrintNetCheckLine("holding");
        WaitForNetCheckStop(0);
    }
    engine.Shutdown(1);
    return 0;
}
} // namespace

int RunListingRole(const SNetCheckOptions& options)
{
    int64_t asClient = 0;
    if (!GetNetCheckExtraNumber(options, "listing-client", 0, 1, 0, asClient)) {
        return 2;
    }
    if (ApplyNetCheckOptions(options) == 0) {
        return 1;
    }
    InstallNetCheckStopSignals();
    CMultiplayerEngine engine;
    CListingHelper helper;
    const char* defaultName = asClient != 0 ? "NetCheckListingClient" : "NetCheckListing";
    engine.SetName(GetNetCheckExtra(options, "name", defaultName));
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    engine.SetPacketHelper(&helper);
    engine.EnableReceiveThread(1);
    const int result =
        asClient != 0 ? RunListingClient(options, engine, helper) : RunListingServer(options, engine);
    // With the engine shut down its thread calls no helper again.
    engine.Shutdown(1);
    return result;
}
