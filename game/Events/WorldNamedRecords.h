#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <string>

// The world's event records that carry names beside int32 values. Each reads
// its fields into locals first: a record whose bytes do not read back in
// full (or leave bytes over) answers 0 and keeps its old fields.
//
// Threads: one thread at a time, like every record.

// "Event_CreatePlayer": string name, string second name (empty: none), int32
// flag of which only the low byte counts, int32 value. Arrives only from the
// network; nothing here builds it with values.
class CEventData_CreatePlayer : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CreatePlayer";

    CEventData_CreatePlayer();
    CEventData_CreatePlayer(const std::string& name, const std::string& secondName, uint8_t flag,
                            int32_t value);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetSecondName() const { return m_SecondName; }
    uint8_t GetFlag() const { return m_Flag; }
    int32_t GetValue() const { return m_Value; }

private:
    std::string m_Name;
    std::string m_SecondName;
    uint8_t m_Flag = 0;
    int32_t m_Value = 0;
};

// "Event_UnitKilled": int32 first value, string first name, string second
// name, int32 third value, int32 fourth value (the posters pass a player
// index). Posted only on the deciding machine.
class CEventData_UnitKilled : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitKilled";

    CEventData_UnitKilled();
    CEventData_UnitKilled(int32_t firstValue, const std::string& firstName, const std::string& secondName,
                          int32_t thirdValue, int32_t fourthValue);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetFirstValue() const { return m_FirstValue; }
    const std::string& GetFirstName() const { return m_FirstName; }
    const std::string& GetSecondName() const { return m_SecondName; }
    int32_t GetThirdValue() const { return m_ThirdValue; }
    int32_t GetFourthValue() const { return m_FourthValue; }

private:
    int32_t m_FirstValue = -1;
    std::string m_FirstName;
    std::string m_SecondName;
    int32_t m_ThirdValue = -1;
    int32_t m_FourthValue = -1;
};

// An int32 id followed by a string name: the layout that
// "Event_ChangeDynastyMemberChildName" and "Event_RenameCity" share.
class CWorldIdNameRecord : public COrvaneEventData
{
public:
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

protected:
    CWorldIdNameRecord(const char* eventName, int32_t id, const std::string& name);

    int32_t m_Id;
    std::string m_Name;
};

// "Event_ChangeDynastyMemberChildName": int32 dynasty member id, string name.
class CEventData_ChangeDynastyMemberChildName : public CWorldIdNameRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_ChangeDynastyMemberChildName";

    CEventData_ChangeDynastyMemberChildName(int32_t memberId = -1, const std::string& name = std::string());

    int32_t GetMemberID() const { return m_Id; }
    const std::string& GetName() const { return m_Name; }
};

// "Event_RenameCity": int32 city id, string new name.
class CEventData_RenameCity : public CWorldIdNameRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_RenameCity";

    CEventData_RenameCity(int32_t cityId = -1, const std::string& name = std::string());

    int32_t GetCityID() const { return m_Id; }
    const std::string& GetName() const { return m_Name; }
};

// "Event_RenameObject": int32 object kind (2 unit, 3 improvement), int32
// object id, string new name.
class CEventData_RenameObject : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_RenameObject";
    static constexpr int32_t KIND_UNIT = 2;
    static constexpr int32_t KIND_IMPROVEMENT = 3;

    CEventData_RenameObject(int32_t kind = -1, int32_t objectId = -1, const std::string& name = std::string());

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetKind() const { return m_Kind; }
    int32_t GetObjectID() const { return m_ObjectId; }
    const std::string& GetName() const { return m_Name; }

private:
    int32_t m_Kind;
    int32_t m_ObjectId;
    std::string m_Name;
};
