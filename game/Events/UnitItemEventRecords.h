#pragma once

#include "engine/Core/Vector3.h"
#include "game/Events/EventData_IntFields.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The records of the unit events about items, stats, recruitment and the
// named unit commands. Wire orders are in the class comments (ints and
// floats 4 bytes, strings as an int length and the bytes). Reading is all or
// nothing: bytes that do not read back whole, or a count beyond the bytes
// left or the record's limit, give 0 and leave the record as it was.
//
// Threads: one thread at a time, like every record.

// "Event_EquipItem": int value passed by the poster; int item identifier.
class CEventData_EquipItem : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_EquipItem";

    CEventData_EquipItem(int32_t value = -1, int32_t itemId = -1);

    int32_t GetValue() const { return GetField(0); }
    int32_t GetItemID() const { return GetField(1); }
};

// "Event_UseItem": item name. A record without a name does not read.
class CEventData_UseItem : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UseItem";

    explicit CEventData_UseItem(const std::string& itemName = std::string());

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetItemName() const { return m_ItemName; }

private:
    std::string m_ItemName;
};

// "Event_TradeItemToUnit": item name; int receiving unit id; int value;
// then, only when the record names one item, its int item id. A record
// without the id (-1) hands over items of the named type.
class CEventData_TradeItemToUnit : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_TradeItemToUnit";

    CEventData_TradeItemToUnit(const std::string& itemName = std::string(), int32_t receiverId = -1,
                               int32_t value = -1, int32_t itemId = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetItemName() const { return m_ItemName; }
    int32_t GetReceiverID() const { return m_ReceiverID; }
    int32_t GetValue() const { return m_Value; }
    int32_t GetItemID() const { return m_ItemID; }

private:
    std::string m_ItemName;
    int32_t m_ReceiverID = -1;
    int32_t m_Value = -1;
    int32_t m_ItemID = -1;
};

// "Event_UnitAddPersonalItem": int unit id.
class CEventData_UnitAddPersonalItem : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitAddPersonalItem";

    explicit CEventData_UnitAddPersonalItem(int32_t unitId = -1);

    int32_t GetUnitID() const { return GetField(0); }
};

// "Event_UnitRecruit", posted to the champion recruited: int index of the
// recruiting player.
class CEventData_UnitRecruit : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitRecruit";

    explicit CEventData_UnitRecruit(int32_t recruitId = -1);

    int32_t GetRecruiterIndex() const { return GetField(0); }
};

// "Event_UnitCancelChannelingSpell": int unit id.
class CEventData_UnitCancelSpellChanneling : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitCancelChannelingSpell";

    explicit CEventData_UnitCancelSpellChanneling(int32_t unitId = -1);

    int32_t GetUnitID() const { return GetField(0); }
};

// "Event_UnitAdjustStats": int unit id; int count, then per entry the stat
// name and its value (a 4-byte float).
class CEventData_AdjustUnitStats : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitAdjustStats";
    static constexpr uint32_t MAX_STATS = 1024;

    explicit CEventData_AdjustUnitStats(int32_t unitId = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    void AddStat(const std::string& name, float value) { m_Stats.emplace_back(name, value); }
    int32_t GetUnitID() const { return m_UnitID; }
    const std::vector<std::pair<std::string, float>>& GetStats() const { return m_Stats; }

private:
    int32_t m_UnitID = -1;
    std::vector<std::pair<std::string, float>> m_Stats;
};

// "Event_GenericUnitMsg", a named unit command: command name; text argument;
// int value; float position x, y, z; int option A; int option B; then, only
// when the command names one item beside its type name ("SellItem"), its
// int item id. Without it the item id is -1.
class CEventData_GenericUnitMsg : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_GenericUnitMsg";

    // Empty strings, value -1, position 0, 0, 0, option A 1, option B 0.
    CEventData_GenericUnitMsg();
    CEventData_GenericUnitMsg(const std::string& command, const std::string& text, int32_t value,
                              const SVector3& position, int32_t optionA, int32_t optionB);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetCommand() const { return m_Command; }
    const std::string& GetText() const { return m_Text; }
    int32_t GetValue() const { return m_Value; }
    const SVector3& GetPosition() const { return m_Position; }
    int32_t GetOptionA() const { return m_OptionA; }
    int32_t GetOptionB() const { return m_OptionB; }
    int32_t GetItemID() const { return m_ItemID; }
    void SetItemID(int32_t itemId) { m_ItemID = itemId; }

private:
    std::string m_Command;
    std::string m_Text;
    int32_t m_Value = -1;
    SVector3 m_Position;
    int32_t m_OptionA = 1;
    int32_t m_OptionB = 0;
    int32_t m_ItemID = -1;
};
