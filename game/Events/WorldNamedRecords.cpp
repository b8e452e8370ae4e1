#include "game/Events/WorldNamedRecords.h"

#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <utility>

CEventData_CreatePlayer::CEventData_CreatePlayer()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_CreatePlayer::CEventData_CreatePlayer(const std::string& name, const std::string& secondName,
                                                 uint8_t flag, int32_t value)
    : COrvaneEventData(EVENT_NAME)
    , m_Name(name)
    , m_SecondName(secondName)
    , m_Flag(flag)
    , m_Value(value)
{
}

int CEventData_CreatePlayer::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_Name);
    writer.WriteString(m_SecondName);
    writer.WriteInt32(m_Flag);
    writer.WriteInt32(m_Value);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CreatePlayer::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string name;
    std::string secondName;
    reader.ReadString(name);
    reader.ReadString(secondName);
    // Only the low byte counts; the rest of the word is the sender's padding.
    const uint8_t flag = uint8_t(reader.ReadUint32() & 0xFFu);
    const int32_t value = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Name = std::move(name);
    m_SecondName = std::move(secondName);
    m_Flag = flag;
    m_Value = value;
    return 1;
}

CEventData_UnitKilled::CEventData_UnitKilled()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_UnitKilled::CEventData_UnitKilled(int32_t firstValue, const std::string& firstName,
                                             const std::string& secondName, int32_t thirdValue,
                                             int32_t fourthValue)
    : COrvaneEventData(EVENT_NAME)
    , m_FirstValue(firstValue)
    , m_FirstName(firstName)
    , m_SecondName(secondName)
    , m_ThirdValue(thirdValue)
    , m_FourthValue(fourthValue)
{
}

int CEventData_UnitKilled::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_FirstValue);
    writer.WriteString(m_FirstName);
    writer.WriteString(m_SecondName);
    writer.WriteInt32(m_ThirdValue);
    writer.WriteInt32(m_FourthValue);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UnitKilled::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t firstValue = reader.ReadInt32();
    std::string firstName;
    std::string secondName;
    reader.ReadString(firstName);
    reader.ReadString(secondName);
    const int32_t thirdValue = reader.ReadInt32();
    const int32_t fourthValue = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_FirstValue = firstValue;
    m_FirstName = std::move(firstName);
    m_SecondName = std::move(secondName);
    m_ThirdValue = thirdValue;
    m_FourthValue = fourthValue;
    return 1;
}

CWorldIdNameRecord::CWorldIdNameRecord(const char* eventName, int32_t id, const std::string& name)
    : COrvaneEventData(eventName)
    , m_Id(id)
    , m_Name(name)
{
}

int CWorldIdNameRecord::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Id);
    writer.WriteString(m_Name);
    return writer.Finish(outBuffer, outLength);
}

int CWorldIdNameRecord::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t id = reader.ReadInt32();
    std::string name;
    reader.ReadString(name);
    // A complete read answers 1, the renames included: answering failure for
    // a good record would make any caller that checks drop the rename.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Id = id;
    m_Name = std::move(name);
    return 1;
}

CEventData_ChangeDynastyMemberChildName::CEventData_ChangeDynastyMemberChildName(int32_t memberId,
                                                                                 const std::string& name)
    : CWorldIdNameRecord(EVENT_NAME, memberId, name)
{
}

CEventData_RenameCity::CEventData_RenameCity(int32_t cityId, const std::string& name)
    : CWorldIdNameRecord(EVENT_NAME, cityId, name)
{
}

CEventData_RenameObject::CEventData_RenameObject(int32_t kind, int32_t objectId, const std::string& name)
    : COrvaneEventData(EVENT_NAME)
    , m_Kind(kind)
    , m_ObjectId(objectId)
    , m_Name(name)
{
}

int CEventData_RenameObject::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Kind);
    writer.WriteInt32(m_ObjectId);
    writer.WriteString(m_Name);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_RenameObject::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t kind = reader.ReadInt32();
    const int32_t objectId = reader.ReadInt32();
    std::string name;
    reader.ReadString(name);
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Kind = kind;
    m_ObjectId = objectId;
    m_Name = std::move(name);
    return 1;
}
