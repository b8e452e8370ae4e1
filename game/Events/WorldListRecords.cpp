/*
 * Builds, writes and reads the event records that carry a variable number of items: a set of
 * names, a vector of player results and a map of unit targets. Serialize writes the fixed fields
 * if there are some, the item count and then the items; Deserialize reads in the same order into
 * local variables. IsCountUsable stands between reading the count and looping over it, and the
 * members are replaced after the reader reports a complete read. A change to the order on one side
 * needs the same change on the other.
 */
#include "game/Events/WorldListRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <iterator>
#include <utility>

namespace
{
// A count from the wire is usable only when each item can still be there
// (itemBytes at least) and the record's limit allows it; checked before any
// allocation, so a hostile count costs nothing.
bool IsCountUsable(const char* what, int32_t count, uint32_t itemBytes, uint32_t limit,
                   const CEventRecordReader& reader)
{
    // After a failed read the count means nothing, so it is turned down without the message about
    // its size.
    if (reader.GetError() != 0) {
        return false;
    }
    // The sign is tested first, because -1 cast to uint32_t becomes 4294967295. Dividing the
    // remaining bytes, rather than multiplying the count, cannot overflow: with 30 bytes left and
    // 12-byte items the quotient is 2, so a count of 3 is refused.
    if (count < 0 || uint32_t(count) > limit || uint32_t(count) > reader.GetRemaining() / itemBytes) {
        EchoDebugMessage("ERROR: %s: count %d refused, %u bytes remain (limit %u)", what, count,
                         reader.GetRemaining(), limit);
        return false;
    }
    return true;
}
} // namespace

CEventData_BattleFinished::CEventData_BattleFinished()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_BattleFinished::CEventData_BattleFinished(int32_t battleId, int32_t firstValue, int32_t secondValue,
                                                     int32_t cityId, int32_t resultCode)
    : COrvaneEventData(EVENT_NAME)
    , m_BattleId(battleId)
    , m_FirstValue(firstValue)
    , m_SecondValue(secondValue)
    , m_CityId(cityId)
    , m_ResultCode(resultCode)
{
}

void CEventData_BattleFinished::AddName(const std::string& name)
{
    m_Names.insert(name);
}

int CEventData_BattleFinished::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_BattleId);
    writer.WriteInt32(m_FirstValue);
    writer.WriteInt32(m_SecondValue);
    writer.WriteInt32(m_CityId);
    writer.WriteInt32(m_ResultCode);
    writer.WriteInt32(int32_t(m_Names.size()));
    for (const std::string& name : m_Names) {
        writer.WriteString(name);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_BattleFinished::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t battleId = reader.ReadInt32();
    const int32_t firstValue = reader.ReadInt32();
    const int32_t secondValue = reader.ReadInt32();
    const int32_t cityId = reader.ReadInt32();
    const int32_t resultCode = reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // Each name takes at least its 4-byte length.
    if (!IsCountUsable("CEventData_BattleFinished", count, 4, MAX_NAMES, reader)) {
        return 0;
    }
    std::set<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (reader.ReadString(name) == 0) {
            return 0;
        }
        // A name repeated on the wire collapses into one, so the set may end up smaller than
        // count.
        names.insert(std::move(name));
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_BattleId = battleId;
    m_FirstValue = firstValue;
    m_SecondValue = secondValue;
    m_CityId = cityId;
    m_ResultCode = resultCode;
    m_Names = std::move(names);
    return 1;
}

CEventData_EndOfGame::CEventData_EndOfGame()
    : COrvaneEventData(EVENT_NAME)
{
}

// A negative count is replaced before the cast, since size_t(-1) would ask the vector for an
// enormous size. m_FillCount stays 0, so the first AddPlayer fills entry 0.
CEventData_EndOfGame::CEventData_EndOfGame(int32_t majorPlayerCount)
    : COrvaneEventData(EVENT_NAME)
    , m_Entries(size_t(majorPlayerCount > 0 ? majorPlayerCount : 0))
{
}

void CEventData_EndOfGame::AddPlayer(int32_t player, int32_t score, int32_t victoryCode)
{
    // A record built for 3 players fills entries 0, 1 and 2, and a fourth call appends. The blank
    // record has no entries, so its first call appends.
    if (m_FillCount >= m_Entries.size()) {
        m_Entries.push_back(SEndOfGameEntry{});
    }
    SEndOfGameEntry& entry = m_Entries[m_FillCount];
    entry.player = player;
    entry.score = score;
    entry.victoryCode = victoryCode;
    ++m_FillCount;
}

int CEventData_EndOfGame::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    // The size of the vector is sent, not m_FillCount, so entries not yet filled are counted too.
    writer.WriteInt32(int32_t(m_Entries.size()));
    for (const SEndOfGameEntry& entry : m_Entries) {
        writer.WriteInt32(entry.player);
        writer.WriteInt32(entry.score);
        writer.WriteInt32(entry.victoryCode);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_EndOfGame::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t count = reader.ReadInt32();
    // An entry is three int32 values, hence 12 bytes.
    if (!IsCountUsable("CEventData_EndOfGame", count, 12, MAX_ENTRIES, reader)) {
        return 0;
    }
    std::vector<SEndOfGameEntry> entries(static_cast<size_t>(count));
    for (SEndOfGameEntry& entry : entries) {
        entry.player = reader.ReadInt32();
        entry.score = reader.ReadInt32();
        entry.victoryCode = reader.ReadInt32();
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Entries = std::move(entries);
    // The received entries count as filled; otherwise a later AddPlayer would overwrite the first
    // of them.
    m_FillCount = uint32_t(m_Entries.size());
    return 1;
}

CEventData_DisperseUnitsAtTile::CEventData_DisperseUnitsAtTile(int32_t column, int32_t row)
    : COrvaneEventData(EVENT_NAME)
    , m_Column(column)
    , m_Row(row)
{
}

void CEventData_DisperseUnitsAtTile::AddUnit(int32_t unitId, int32_t targetColumn, int32_t targetRow)
{
    m_Targets[unitId] = STarget{targetColumn, targetRow};
}

int CEventData_DisperseUnitsAtTile::GetEntry(uint32_t index, int32_t& unitId, int32_t& targetColumn,
                                             int32_t& targetRow) const
{
    if (index >= m_Targets.size()) {
        return 0;
    }
    auto it = m_Targets.begin();
    // A map iterator moves one node at a time, so the cost grows with index. Calling this for all
    // n entries takes n*(n-1)/2 steps, 523776 for 1024 units.
    std::advance(it, index);
    unitId = it->first;
    targetColumn = it->second.column;
    targetRow = it->second.row;
    return 1;
}

int CEventData_DisperseUnitsAtTile::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Column);
    writer.WriteInt32(m_Row);
    writer.WriteInt32(int32_t(m_Targets.size()));
    // Map order makes the bytes depend on the contents alone, not on the order of the AddUnit
    // calls.
    for (const auto& [unitId, target] : m_Targets) {
        writer.WriteInt32(unitId);
        writer.WriteInt32(target.column);
        writer.WriteInt32(target.row);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_DisperseUnitsAtTile::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t column = reader.ReadInt32();
    const int32_t row = reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    if (!IsCountUsable("CEventData_DisperseUnitsAtTile", count, 12, MAX_UNITS, reader)) {
        return 0;
    }
    std::map<int32_t, STarget> targets;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t unitId = reader.ReadInt32();
        const int32_t targetColumn = reader.ReadInt32();
        const int32_t targetRow = reader.ReadInt32();
        // If a unit id comes twice the later target wins, as in AddUnit, and the map then holds
        // fewer entries than count.
        targets[unitId] = STarget{targetColumn, targetRow};
    }
    // The loop does not check its reads, so a failure inside it shows up here, before the map is
    // kept.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Column = column;
    m_Row = row;
    m_Targets = std::move(targets);
    return 1;
}
