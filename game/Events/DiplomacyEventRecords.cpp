/*
 * Builds the diplomacy event records, turns two of them into bytes and back, and enters the
 * factories of the set in the event registration table. Records made only of ints hand their
 * values to CWorldIntRecord, while the relation weights and the treaty offer write and read their
 * own fields. Both readers parse into locals and assign the members after the last check, so a
 * failed read leaves the record as it was.
 */
#include "game/Events/DiplomacyEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/EventRegistrationTable.h"

#include <initializer_list>
#include <new>
#include <utility>

// The braced list's array lives only until the base constructor returns, so the pointer from
// begin() must not be kept. The count beside it must match the list, and the order fixes the
// getters' indexes: option is value 2.
CEventData_OnDeclareWarOnPlayer::CEventData_OnDeclareWarOnPlayer(int32_t declaring, int32_t target, int32_t option)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{declaring, target, option}.begin())
{
}

CEventData_PlayerEnsureRelation::CEventData_PlayerEnsureRelation(int32_t acting, int32_t other, int32_t turn)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{acting, other, turn}.begin())
{
}

CEventData_PlayerRecordContactTurn::CEventData_PlayerRecordContactTurn(int32_t acting, int32_t other)
    : CWorldIntRecord(EVENT_NAME, 2, std::initializer_list<int32_t>{acting, other}.begin())
{
}

CEventData_PlayerRequestWithdrawUnits::CEventData_PlayerRequestWithdrawUnits(int32_t acting, int32_t withdrawing)
    : CWorldIntRecord(EVENT_NAME, 2, std::initializer_list<int32_t>{acting, withdrawing}.begin())
{
}

CEventData_SetAIRelations::CEventData_SetAIRelations(const std::string& personality, const RelationMap& relations)
    : COrvaneEventData(EVENT_NAME)
    , m_Personality(personality)
    , m_Relations(relations)
{
}

// The map is walked in ascending key order, so equal maps give equal bytes. One entry with key 5
// and two names goes out as personality, 1, 5, 2, name, name.
int CEventData_SetAIRelations::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_Personality);
    writer.WriteInt32(int32_t(m_Relations.size()));
    for (const auto& entry : m_Relations) {
        writer.WriteInt32(entry.first);
        writer.WriteInt32(int32_t(entry.second.size()));
        for (const std::string& value : entry.second) {
            writer.WriteString(value);
        }
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SetAIRelations::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string personality;
    reader.ReadString(personality);
    // Every entry takes at least its key and count, every value its length.
    const uint32_t entries = reader.ReadUint32();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 20 bytes
    // left, 20 / 8 gives 2, so a count of 3 is refused before the loop.
    if (reader.GetError() != 0 || entries > MAX_ENTRIES || entries > reader.GetRemaining() / 8) {
        EchoDebugMessage("ERROR: %s: %u relation entries do not fit the record", EVENT_NAME, entries);
        return 0;
    }
    RelationMap relations;
    for (uint32_t entry = 0; entry < entries; ++entry) {
        const int32_t key = reader.ReadInt32();
        const uint32_t values = reader.ReadUint32();
        if (reader.GetError() != 0 || values > MAX_VALUES || values > reader.GetRemaining() / 4) {
            EchoDebugMessage("ERROR: %s: %u relation values do not fit the record", EVENT_NAME, values);
            return 0;
        }
        // A key that comes twice lands on the same vector, so the later entry's names replace the
        // earlier ones.
        std::vector<std::string>& names = relations[key];
        names.resize(values);
        for (std::string& name : names) {
            reader.ReadString(name);
        }
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Personality = std::move(personality);
    m_Relations = std::move(relations);
    return 1;
}

CEventData_AIOfferSpecificTreaty::CEventData_AIOfferSpecificTreaty(int32_t target, int32_t treatyId, float firstTerm,
                                                                   float secondTerm)
    : COrvaneEventData(EVENT_NAME)
    , m_Target(target)
    , m_TreatyId(treatyId)
    , m_FirstTerm(firstTerm)
    , m_SecondTerm(secondTerm)
{
}

int CEventData_AIOfferSpecificTreaty::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Target);
    writer.WriteInt32(m_TreatyId);
    writer.WriteFloat(m_FirstTerm);
    writer.WriteFloat(m_SecondTerm);
    return writer.Finish(outBuffer, outLength);
}

// The reads must keep the order of Serialize. One IsComplete check after the four reads covers
// them all.
int CEventData_AIOfferSpecificTreaty::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t target = reader.ReadInt32();
    const int32_t treatyId = reader.ReadInt32();
    const float firstTerm = reader.ReadFloat();
    const float secondTerm = reader.ReadFloat();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Target = target;
    m_TreatyId = treatyId;
    m_FirstTerm = firstTerm;
    m_SecondTerm = secondTerm;
    return 1;
}

namespace
{
// The template argument fixes the type, so the name goes unused. The record takes its
// constructor's defaults, such as target -1 for a treaty offer; the result is null when memory
// runs out.
template <typename TRecord>
CEventData* MakeBlankDiplomacyRecord(const char* /*eventName*/)
{
    return new (std::nothrow) TRecord();
}
}

void RegisterDiplomacyEventRecordFactories()
{
    const struct
    {
        const char* eventName;
        GameEventDataFactory factory;
    } rows[] = {
        {CEventData_OnDeclareWarOnPlayer::EVENT_NAME, MakeBlankDiplomacyRecord<CEventData_OnDeclareWarOnPlayer>},
        {CEventData_SetAIRelations::EVENT_NAME, MakeBlankDiplomacyRecord<CEventData_SetAIRelations>},
        {CEventData_AIOfferSpecificTreaty::EVENT_NAME, MakeBlankDiplomacyRecord<CEventData_AIOfferSpecificTreaty>},
        {CEventData_PlayerEnsureRelation::EVENT_NAME, MakeBlankDiplomacyRecord<CEventData_PlayerEnsureRelation>},
        {CEventData_PlayerRecordContactTurn::EVENT_NAME, MakeBlankDiplomacyRecord<CEventData_PlayerRecordContactTurn>},
        {CEventData_PlayerRequestWithdrawUnits::EVENT_NAME,
         MakeBlankDiplomacyRecord<CEventData_PlayerRequestWithdrawUnits>},
    };
    for (const auto& row : rows) {
        // A refused row is logged and the loop goes on, so the remaining records still get their
        // factories.
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
