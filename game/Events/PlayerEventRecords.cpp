#include "game/Events/PlayerEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/EventRegistrationTable.h"

#include <initializer_list>
#include <new>
#include <utility>

CEventData_PlayerKilled::CEventData_PlayerKilled(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

CEventData_PlayerFirstContact::CEventData_PlayerFirstContact(int32_t sender, int32_t otherPlayer, int32_t value)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{sender, otherPlayer, value}.begin())
{
}

CEventData_PlayerRequestNewTurn::CEventData_PlayerRequestNewTurn(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

CEventData_DestroyPioneerImprovement::CEventData_DestroyPioneerImprovement(int32_t improvementId, int32_t unitId,
                                                                           int32_t keepLinked)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{improvementId, unitId, keepLinked}.begin())
{
}

CEventData_FlipPioneerImprovement::CEventData_FlipPioneerImprovement(int32_t improvementId, int32_t newOwner,
                                                                     int32_t listFlag)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{improvementId, newOwner, listFlag}.begin())
{
}

CEventData_ReadyForAutoTurn::CEventData_ReadyForAutoTurn(int32_t ready)
    : CWorldIntRecord(EVENT_NAME, 1, &ready)
{
}

CEventData_SelectNextUnit::CEventData_SelectNextUnit(int32_t unitId)
    : CWorldIntRecord(EVENT_NAME, 1, &unitId)
{
}

CEventData_CancelEnchantment::CEventData_CancelEnchantment(int32_t position)
    : CWorldIntRecord(EVENT_NAME, 1, &position)
{
}

CEventData_PlayerPowerRatingChanged::CEventData_PlayerPowerRatingChanged(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

CEventData_PlayerRelationsChanged::CEventData_PlayerRelationsChanged(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

CEventData_GenericPlayerMsg::CEventData_GenericPlayerMsg()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_GenericPlayerMsg::CEventData_GenericPlayerMsg(int32_t player, const std::string& command,
                                                         const std::string& text, int32_t intValue, float x, float y,
                                                         float z, float floatValue)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
    , m_Command(command)
    , m_Text(text)
    , m_IntValue(intValue)
    , m_Position{x, y, z}
    , m_FloatValue(floatValue)
{
}

int CEventData_GenericPlayerMsg::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_Command);
    writer.WriteString(m_Text);
    writer.WriteInt32(m_IntValue);
    for (float coordinate : m_Position) {
        writer.WriteFloat(coordinate);
    }
    writer.WriteFloat(m_FloatValue);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_GenericPlayerMsg::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string command;
    std::string text;
    reader.ReadString(command);
    reader.ReadString(text);
    const int32_t intValue = reader.ReadInt32();
    float position[3];
    for (float& coordinate : position) {
        coordinate = reader.ReadFloat();
    }
    const float floatValue = reader.ReadFloat();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Command = std::move(command);
    m_Text = std::move(text);
    m_IntValue = intValue;
    for (int i = 0; i < 3; ++i) {
        m_Position[i] = position[i];
    }
    m_FloatValue = floatValue;
    return 1;
}

CEventData_PlayerTechnologyUnlocked::CEventData_PlayerTechnologyUnlocked(int32_t player, const std::string& techName)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
    , m_TechName(techName)
{
}

int CEventData_PlayerTechnologyUnlocked::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    writer.WriteString(m_TechName);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_PlayerTechnologyUnlocked::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    std::string techName;
    reader.ReadString(techName);
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Player = player;
    m_TechName = std::move(techName);
    return 1;
}

CEventData_PlayerResourceLevelChanged::CEventData_PlayerResourceLevelChanged(int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
{
}

int CEventData_PlayerResourceLevelChanged::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    writer.WriteInt32(int32_t(m_Levels.size()));
    for (const auto& [name, values] : m_Levels) {
        writer.WriteString(name);
        writer.WriteFloat(values.first);
        writer.WriteFloat(values.second);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_PlayerResourceLevelChanged::Deserialize(const uint8_t* buffer, uint32_t length)
{
    // An entry takes at least its name's length word and two floats.
    constexpr uint32_t MIN_ENTRY_BYTES = 12;
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    const uint32_t count = reader.ReadUint32();
    if (reader.GetError() != 0 || count > MAX_ENTRIES || count > reader.GetRemaining() / MIN_ENTRY_BYTES) {
        return 0;
    }
    LevelMap levels;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        reader.ReadString(name);
        const float first = reader.ReadFloat();
        const float second = reader.ReadFloat();
        if (!name.empty()) {
            levels[name] = {first, second};
        }
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Player = player;
    m_Levels = std::move(levels);
    return 1;
}

void CEventData_PlayerResourceLevelChanged::SetResource(const char* name, float first, float second)
{
    if (name != nullptr && name[0] != '\0') {
        m_Levels[name] = {first, second};
    }
}

bool CEventData_PlayerResourceLevelChanged::HasResource(const char* name) const
{
    return name != nullptr && m_Levels.count(name) != 0;
}

float CEventData_PlayerResourceLevelChanged::GetFirstValue(const char* name) const
{
    if (!HasResource(name)) {
        return 0.0f;
    }
    return m_Levels.at(name).first;
}

float CEventData_PlayerResourceLevelChanged::GetSecondValue(const char* name) const
{
    if (!HasResource(name)) {
        return 0.0f;
    }
    return m_Levels.at(name).second;
}

CEventData_AddEmpireTreeNode::CEventData_AddEmpireTreeNode(int32_t unitId, int32_t cityId, int32_t questId,
                                                           int32_t wildlandsKey, const std::string& text,
                                                           int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_UnitId(unitId)
    , m_CityId(cityId)
    , m_QuestId(questId)
    , m_WildlandsKey(wildlandsKey)
    , m_Text(text)
    , m_Player(player)
{
}

int CEventData_AddEmpireTreeNode::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_UnitId);
    writer.WriteInt32(m_CityId);
    writer.WriteInt32(m_QuestId);
    writer.WriteInt32(m_WildlandsKey);
    writer.WriteString(m_Text);
    writer.WriteInt32(m_Player);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_AddEmpireTreeNode::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t unitId = reader.ReadInt32();
    const int32_t cityId = reader.ReadInt32();
    const int32_t questId = reader.ReadInt32();
    const int32_t wildlandsKey = reader.ReadInt32();
    std::string text;
    reader.ReadString(text);
    const int32_t player = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_UnitId = unitId;
    m_CityId = cityId;
    m_QuestId = questId;
    m_WildlandsKey = wildlandsKey;
    m_Text = std::move(text);
    m_Player = player;
    return 1;
}

namespace
{
template <typename TRecord>
CEventData* MakeBlank(const char* /*eventName*/)
{
    return new (std::nothrow) TRecord();
}
}

void RegisterPlayerEventRecordFactories()
{
    const struct
    {
        const char* eventName;
        GameEventDataFactory factory;
    } rows[] = {
        {CEventData_PlayerKilled::EVENT_NAME, MakeBlank<CEventData_PlayerKilled>},
        {CEventData_PlayerFirstContact::EVENT_NAME, MakeBlank<CEventData_PlayerFirstContact>},
        {CEventData_GenericPlayerMsg::EVENT_NAME, MakeBlank<CEventData_GenericPlayerMsg>},
        {CEventData_PlayerRequestNewTurn::EVENT_NAME, MakeBlank<CEventData_PlayerRequestNewTurn>},
        {CEventData_PlayerTechnologyUnlocked::EVENT_NAME, MakeBlank<CEventData_PlayerTechnologyUnlocked>},
        {CEventData_PlayerResourceLevelChanged::EVENT_NAME, MakeBlank<CEventData_PlayerResourceLevelChanged>},
        {CEventData_DestroyPioneerImprovement::EVENT_NAME, MakeBlank<CEventData_DestroyPioneerImprovement>},
        {CEventData_FlipPioneerImprovement::EVENT_NAME, MakeBlank<CEventData_FlipPioneerImprovement>},
        {CEventData_ReadyForAutoTurn::EVENT_NAME, MakeBlank<CEventData_ReadyForAutoTurn>},
        {CEventData_SelectNextUnit::EVENT_NAME, MakeBlank<CEventData_SelectNextUnit>},
        {CEventData_CancelEnchantment::EVENT_NAME, MakeBlank<CEventData_CancelEnchantment>},
        {CEventData_AddEmpireTreeNode::EVENT_NAME, MakeBlank<CEventData_AddEmpireTreeNode>},
        {CEventData_PlayerPowerRatingChanged::EVENT_NAME, MakeBlank<CEventData_PlayerPowerRatingChanged>},
        {CEventData_PlayerRelationsChanged::EVENT_NAME, MakeBlank<CEventData_PlayerRelationsChanged>},
    };
    for (const auto& row : rows) {
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
