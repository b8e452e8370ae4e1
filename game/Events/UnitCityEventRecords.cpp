/*
 * Writes and reads the unit events about cities, new kingdoms and caravans. Events that carry just
 * a city share one base class, which differs between them in whether a missing city blocks
 * writing. The other records have layouts of their own, where Serialize and Deserialize must keep
 * the same field order. Reading goes into locals, is checked as a whole, and is then stored, so a
 * refused buffer changes nothing in the record.
 */
#include "game/Events/UnitCityEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordBlocks.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/IEventEmbeddedObject.h"

#include <utility>

// ---- CEventData_UnitCityRecord and its rows ----

CEventData_UnitCityRecord::CEventData_UnitCityRecord(const char* eventName, CCity* city, bool requireCity)
    : COrvaneEventData(eventName)
    , m_RequireCity(requireCity)
{
    m_City.Set(city);
}

int CEventData_UnitCityRecord::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // A refusal clears whichever outputs were given, so the caller is not left with a stale buffer
    // or length. A station event without a city ends here with 0, while a siege event without one
    // goes on and writes -1.
    if (m_RequireCity && m_City.Get() == nullptr) {
        if (outBuffer != nullptr) {
            *outBuffer = nullptr;
        }
        if (outLength != nullptr) {
            *outLength = 0;
        }
        return 0;
    }
    CEventRecordWriter writer;
    writer.WriteInt32(m_City.GetCityID());
    return writer.Finish(outBuffer, outLength);
}

// The city requirement applies to writing alone. A station record can read an id that finds no
// city and still return 1, but it would then refuse to be written again.
int CEventData_UnitCityRecord::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t cityId = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_City.ResolveByID(cityId);
    return 1;
}

CEventData_StationUnitInCity::CEventData_StationUnitInCity(CCity* city)
    : CEventData_UnitCityRecord(EVENT_NAME, city, true)
{
}

CEventData_LaySeige::CEventData_LaySeige(CCity* city)
    : CEventData_UnitCityRecord(EVENT_NAME, city, false)
{
}

// Starts without a city; the poster supplies it through SetCity.
CEventData_CaravanCityRejectedAtWar::CEventData_CaravanCityRejectedAtWar()
    : CEventData_UnitCityRecord(EVENT_NAME, nullptr, false)
{
}

CEventData_CaravanExistingRoute::CEventData_CaravanExistingRoute()
    : CEventData_UnitCityRecord(EVENT_NAME, nullptr, false)
{
}

// ---- Records of a few ints ----

CEventData_UnitEnterCity::CEventData_UnitEnterCity(int32_t unitId, int32_t cityId)
    : CEventData_IntFields(EVENT_NAME, {unitId, cityId})
{
}

CEventData_UnitCrossForeignTerritory::CEventData_UnitCrossForeignTerritory(int32_t value)
    : CEventData_IntFields(EVENT_NAME, {value})
{
}

// ---- CEventData_UnitBuildTownHall ----

CEventData_UnitBuildTownHall::CEventData_UnitBuildTownHall()
    : COrvaneEventData(EVENT_NAME)
{
}

// The number of ints is not written, so INT_COUNT is part of the format on both sides. A
// four-letter name takes 4 + 4 bytes and the six ints 24, which makes 32.
int CEventData_UnitBuildTownHall::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_CityName);
    for (int32_t value : m_Ints) {
        writer.WriteInt32(value);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UnitBuildTownHall::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string name;
    reader.ReadString(name);
    // These zeros never reach the record: the ints are stored after a complete read, so a failed
    // one leaves the earlier values, -1 by default.
    int32_t ints[INT_COUNT] = {};
    for (int32_t& value : ints) {
        value = reader.ReadInt32();
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_CityName = std::move(name);
    for (uint32_t i = 0; i < INT_COUNT; ++i) {
        m_Ints[i] = ints[i];
    }
    return 1;
}

// ---- CEventData_UnitFoundKingdom ----

CEventData_UnitFoundKingdom::CEventData_UnitFoundKingdom()
    : COrvaneEventData(EVENT_NAME)
{
}

// An empty name with two pairs takes 4 bytes for the name length, 20 for the five ints, 4 for the
// count, 16 for the pairs and 8 for the closing ints: 52 in all.
int CEventData_UnitFoundKingdom::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_Name);
    for (int32_t value : m_Ints) {
        writer.WriteInt32(value);
    }
    // Keep the list within MAX_PAIRS, as Deserialize refuses a larger count.
    writer.WriteUint32(uint32_t(m_Pairs.size()));
    for (const std::pair<int32_t, int32_t>& pair : m_Pairs) {
        writer.WriteInt32(pair.first);
        writer.WriteInt32(pair.second);
    }
    writer.WriteInt32(m_SecondLastInt);
    writer.WriteInt32(m_LastInt);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UnitFoundKingdom::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string name;
    reader.ReadString(name);
    int32_t ints[INT_COUNT] = {};
    for (int32_t& value : ints) {
        value = reader.ReadInt32();
    }
    const uint32_t count = reader.ReadUint32();
    // The count means nothing after a failed read, so errors are ruled out before it is compared.
    if (reader.GetError() != 0) {
        return 0;
    }
    // A pair takes 8 bytes. Dividing the remainder avoids the 32-bit wrap of count * 8, where
    // 536870912 pairs would come out as 0. With 20 bytes left, 20 / 8 allows 2 pairs and a count
    // of 3 is refused. This must stay ahead of the reserve, which would otherwise take its size
    // straight from the buffer.
    if (count > MAX_PAIRS || count > reader.GetRemaining() / 8) {
        EchoDebugMessage("ERROR: Event_UnitFoundKingdom: %u pairs refused, %u bytes remain (limit %u)", count,
                         reader.GetRemaining(), MAX_PAIRS);
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t first = reader.ReadInt32();
        const int32_t second = reader.ReadInt32();
        pairs.emplace_back(first, second);
    }
    const int32_t secondLast = reader.ReadInt32();
    const int32_t last = reader.ReadInt32();
    // Also catches what the count check lets through: with 16 bytes left, 2 pairs fit, but the two
    // closing ints are then missing.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Name = std::move(name);
    for (uint32_t i = 0; i < INT_COUNT; ++i) {
        m_Ints[i] = ints[i];
    }
    m_Pairs = std::move(pairs);
    m_SecondLastInt = secondLast;
    m_LastInt = last;
    return 1;
}

// ---- CEventData_CaravanCityHit ----

CEventData_CaravanCityHit::CEventData_CaravanCityHit(CCity* city)
    : COrvaneEventData(EVENT_NAME)
{
    m_City.Set(city);
}

CEventData_CaravanCityHit::~CEventData_CaravanCityHit() = default;

// The caller must release the result. The added reference keeps the road usable even if the record
// replaces its own or is destroyed.
IEventEmbeddedObject* CEventData_CaravanCityHit::GetRoad() const
{
    IEventEmbeddedObject* road = m_Road.Get();
    if (road != nullptr) {
        road->AddRef();
    }
    return road;
}

void CEventData_CaravanCityHit::SetRoad(IEventEmbeddedObject* road)
{
    m_Road.Reset(road);
}

int CEventData_CaravanCityHit::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Value);
    writer.WriteInt32(m_City.GetCityID());
    if (WriteEmbeddedObjectBlock(writer, ROAD_ARCHIVE, m_Road.Get()) == 0) {
        return 0;
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CaravanCityHit::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t value = reader.ReadInt32();
    const int32_t cityId = reader.ReadInt32();
    SmartPtr<IEventEmbeddedObject> road;
    // The order matters: the road block is not tried after a failed int, and completeness can be
    // judged only once the block has been read.
    if (reader.GetError() != 0 || ReadEmbeddedObjectBlock(reader, ROAD_ARCHIVE, road) == 0
        || reader.IsComplete() == 0) {
        return 0;
    }
    m_Value = value;
    m_City.ResolveByID(cityId);
    // Moving hands the local reference to the record, replacing any road held before.
    m_Road = std::move(road);
    return 1;
}

// ---- CEventData_GenericCaravanMsg ----

CEventData_GenericCaravanMsg::CEventData_GenericCaravanMsg()
    : COrvaneEventData(EVENT_NAME)
{
}

// City id first, then the name: no city and an empty name give 8 bytes, -1 and a zero length.
int CEventData_GenericCaravanMsg::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_City.GetCityID());
    writer.WriteString(m_MessageName);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_GenericCaravanMsg::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t cityId = reader.ReadInt32();
    std::string messageName;
    reader.ReadString(messageName);
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // The city lookup waits until the name has been read whole, so a cut name leaves the old city
    // in place.
    m_City.ResolveByID(cityId);
    m_MessageName = std::move(messageName);
    return 1;
}
