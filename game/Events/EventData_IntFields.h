#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <initializer_list>

// The shared layout of the records made of a few ints and nothing else:
// the ints in order, 4 bytes each. Reading accepts exactly that many bytes
// and changes nothing otherwise.
//
// Threads: one thread at a time, like every record.
class CEventData_IntFields : public COrvaneEventData
{
public:
    static constexpr uint32_t MAX_FIELDS = 6;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    // 0 unless the bytes hold exactly the record's ints.
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    uint32_t GetFieldCount() const { return m_Count; }
    // 0 outside the fields.
    int32_t GetField(uint32_t index) const { return index < m_Count ? m_Fields[index] : 0; }

protected:
    // At most MAX_FIELDS values; more are dropped.
    CEventData_IntFields(const char* eventName, std::initializer_list<int32_t> values);

    void SetField(uint32_t index, int32_t value)
    {
        if (index < m_Count) {
            m_Fields[index] = value;
        }
    }

private:
    int32_t m_Fields[MAX_FIELDS] = {};
    uint32_t m_Count = 0;
};
