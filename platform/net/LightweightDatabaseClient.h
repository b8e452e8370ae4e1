#pragma once

#include <cstdint>

#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/NetPlugin.h"

// The database plug-in of a listing client: sends queries, row updates and
// removals to a server's CLightweightDatabaseServer (messages in
// LightweightDatabaseCommon.h). Its answers (ID_DATABASE_QUERY_REPLY,
// ID_DATABASE_UNKNOWN_TABLE, ID_DATABASE_INCORRECT_PASSWORD) go on to the
// application; ReadDatabaseQueryReply reads a reply's table.
//
// Each request is sent reliable and ordered on channel 0 at high priority,
// and answers false when the plug-in is not attached or the peer refused it
// (not connected, not started).
//
// Threads: any thread that may send on the peer.
class CLightweightDatabaseClient : public CNetPlugin
{
public:
    // Null columnNames or rowIds (or a count of 0): every column, every row.
    bool QueryTable(const char* tableName, const char* queryPassword, const char* const* columnNames,
                    uint32_t columnCount, const uint32_t* rowIds, uint32_t rowIdCount,
                    const SystemAddress& server, bool broadcast);
    // hasRowId false: the server picks the row (its own for one row per
    // system, a new one otherwise).
    bool UpdateRow(const char* tableName, const char* updatePassword, RowUpdateMode updateMode,
                   bool hasRowId, uint32_t rowId, const SDatabaseCellUpdate* cellUpdates,
                   uint32_t cellUpdateCount, const SystemAddress& server, bool broadcast);
    bool RemoveRow(const char* tableName, const char* removePassword, uint32_t rowId,
                   const SystemAddress& server, bool broadcast);
};
