#pragma once

#include "engine/Core/EventData.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/WorldEventRecordFactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An event record as it travels between machines.
using RecordBytes = std::vector<uint8_t>;

// Builds expected wire bytes by hand, independently of the writer.
class CWire
{
public:
    CWire& I32(int32_t value)
    {
        const uint32_t bits = uint32_t(value);
        for (int shift = 0; shift < 32; shift += 8) {
            m_Bytes.push_back(uint8_t(bits >> shift));
        }
        return *this;
    }
    CWire& Str(const std::string& text)
    {
        I32(int32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    CWire& Raw(const RecordBytes& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const RecordBytes& Get() const { return m_Bytes; }

private:
    RecordBytes m_Bytes;
};

// The record's wire bytes; empty when it would not serialize.
inline RecordBytes Encode(const CEventData& record)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (record.Serialize(&bytes, &length) == 0) {
        return {};
    }
    RecordBytes copy(bytes, bytes + length);
    record.FreeSerialized(bytes);
    return copy;
}

inline int Decode(CEventData& record, const RecordBytes& bytes)
{
    return record.Deserialize(bytes.data(), uint32_t(bytes.size()));
}

// A blank record made the way the event centre makes one for received bytes.
inline std::unique_ptr<CEventData> MakeBlank(const char* eventName)
{
    RegisterWorldEventRecordFactories();
    const SEventRegistration* row = GetEventRegistration(FindEventIndexByName(eventName));
    if (row == nullptr || row->factory == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CEventData>(row->factory(eventName));
}

// The record as its own class, for its getters; a failed expectation when it
// is another class.
template <typename T>
const T& As(const CEventData& record)
{
    const T* typed = dynamic_cast<const T*>(&record);
    EXPECT_NE(typed, nullptr);
    return *typed;
}
