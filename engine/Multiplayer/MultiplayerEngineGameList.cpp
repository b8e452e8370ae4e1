// The game listing: the table a listing server publishes and the game list
// a listing client builds from query replies.
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/DebugLog.h"
#include "engine/Multiplayer/DatabaseTableDefinition.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/DataTable.h"
#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/LightweightDatabaseServer.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The definition's fixed-size passwords may lack their terminator.
std::string ListingPasswordText(const char* password)
{
    return std::string(password, strnlen(password, SDatabaseTableDefinition::PASSWORD_CAPACITY));
}

void CopyRecordText(char* target, const std::string& text)
{
    std::snprintf(target, CMPGameRecord::TEXT_CAPACITY, "%s", text.c_str());
}
}

int CMultiplayerEngine::AddDatabaseTable(const SDatabaseTableDefinition* table)
{
    if (table == nullptr || m_RunningAsServer.load() == 0 || m_DatabaseServer == nullptr) {
        return 0;
    }
    SDatabaseTableOptions options;
    options.allowRemoteQuery = table->allowRemoteQuery != 0;
    options.allowRemoteUpdate = table->allowRemoteUpdate != 0;
    options.allowRemoteRemove = table->allowRemoteRemove != 0;
    options.queryPassword = ListingPasswordText(table->queryPassword);
    options.updatePassword = ListingPasswordText(table->updatePassword);
    options.removePassword = ListingPasswordText(table->removePassword);
    options.oneRowPerSystemAddress = table->oneRowPerSystemAddress != 0;
    options.onlyUpdateOwnRows = table->onlyUpdateOwnRows != 0;
    options.removeRowOnPingFailure = table->removeRowOnPingFailure != 0;
    options.removeRowOnDisconnect = table->removeRowOnDisconnect != 0;
    options.autogenerateRowIDs = table->generateRowIds != 0;
    CDataTable* added = m_DatabaseServer->AddTable(table->tableName, options);
    if (added == nullptr) {
        EchoDebugMessage("ERROR: CMultiplayerEngine: the listing table '%s' could not be added",
                         table->tableName != nullptr ? table->tableName : "");
        return 0;
    }
    for (int32_t column = 0; column < table->columnCount; ++column) {
        const char* name = table->columnNames != nullptr ? table->columnNames[column] : nullptr;
        const int32_t type = table->columnTypes != nullptr ? table->columnTypes[column] : -1;
        if (name == nullptr || type < CDataTable::NUMERIC || type > CDataTable::POINTER ||
            added->AddColumn(name, CDataTable::ColumnType(type)) == CDataTable::INVALID_COLUMN) {
            EchoDebugMessage("WARNING: CMultiplayerEngine: listing column %d ('%s', type %d) left out",
                             int(column), name != nullptr ? name : "", int(type));
        }
    }
    return 1;
}

void CMultiplayerEngine::HandleDatabaseReply(Packet* packet)
{
    if (m_DatabaseTable == nullptr) {
        m_DatabaseTable = std::make_unique<CDataTable>();
    }
    m_DatabaseTable->Clear();
    if (ReadDatabaseQueryReply(packet, *m_DatabaseTable)) {
        OnGameListReply(*m_DatabaseTable);
    }
}

void CMultiplayerEngine::OnGameListReply(CDataTable& table)
{
    if (m_ClearGameListBeforeUpdate != 0) {
        ClearGameList();
    }
    if (m_GameRecordFactory != nullptr) {
        const SystemAddress own = GetOwnLocalAddress();
        std::lock_guard<std::mutex> hold(m_GameListLock);
        UpdateGameData(table, m_GameRecordFactory, m_GameList, m_OwnRowIndex, own);
        m_GameListUpdated = 1;
    }
}

void CMultiplayerEngine::UpdateGameData(CDataTable& table, MPGameRecordFactory factory,
                                        std::vector<CMPGameRecord*>& list, int32_t& ownRowIndexInOut,
                                        const SystemAddress& ownAddress)
{
    if (factory == nullptr) {
        return;
    }
    list.reserve(list.size() + table.GetRowCount());
    const uint32_t columnCount = table.GetColumnCount();
    for (uint32_t rowIndex = 0; rowIndex < table.GetRowCount(); ++rowIndex) {
        const SDataTableRow* row = table.GetRowByIndex(rowIndex);
        CMPGameRecord* record = factory();
        if (row == nullptr || record == nullptr) {
            delete record;
            continue;
        }
        record->m_RowId = int32_t(row->rowId);
        for (uint32_t column = 0; column < columnCount && column < row->cells.size(); ++column) {
            const char* name = table.ColumnName(column);
            const SDataTableCell& cell = row->cells[column];
            if (std::strcmp(name, SYSTEM_ADDRESS_COLUMN_NAME) == 0) {
                SystemAddress address;
                if (cell.GetSystemAddress(address)) {
                    record->m_BinaryAddress = address.binaryAddress;
                    record->m_Port = address.port;
                    CopyRecordText(record->m_SystemAddressText, address.ToString(true));
                    if (ownRowIndexInOut == -1 && address == ownAddress) {
                        ownRowIndexInOut = int32_t(row->rowId);
                    }
                }
                continue;
            }
            if (std::strcmp(name, SYSTEM_GUID_COLUMN_NAME) == 0) {
                NetGuid guid;
                if (cell.GetGuid(guid)) {
                    CopyRecordText(record->m_SystemGuidText, guid.ToString());
                }
                continue;
            }
            switch (table.GetColumnType(column)) {
            case CDataTable::NUMERIC:
                record->SetNumericValue(name, cell.number);
                break;
            case CDataTable::STRING:
                if (cell.GetLength() >= 1) {
                    const std::string text = cell.GetText();
                    record->SetTextValue(name, text.c_str());
                }
                break;
            case CDataTable::BINARY:
                if (cell.GetLength() >= 1) {
                    record->SetBinaryValue(name, cell.bytes.data(), cell.GetLength());
                }
                break;
            case CDataTable::POINTER:
                record->SetPointerValue(name, cell.pointer);
                break;
            }
        }
        list.push_back(record);
    }
}

void CMultiplayerEngine::ClearGameList()
{
    std::vector<CMPGameRecord*> records;
    {
        std::lock_guard<std::mutex> hold(m_GameListLock);
        records.swap(m_GameList);
        m_GameListUpdated = 0;
    }
    for (CMPGameRecord* record : records) {
        delete record;
    }
}
