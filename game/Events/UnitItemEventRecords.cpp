/*
 * Builds, writes and reads the byte form of the unit events about items, stats, recruitment and
 * named commands. A constructor fills a record, Serialize passes its members to a writer in a
 * fixed order, and Deserialize takes them back in that same order, so the two methods of a class
 * have to change together. Deserialize reads into locals and assigns the members only after its
 * last check. The records made of a few ints hand their fields to a shared base class instead.
 */
#include "game/Events/UnitItemEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <utility>

// ---- Records of a few ints ----

CEventData_EquipItem::CEventData_EquipItem(int32_t value, int32_t itemId)
    : CEventData_IntFields(EVENT_NAME, {value, itemId})
{
}

// The place in the brace list is the field index: the id given here is what GetUnitID fetches as
// field 0.
CEventData_UnitAddPersonalItem::CEventData_UnitAddPersonalItem(int32_t unitId)
    : CEventData_IntFields(EVENT_NAME, {unitId})
{
}

// Field 0 is the recruiting player's index, which CUnitListener compares with the sender before it
// lets a player order a champion it does not own.
CEventData_UnitRecruit::CEventData_UnitRecruit(int32_t recruitId)
    : CEventData_IntFields(EVENT_NAME, {recruitId})
{
}

// The event string says CancelChannelingSpell where the class says CancelSpellChanneling. The
// listener's name table holds the same string, and the two have to stay equal.
CEventData_UnitCancelSpellChanneling::CEventData_UnitCancelSpellChanneling(int32_t unitId)
    : CEventData_IntFields(EVENT_NAME, {unitId})
{
}

// ---- CEventData_UseItem ----

CEventData_UseItem::CEventData_UseItem(const std::string& itemName)
    : COrvaneEventData(EVENT_NAME)
    , m_ItemName(itemName)
{
}

int CEventData_UseItem::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_ItemName);
    return writer.Finish(outBuffer, outLength);
}

// The name must read, nothing may follow it, and it must not be empty. A buffer holding only the
// length 0 reads back whole and is still refused.
int CEventData_UseItem::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string itemName;
    // An item without a name cannot be used: the record is refused.
    if (reader.ReadString(itemName) == 0 || reader.IsComplete() == 0 || itemName.empty()) {
        return 0;
    }
    m_ItemName = std::move(itemName);
    return 1;
}

// ---- CEventData_TradeItemToUnit ----

CEventData_TradeItemToUnit::CEventData_TradeItemToUnit(const std::string& itemName, int32_t receiverId,
                                                       int32_t value, int32_t itemId)
    : COrvaneEventData(EVENT_NAME)
    , m_ItemName(itemName)
    , m_ReceiverID(receiverId)
    , m_Value(value)
    , m_ItemID(itemId)
{
}

// With the name "Sword" the record takes 4 + 5 + 4 + 4 = 17 bytes, or 21 with an item id. The id
// has to stay last, since the reader knows of it only by the bytes left over.
int CEventData_TradeItemToUnit::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_ItemName);
    writer.WriteInt32(m_ReceiverID);
    writer.WriteInt32(m_Value);
    // Records by type keep the form older saves and peers hold.
    if (m_ItemID != -1) {
        writer.WriteInt32(m_ItemID);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_TradeItemToUnit::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string itemName;
    // The results of the single reads go unchecked here; IsComplete judges the whole record before
    // a member changes.
    reader.ReadString(itemName);
    const int32_t receiverId = reader.ReadInt32();
    const int32_t value = reader.ReadInt32();
    // Length alone tells the two forms apart: with nothing left the id is -1, as in a record by
    // type. Two stray bytes also lead into ReadInt32, which needs four, so such a record fails the
    // test below.
    const int32_t itemId = reader.GetRemaining() > 0 ? reader.ReadInt32() : -1;
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_ItemName = std::move(itemName);
    m_ReceiverID = receiverId;
    m_Value = value;
    m_ItemID = itemId;
    return 1;
}

// ---- CEventData_AdjustUnitStats ----

CEventData_AdjustUnitStats::CEventData_AdjustUnitStats(int32_t unitId)
    : COrvaneEventData(EVENT_NAME)
    , m_UnitID(unitId)
{
}

int CEventData_AdjustUnitStats::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_UnitID);
    writer.WriteUint32(uint32_t(m_Stats.size()));
    for (const std::pair<std::string, float>& stat : m_Stats) {
        writer.WriteString(stat.first);
        writer.WriteFloat(stat.second);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_AdjustUnitStats::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t unitId = reader.ReadInt32();
    const uint32_t count = reader.ReadUint32();
    // Neither number is used until both are known to have been read; a buffer shorter than eight
    // bytes ends here.
    if (reader.GetError() != 0) {
        return 0;
    }
    // Each entry takes at least its name's length and its value.
    if (count > MAX_STATS || count > reader.GetRemaining() / 8) {
        EchoDebugMessage("ERROR: Event_UnitAdjustStats: %u stats refused, %u bytes remain (limit %u)", count,
                         reader.GetRemaining(), MAX_STATS);
        return 0;
    }
    std::vector<std::pair<std::string, float>> stats;
    // At most 1024 entries are reserved, however large a count the bytes claimed. With 20 bytes
    // left, 20 / 8 = 2, so a count of 3 has already been refused; dividing the rest also avoids
    // the overflow count * 8 could have.
    stats.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (reader.ReadString(name) == 0) {
            return 0;
        }
        const float value = reader.ReadFloat();
        // Entries keep the order of the bytes, and a repeated name stays as a second entry.
        stats.emplace_back(std::move(name), value);
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_UnitID = unitId;
    m_Stats = std::move(stats);
    return 1;
}

// ---- CEventData_GenericUnitMsg ----

CEventData_GenericUnitMsg::CEventData_GenericUnitMsg()
    : COrvaneEventData(EVENT_NAME)
{
}

// The item id is no parameter: it stays -1 from its member initializer until SetItemID is called.
CEventData_GenericUnitMsg::CEventData_GenericUnitMsg(const std::string& command, const std::string& text,
                                                     int32_t value, const SVector3& position, int32_t optionA,
                                                     int32_t optionB)
    : COrvaneEventData(EVENT_NAME)
    , m_Command(command)
    , m_Text(text)
    , m_Value(value)
    , m_Position(position)
    , m_OptionA(optionA)
    , m_OptionB(optionB)
{
}

// A "SellItem" command with empty text takes 12 + 4 + 4 + 12 + 4 + 4 = 40 bytes, and 44 once an
// item id is set.
int CEventData_GenericUnitMsg::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_Command);
    writer.WriteString(m_Text);
    writer.WriteInt32(m_Value);
    writer.WriteFloat(m_Position.x);
    writer.WriteFloat(m_Position.y);
    writer.WriteFloat(m_Position.z);
    writer.WriteInt32(m_OptionA);
    writer.WriteInt32(m_OptionB);
    // Every other command keeps the form older saves and peers hold.
    if (m_ItemID != -1) {
        writer.WriteInt32(m_ItemID);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_GenericUnitMsg::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string command;
    std::string text;
    reader.ReadString(command);
    reader.ReadString(text);
    const int32_t value = reader.ReadInt32();
    SVector3 position;
    position.x = reader.ReadFloat();
    position.y = reader.ReadFloat();
    position.z = reader.ReadFloat();
    const int32_t optionA = reader.ReadInt32();
    const int32_t optionB = reader.ReadInt32();
    // The shorter form ends after option B. Telling the forms apart by the bytes left works for
    // one optional field; a second optional int could not be told from this one.
    const int32_t itemId = reader.GetRemaining() > 0 ? reader.ReadInt32() : -1;
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Command = std::move(command);
    m_Text = std::move(text);
    m_Value = value;
    m_Position = position;
    m_OptionA = optionA;
    m_OptionB = optionB;
    m_ItemID = itemId;
    return 1;
}
