#pragma once

#include <cstdint>

// One row of a game listing reply as the engine's game list holds it. The
// owner of the engine derives its record from this and hands the engine a
// factory; the engine fills the fields below and passes every other column
// through the four setters, in column order.
//
// Threads: filled on the engine thread; read under the engine's game list
// lock (CMultiplayerEngine::GetGameListLock).
class CMPGameRecord
{
public:
    static constexpr uint32_t TEXT_CAPACITY = 260;   // bytes, terminator included

    virtual ~CMPGameRecord() = default;

    // The texts and bytes are the engine's: a record that keeps them copies.
    virtual void SetNumericValue(const char* columnName, double value) { (void)columnName; (void)value; }
    virtual void SetTextValue(const char* columnName, const char* text) { (void)columnName; (void)text; }
    virtual void SetBinaryValue(const char* columnName, const uint8_t* bytes, uint32_t length)
    {
        (void)columnName;
        (void)bytes;
        (void)length;
    }
    virtual void SetPointerValue(const char* columnName, void* pointer) { (void)columnName; (void)pointer; }

    int32_t m_RowId = -1;
    char m_SystemAddressText[TEXT_CAPACITY] = {};   // "a.b.c.d:port" of the row's owner
    char m_SystemGuidText[TEXT_CAPACITY] = {};      // the owner's identifier as text
    uint32_t m_BinaryAddress = 0xFFFFFFFFu;         // network byte order
    uint16_t m_Port = 0xFFFF;
};

// Makes a new record for the game list, which owns it; null skips the row.
using MPGameRecordFactory = CMPGameRecord* (*)();
