#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The world's event records that carry a counted list. A count read from the
// wire is checked against the bytes that remain and against the record's
// own limit before anything is allocated; a record whose bytes do not read
// back in full answers 0 and keeps its old fields.
//
// Threads: one thread at a time, like every record.

// "Event_BattleFinished": int32 battle id, two int32 values from the battle
// results, int32 city id (-1: none), int32 result code, int32 name count and
// that many strings: the participants' names, each once, in set order.
class CEventData_BattleFinished : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_BattleFinished";
    static constexpr int32_t DEFAULT_RESULT_CODE = 4;
    // More participants than any battle holds: a larger count is refused.
    static constexpr uint32_t MAX_NAMES = 1024;

    CEventData_BattleFinished();
    CEventData_BattleFinished(int32_t battleId, int32_t firstValue, int32_t secondValue, int32_t cityId,
                              int32_t resultCode);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // A name already present is skipped.
    void AddName(const std::string& name);

    int32_t GetBattleID() const { return m_BattleId; }
    int32_t GetFirstValue() const { return m_FirstValue; }
    int32_t GetSecondValue() const { return m_SecondValue; }
    int32_t GetCityID() const { return m_CityId; }
    int32_t GetResultCode() const { return m_ResultCode; }
    const std::set<std::string>& GetNames() const { return m_Names; }

private:
    int32_t m_BattleId = -1;
    int32_t m_FirstValue = -1;
    int32_t m_SecondValue = -1;
    int32_t m_CityId = -1;
    int32_t m_ResultCode = DEFAULT_RESULT_CODE;
    std::set<std::string> m_Names;
};

struct SEndOfGameEntry
{
    int32_t player = -1;
    int32_t score = 0;
    int32_t victoryCode = 0;
};

// "Event_EndOfGame": int32 entry count, then per entry int32 player, int32
// final score, int32 victory-condition code. Built for the world's count of
// major-faction players; unfilled entries travel as (-1, 0, 0).
class CEventData_EndOfGame : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_EndOfGame";
    // Well above the world's player slots.
    static constexpr uint32_t MAX_ENTRIES = 256;

    // The blank record: no entries.
    CEventData_EndOfGame();
    // majorPlayerCount entries of (-1, 0, 0); a negative count is taken as 0.
    explicit CEventData_EndOfGame(int32_t majorPlayerCount);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Fills the next entry, appending one when every entry is filled. The
    // poster passes each major-faction player's index, score and victory code.
    void AddPlayer(int32_t player, int32_t score, int32_t victoryCode);

    const std::vector<SEndOfGameEntry>& GetEntries() const { return m_Entries; }

private:
    std::vector<SEndOfGameEntry> m_Entries;
    uint32_t m_FillCount = 0;   // not on the wire
};

// "Event_DisperseUnitsAtTile": int32 column, int32 row of the tile, int32
// entry count, then per entry int32 unit object id, int32 target column,
// int32 target row, in unit-id order.
class CEventData_DisperseUnitsAtTile : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_DisperseUnitsAtTile";
    // More units than a tile can hold.
    static constexpr uint32_t MAX_UNITS = 1024;

    CEventData_DisperseUnitsAtTile(int32_t column = -1, int32_t row = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Adding a unit again replaces its target.
    void AddUnit(int32_t unitId, int32_t targetColumn, int32_t targetRow);
    uint32_t GetEntryCount() const { return uint32_t(m_Targets.size()); }
    // Entries in unit-id order. 1 when index is below GetEntryCount; the
    // outputs are then set, otherwise untouched.
    int GetEntry(uint32_t index, int32_t& unitId, int32_t& targetColumn, int32_t& targetRow) const;

    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }

private:
    struct STarget
    {
        int32_t column;
        int32_t row;
    };

    int32_t m_Column;
    int32_t m_Row;
    std::map<int32_t, STarget> m_Targets;   // by unit object id
};
