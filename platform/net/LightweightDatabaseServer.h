#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetPlugin.h"

class CBitStream;
class CDataTable;

// What a published table allows and asks of the clients. Passwords are cut
// at DATABASE_PASSWORD_LENGTH characters; empty means none asked.
struct SDatabaseTableOptions
{
    bool allowRemoteQuery = true;
    bool allowRemoteUpdate = true;
    bool allowRemoteRemove = true;
    std::string queryPassword;
    std::string updatePassword;
    std::string removePassword;
    bool oneRowPerSystemAddress = false;   // a system's update goes to its own row, made on its first
    bool onlyUpdateOwnRows = false;        // updates and removals only of rows this system made
    bool removeRowOnPingFailure = false;   // a lost connection takes the system's rows with it
    bool removeRowOnDisconnect = false;    // so does a closed one
    bool autogenerateRowIDs = true;        // new rows get the smallest free id
};

// The database plug-in of a listing server: named tables that clients
// query, fill and empty over their connections (messages in
// LightweightDatabaseCommon.h). Each table has the two system columns first
// ("__SystemAddress", "__SystemGuid"), which the server fills for the row's
// creator from its connection. A message that is malformed, names an
// unknown column or breaks a table's rules changes nothing.
//
// Threads: AddTable, RemoveTable and the table getters on the owner's thread
// before traffic begins or on the thread that calls the peer's Receive;
// everything else runs inside Receive.
class CLightweightDatabaseServer : public CNetPlugin
{
public:
    CLightweightDatabaseServer();
    ~CLightweightDatabaseServer() override;

    // The new table, holding only the system columns, for the caller to add
    // its columns to; null for an empty or taken name. The server owns it.
    CDataTable* AddTable(const char* tableName, const SDatabaseTableOptions& options);
    bool RemoveTable(const char* tableName);
    CDataTable* GetTable(const char* tableName);
    uint32_t GetTableCount() const { return uint32_t(m_Tables.size()); }
    void Clear();

    PluginReceiveResult OnReceive(Packet* packet) override;
    void OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                            ConnectionCloseReason reason) override;

private:
    struct STable;

    STable* FindTable(const std::string& name);
    void OnQueryRequest(Packet* packet, CBitStream& stream);
    void OnUpdateRow(Packet* packet, CBitStream& stream);
    void OnRemoveRow(Packet* packet, CBitStream& stream);
    void SendTableNotice(uint8_t identifier, const std::string& tableName, const SystemAddress& target);
    void RemoveRowsOf(const SystemAddress& address, bool lost);

    std::vector<std::unique_ptr<STable>> m_Tables;
};
