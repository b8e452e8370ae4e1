/*
 * Builds, packs and unpacks the event records about players, and applies two of them. Records of
 * plain integers hand their values to the base class; the others write their fields in a fixed
 * order and read them back in the same order, so both sides must change together. Deserialize
 * reads into locals and commits only when the reader reports a complete record. Records about game
 * objects send ids, look the objects up again on arrival and hold counted references. The
 * registration at the end ties each event name to a function making the blank record to read into.
 */
#include "game/Events/PlayerEventRecords.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <initializer_list>
#include <new>
#include <utility>

// The base takes a pointer and a count; the address of the parameter is valid only while this
// constructor runs.
CEventData_PlayerKilled::CEventData_PlayerKilled(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

// The list's backing array lives until the base constructor returns, which is as long as the
// pointer from begin() may be used. The order of the values fixes their indices in the record:
// sender 0, other player 1, value 2.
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

CEventData_PlayerRequestTaxRate::CEventData_PlayerRequestTaxRate(int32_t rateIndex)
    : CWorldIntRecord(EVENT_NAME, 1, &rateIndex)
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

// Makes the blank record that the registered factory returns, to be filled by Deserialize.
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

// Layout: command, text, the integer, three coordinates, then the single float. Deserialize
// depends on this order.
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
    // One check after the last read covers all the reads before it. On 0 the members still hold
    // what they held before the call.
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

// The player goes first and the technology name second, as Deserialize expects them.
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
    // Nothing is assigned before the completeness check, so a short buffer cannot leave a new
    // player beside an old technology name.
    m_Player = player;
    m_TechName = std::move(techName);
    return 1;
}

CEventData_PlayerResourceLevelChanged::CEventData_PlayerResourceLevelChanged(int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
{
}

// Writes the player, the number of entries, and then a name with its two floats for each entry.
// The count must come before the entries, because the reader uses it to bound its loop.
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
    // The count comes from the bytes, so it is bounded before the loop trusts it. Dividing the
    // remaining bytes avoids the overflow that multiplying the count could cause: with 30 bytes
    // left, 30 / 12 allows 2 entries and a count of 3 is refused. A negative count reads as a huge
    // unsigned one and fails too.
    if (reader.GetError() != 0 || count > MAX_ENTRIES || count > reader.GetRemaining() / MIN_ENTRY_BYTES) {
        return 0;
    }
    LevelMap levels;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        reader.ReadString(name);
        const float first = reader.ReadFloat();
        const float second = reader.ReadFloat();
        // An entry without a name is read, to keep the position right, but not stored, the same
        // rule as in SetResource. A name that occurs twice keeps its last pair.
        if (!name.empty()) {
            levels[name] = {first, second};
        }
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Player = player;
    // The received map replaces the old one whole: resources missing from the bytes are gone
    // afterwards, not kept from before.
    m_Levels = std::move(levels);
    return 1;
}

// Adds the resource or overwrites both of its values. A null or empty name is ignored, so
// Serialize never meets an empty name.
void CEventData_PlayerResourceLevelChanged::SetResource(const char* name, float first, float second)
{
    if (name != nullptr && name[0] != '\0') {
        m_Levels[name] = {first, second};
    }
}

// The null test comes first because the lookup needs a real string; both value getters rely on it.
bool CEventData_PlayerResourceLevelChanged::HasResource(const char* name) const
{
    return name != nullptr && m_Levels.count(name) != 0;
}

// 0 stands for an unknown resource as well as for a stored 0; HasResource tells the two apart.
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

CEventData_FlipPioneerImprovement::CEventData_FlipPioneerImprovement()
    : COrvaneEventData(EVENT_NAME)
{
}

// Takes a reference of its own, so the improvement outlives the time the record waits for
// delivery. The destructor gives it back.
CEventData_FlipPioneerImprovement::CEventData_FlipPioneerImprovement(CImprovement* improvement, int32_t owner,
                                                                     int32_t updateTerritory)
    : COrvaneEventData(EVENT_NAME)
    , m_Improvement(improvement)
    , m_Owner(owner)
    , m_UpdateTerritory(updateTerritory)
{
    if (m_Improvement != nullptr) {
        m_Improvement->AddRef();
    }
}

CEventData_FlipPioneerImprovement::~CEventData_FlipPioneerImprovement()
{
    if (m_Improvement != nullptr) {
        m_Improvement->Release();
    }
}

// The live object answers first. The stored id serves a received record whose improvement was not
// found here, so it can still be named or written again.
int32_t CEventData_FlipPioneerImprovement::GetImprovementID() const
{
    return m_Improvement != nullptr ? m_Improvement->GetObjectID() : m_ImprovementId;
}

int32_t CEventData_FlipPioneerImprovement::GetListFlag() const
{
    // The list the owner files it in: an improvement is moved to the
    // finished ones when its construction completes.
    if (m_Improvement != nullptr) {
        // 0 means the finished list and 1 the list of those under construction. It is asked afresh
        // each time, so Serialize sends the state at the moment of writing, not that of the
        // record's creation.
        return m_Improvement->IsConstructionComplete() ? 0 : 1;
    }
    return m_ListFlag;
}

// Sends the improvement's id, its owner and its list. The territory flag is not among the bytes;
// Deserialize sets it to 0.
int CEventData_FlipPioneerImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(GetImprovementID());
    writer.WriteInt32(m_Owner);
    writer.WriteInt32(GetListFlag());
    return writer.Finish(outBuffer, outLength);
}

int CEventData_FlipPioneerImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t improvementId = reader.ReadInt32();
    const int32_t owner = reader.ReadInt32();
    const int32_t listFlag = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // The record may already hold an improvement. Its reference is given back before the pointer
    // is replaced, and clearing the pointer leaves it null when no lookup follows.
    if (m_Improvement != nullptr) {
        m_Improvement->Release();
        m_Improvement = nullptr;
    }
    m_ImprovementId = improvementId;
    m_Owner = owner;
    m_ListFlag = listFlag;
    m_UpdateTerritory = 0;
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(owner) : nullptr;
    if (player != nullptr) {
        // The owner and the list flag say where to search; any flag other than 0 counts as 1. A
        // failed lookup still returns 1, since the bytes were sound, and Apply then does nothing.
        m_Improvement = player->FindImprovementById(improvementId, listFlag != 0 ? 1 : 0);
    }
    return 1;
}

// Moves the improvement from the recorded owner to newOwner and returns 1, or returns 0 with
// nothing changed. If the record names owner 2 but the improvement has since gone to player 3, the
// owner test fails and player 3 keeps it.
int CEventData_FlipPioneerImprovement::Apply(CPlayer* newOwner)
{
    // A record overtaken by another change of owner, or by the
    // improvement's end, moves nothing.
    if (m_Improvement == nullptr || newOwner == nullptr || m_Improvement->IsDestroyed() ||
        m_Improvement->GetOwner() != m_Owner) {
        return 0;
    }
    CWorld* world = GetWorld();
    CPlayer* oldOwner = world != nullptr ? world->GetPlayer(m_Owner) : nullptr;
    if (oldOwner != nullptr) {
        // Taken from the old owner before the owner index changes, so it is not filed with two
        // players at once. The record's own reference keeps it alive between the removal and the
        // addition.
        oldOwner->RemoveWildImprovement(m_Improvement, 0);
    }
    m_Improvement->SetOwner(newOwner->GetPlayerIndex());
    newOwner->AddImprovement(m_Improvement);
    // Runs last, so the territory is worked out from the new owner. A received record skips this,
    // its flag being 0.
    if (m_UpdateTerritory != 0 && world != nullptr) {
        world->UpdateTerritoryOwnership();
    }
    return 1;
}

CEventData_AddEmpireTreeNode::CEventData_AddEmpireTreeNode()
    : COrvaneEventData(EVENT_NAME)
{
}

// Any of the three objects may be null, which means the node does not concern that kind. Each one
// given gets a reference, released by ReleaseObjects.
CEventData_AddEmpireTreeNode::CEventData_AddEmpireTreeNode(CBasicGameObject* unit, CCity* city, int32_t questId,
                                                           CWildlandsInstance* area, const std::string& text,
                                                           int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_Unit(unit)
    , m_City(city)
    , m_Area(area)
    , m_QuestId(questId)
    , m_Text(text)
    , m_Player(player)
{
    if (m_Unit != nullptr) {
        m_Unit->AddRef();
    }
    if (m_City != nullptr) {
        m_City->AddRef();
    }
    if (m_Area != nullptr) {
        m_Area->AddRef();
    }
}

CEventData_AddEmpireTreeNode::~CEventData_AddEmpireTreeNode()
{
    ReleaseObjects();
}

// Clears each pointer after its release, so the destructor or a second Deserialize cannot release
// the same reference again.
void CEventData_AddEmpireTreeNode::ReleaseObjects()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
    if (m_City != nullptr) {
        m_City->Release();
        m_City = nullptr;
    }
    if (m_Area != nullptr) {
        m_Area->Release();
        m_Area = nullptr;
    }
}

// Like the two getters below, prefers the live object and falls back on the received id when there
// is none.
int32_t CEventData_AddEmpireTreeNode::GetUnitID() const
{
    return m_Unit != nullptr ? m_Unit->GetObjectID() : m_UnitId;
}

int32_t CEventData_AddEmpireTreeNode::GetCityID() const
{
    return m_City != nullptr ? m_City->GetCityID() : m_CityId;
}

int32_t CEventData_AddEmpireTreeNode::GetWildlandsKey() const
{
    return m_Area != nullptr ? m_Area->GetID() : m_WildlandsKey;
}

// The objects travel as ids, in the order unit, city, quest, wildlands area, followed by the text
// and the player.
int CEventData_AddEmpireTreeNode::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(GetUnitID());
    writer.WriteInt32(GetCityID());
    writer.WriteInt32(m_QuestId);
    writer.WriteInt32(GetWildlandsKey());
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
    // Only after the whole record has been read are the old objects let go; a failed read keeps
    // them.
    ReleaseObjects();
    m_UnitId = unitId;
    m_CityId = cityId;
    m_QuestId = questId;
    m_WildlandsKey = wildlandsKey;
    m_Text = std::move(text);
    m_Player = player;
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr;
    // Units and cities are looked up through the player named in the record. Without a world or
    // that player both stay null, while their ids remain readable through the getters.
    if (owner != nullptr) {
        // An id of -1 means no unit was given, so nothing is searched for.
        m_Unit = unitId != -1 ? owner->FindUnitById(unitId) : nullptr;
        m_City = cityId != -1 ? owner->FindCityById(cityId) : nullptr;
    }
    // The area is found through the world, not the player, so it can resolve even when the owner
    // lookup failed.
    if (world != nullptr && wildlandsKey != -1) {
        m_Area = world->FindWildlandsTileObjectByKey(wildlandsKey);
        if (m_Area != nullptr) {
            // This pointer gets its reference here, to match the one ReleaseObjects gives back.
            m_Area->AddRef();
        }
    }
    return 1;
}

// Adds one entry for each target present, all with the same text, so a record with a unit and a
// city makes two entries. An object that was not found here adds none, even if its id arrived.
void CEventData_AddEmpireTreeNode::Apply() const
{
    IGamePresentation& presentation = GetGamePresentation();
    if (m_Unit != nullptr) {
        presentation.AddEmpireTreeEntry(m_Player, IGamePresentation::EMPIRE_TREE_UNIT, m_Unit->GetObjectID(),
                                        m_Text.c_str());
    }
    if (m_City != nullptr) {
        presentation.AddEmpireTreeEntry(m_Player, IGamePresentation::EMPIRE_TREE_CITY, m_City->GetCityID(),
                                        m_Text.c_str());
    }
    // The quest has no object to test, so its number decides: 0 is a valid quest and a negative
    // one means none.
    if (m_QuestId >= 0) {
        presentation.AddEmpireTreeEntry(m_Player, IGamePresentation::EMPIRE_TREE_QUEST, m_QuestId, m_Text.c_str());
    }
    if (m_Area != nullptr) {
        presentation.AddEmpireTreeEntry(m_Player, IGamePresentation::EMPIRE_TREE_WILDLANDS, m_Area->GetID(),
                                        m_Text.c_str());
    }
}

namespace
{
// The event name is ignored because each of these classes builds itself under its own EVENT_NAME.
// The type must be constructible without arguments, and failed memory gives null instead of an
// exception.
template <typename TRecord>
CEventData* MakeBlank(const char* /*eventName*/)
{
    return new (std::nothrow) TRecord();
}
}

// Received records of these events can be rebuilt only once this has run. A new record class here
// needs its own row, or its event name gets no factory from this function.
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
        {CEventData_PlayerRequestTaxRate::EVENT_NAME, MakeBlank<CEventData_PlayerRequestTaxRate>},
        {CEventData_AddEmpireTreeNode::EVENT_NAME, MakeBlank<CEventData_AddEmpireTreeNode>},
        {CEventData_PlayerPowerRatingChanged::EVENT_NAME, MakeBlank<CEventData_PlayerPowerRatingChanged>},
        {CEventData_PlayerRelationsChanged::EVENT_NAME, MakeBlank<CEventData_PlayerRelationsChanged>},
    };
    for (const auto& row : rows) {
        // A name missing from the event table gives row -1. A refused row is logged and the loop
        // goes on, so one bad name does not stop the registrations after it.
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
