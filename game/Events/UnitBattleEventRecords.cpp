/*
 * Turns battle, disband and level events into bytes and back, and holds references to the objects
 * they concern. The two attack records write their own leading fields and leave the rest to the
 * shared WriteTail and ReadTail. Their Deserialize methods, like that of the initiate-battle
 * record, read into locals first and touch members after the bytes have been accepted. The records
 * made of a few ints just hand their values to CEventData_IntFields in a fixed order. The disband
 * record also acts: its destructor disbands the unit it holds.
 */
#include "game/Events/UnitBattleEventRecords.h"

#include "engine/BasicGameObject.h"
#include "game/Events/EventRecordBlocks.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/IEventEmbeddedObject.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"

#include <utility>

// ---- CEventData_AttackBase ----

CEventData_AttackBase::CEventData_AttackBase(const char* eventName, CBasicGameObject* attacker,
                                             int32_t attackMode, int32_t value)
    : COrvaneEventData(eventName)
    , m_Attacker(attacker)
    , m_AttackMode(attackMode)
    , m_Value(value)
{
}

// Defined here, where the held object types are complete; the header merely forward-declares them.
CEventData_AttackBase::~CEventData_AttackBase() = default;

// Leaves the handled flag alone; that is set separately through SetResultsHandled.
void CEventData_AttackBase::SetResults(IEventEmbeddedObject* results)
{
    m_Results.Reset(results);
}

// The order here must match ReadTail: results first, then handled flag, mode and value. Shorter
// data is accepted by dropping fields from the end, so a new field can't go in between without
// changing what old data means.
int CEventData_AttackBase::WriteTail(CEventRecordWriter& writer) const
{
    if (WriteEmbeddedObjectBlock(writer, BATTLE_RESULTS_ARCHIVE, m_Results.Get()) == 0) {
        return 0;
    }
    writer.WriteInt32(m_ResultsHandled);
    writer.WriteInt32(m_AttackMode);
    writer.WriteInt32(m_Value);
    return 1;
}

int CEventData_AttackBase::ReadTail(CEventRecordReader& reader, SmartPtr<IEventEmbeddedObject>& results,
                                    int32_t& handled, int32_t& mode, int32_t& value)
{
    // Defaults go in before the first read, so an early successful return leaves proper values in
    // the fields that were absent.
    handled = 0;
    mode = DEFAULT_ATTACK_MODE;
    value = 0;
    // The error check also covers the ids the caller read just before; the callers do not check
    // those themselves.
    if (reader.GetError() != 0 || ReadEmbeddedObjectBlock(reader, BATTLE_RESULTS_ARCHIVE, results) == 0) {
        return 0;
    }
    // Older senders stop after the results; the fields they lack keep their
    // defaults. A field cut in the middle is still refused.
    if (reader.GetRemaining() == 0) {
        return 1;
    }
    handled = reader.ReadInt32();
    // Both conditions count. With 4 bytes after the results, the flag is read, nothing remains,
    // and mode 8 and value 0 stand. With 6 bytes, 2 remain after the flag, the mode read fails,
    // and the error carries through to the final IsComplete, which refuses the record.
    if (reader.GetError() == 0 && reader.GetRemaining() == 0) {
        return 1;
    }
    mode = reader.ReadInt32();
    if (reader.GetError() == 0 && reader.GetRemaining() == 0) {
        return 1;
    }
    value = reader.ReadInt32();
    return reader.IsComplete();
}

// Call after ReadTail has succeeded. The results pointer is copied, so the record shares the
// object with the caller's local pointer.
void CEventData_AttackBase::SetTail(const SmartPtr<IEventEmbeddedObject>& results, int32_t handled, int32_t mode,
                                    int32_t value)
{
    m_Results = results;
    m_ResultsHandled = handled;
    m_AttackMode = mode;
    m_Value = value;
}

// ---- CEventData_AttackUnit ----

CEventData_AttackUnit::CEventData_AttackUnit()
    : CEventData_AttackBase(EVENT_NAME, nullptr, DEFAULT_ATTACK_MODE, 0)
{
}

CEventData_AttackUnit::CEventData_AttackUnit(CBasicGameObject* attacker, CBasicGameObject* defender,
                                             int32_t attackMode, int32_t value)
    : CEventData_AttackBase(EVENT_NAME, attacker, attackMode, value)
    , m_Defender(defender)
{
}

CEventData_AttackUnit::~CEventData_AttackUnit() = default;

// Attacker id and owner, then defender id and owner, make 16 bytes ahead of the tail. When the
// tail fails, Finish is not reached and the outputs are not set here.
int CEventData_AttackUnit::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    WriteUnitRef(writer, m_Attacker.Get());
    WriteUnitRef(writer, m_Defender.Get());
    if (WriteTail(writer) == 0) {
        return 0;
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_AttackUnit::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t attackerId = reader.ReadInt32();
    const int32_t attackerOwner = reader.ReadInt32();
    const int32_t defenderId = reader.ReadInt32();
    const int32_t defenderOwner = reader.ReadInt32();
    SmartPtr<IEventEmbeddedObject> results;
    int32_t handled = 0;
    int32_t mode = DEFAULT_ATTACK_MODE;
    int32_t value = 0;
    if (ReadTail(reader, results, handled, mode, value) == 0) {
        return 0;
    }
    // Units are looked up after the tail has been accepted, so refused bytes leave the old
    // attacker and defender in place.
    m_Attacker = ResolveUnitRef(attackerId, attackerOwner);
    m_Defender = ResolveUnitRef(defenderId, defenderOwner);
    SetTail(results, handled, mode, value);
    return 1;
}

// ---- CEventData_AttackCity ----

CEventData_AttackCity::CEventData_AttackCity()
    : CEventData_AttackBase(EVENT_NAME, nullptr, DEFAULT_ATTACK_MODE, 0)
{
}

CEventData_AttackCity::CEventData_AttackCity(CBasicGameObject* attacker, CCity* city, int32_t attackMode,
                                             int32_t value)
    : CEventData_AttackBase(EVENT_NAME, attacker, attackMode, value)
{
    m_City.Set(city);
}

CEventData_AttackCity::~CEventData_AttackCity() = default;

// The city goes out as its id alone, without an owner, so 12 bytes come before the tail instead of
// the 16 of a unit attack.
int CEventData_AttackCity::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    WriteUnitRef(writer, m_Attacker.Get());
    writer.WriteInt32(m_City.GetCityID());
    if (WriteTail(writer) == 0) {
        return 0;
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_AttackCity::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t attackerId = reader.ReadInt32();
    const int32_t attackerOwner = reader.ReadInt32();
    const int32_t cityId = reader.ReadInt32();
    SmartPtr<IEventEmbeddedObject> results;
    int32_t handled = 0;
    int32_t mode = DEFAULT_ATTACK_MODE;
    int32_t value = 0;
    if (ReadTail(reader, results, handled, mode, value) == 0) {
        return 0;
    }
    // From here on nothing can refuse the record; an id that finds no object does not change the
    // result.
    m_Attacker = ResolveUnitRef(attackerId, attackerOwner);
    m_City.ResolveByID(cityId);
    SetTail(results, handled, mode, value);
    return 1;
}

// ---- CEventData_InitiateBattle ----

CEventData_InitiateBattle::CEventData_InitiateBattle()
    : COrvaneEventData(EVENT_NAME)
{
}

// The third int is not a parameter: it stays -1 until SetThirdInt is called.
CEventData_InitiateBattle::CEventData_InitiateBattle(CBasicGameObject* attacker, CBasicGameObject* defender,
                                                     CCity* city, int32_t optionA, int32_t optionB,
                                                     int32_t laterInt, const std::string& name, int32_t value)
    : COrvaneEventData(EVENT_NAME)
    , m_Attacker(attacker)
    , m_Defender(defender)
    , m_OptionA(optionA)
    , m_OptionB(optionB)
    , m_LaterInt(laterInt)
    , m_Name(name)
    , m_Value(value)
{
    m_City.Set(city);
}

CEventData_InitiateBattle::~CEventData_InitiateBattle() = default;

int CEventData_InitiateBattle::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    WriteUnitRef(writer, m_Attacker.Get());
    // The owner comes from the defending unit if there is one, otherwise from the city. Unit 12 of
    // player 3 gives 12 and 3; city 7 of player 2 without a unit gives -1 and 2, followed by city
    // id 7; with neither, both are -1.
    int32_t defenderOwner = -1;
    if (m_Defender != nullptr) {
        defenderOwner = m_Defender->GetOwner();
    } else if (m_City.Get() != nullptr) {
        defenderOwner = m_City.Get()->GetOwnerPlayerId();
    }
    writer.WriteInt32(m_Defender != nullptr ? m_Defender->GetObjectID() : -1);
    writer.WriteInt32(defenderOwner);
    writer.WriteInt32(m_City.GetCityID());
    writer.WriteInt32(m_OptionA);
    writer.WriteInt32(m_OptionB);
    writer.WriteInt32(m_ThirdInt);
    writer.WriteInt32(m_LaterInt);
    writer.WriteString(m_Name);
    writer.WriteInt32(m_Value);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_InitiateBattle::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t attackerId = reader.ReadInt32();
    const int32_t attackerOwner = reader.ReadInt32();
    const int32_t defenderId = reader.ReadInt32();
    const int32_t defenderOwner = reader.ReadInt32();
    const int32_t cityId = reader.ReadInt32();
    const int32_t optionA = reader.ReadInt32();
    const int32_t optionB = reader.ReadInt32();
    // The seven ints up to here, 28 bytes, are required. The check comes before the remaining
    // count is used to tell a short record from a long one.
    if (reader.GetError() != 0) {
        return 0;
    }
    // A sender that stops after the options leaves the third int unset.
    int32_t thirdInt = -1;
    int32_t laterInt = 0;
    std::string name;
    int32_t value = 0;
    // The later fields come as a group, unlike the attack tail. Exactly 28 bytes keep the defaults
    // above, but 32 bytes hold just the third int, so the next read fails and the record is
    // refused.
    if (reader.GetRemaining() != 0) {
        thirdInt = reader.ReadInt32();
        laterInt = reader.ReadInt32();
        reader.ReadString(name);
        value = reader.ReadInt32();
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Attacker = ResolveUnitRef(attackerId, attackerOwner);
    m_Defender = ResolveUnitRef(defenderId, defenderOwner);
    m_City.ResolveByID(cityId);
    // The city is looked up among the defending player's cities.
    if (m_City.Get() != nullptr && m_City.Get()->GetOwnerPlayerId() != defenderOwner) {
        m_City.Set(nullptr);
    }
    m_OptionA = optionA;
    m_OptionB = optionB;
    m_ThirdInt = thirdInt;
    m_LaterInt = laterInt;
    m_Name = std::move(name);
    m_Value = value;
    return 1;
}

// ---- Records of a few ints ----

CEventData_CancelAttack::CEventData_CancelAttack(int32_t battleId, int32_t player)
    : CEventData_IntFields(EVENT_NAME, {battleId, player})
{
}

CEventData_UpdateBattle::CEventData_UpdateBattle(int32_t battleId, int32_t mode)
    : CEventData_IntFields(EVENT_NAME, {battleId, mode})
{
}

// Both event names share this layout; the name passed in decides which event is posted.
CEventData_DisbandUnit::CEventData_DisbandUnit(const char* eventName, int32_t reason, int32_t second)
    : CEventData_IntFields(eventName, {reason, second})
{
}

// The cast gives null for an empty pointer or an object that is not a CUnit, and then nothing
// happens. The body runs before members and base are destroyed, so the two ints can still be read
// and the held reference keeps the unit alive during the call.
CEventData_DisbandUnit::~CEventData_DisbandUnit()
{
    // The listener hands its unit over; the disband waits until delivery is
    // over, as it takes the unit's listener away.
    if (auto* unit = dynamic_cast<CUnit*>(m_Unit.Get())) {
        unit->DisbandUnit(GetReason(), GetSecond(), nullptr);
    }
}

// Replacing the unit releases the earlier one without disbanding it; just the unit held at
// destruction is disbanded.
void CEventData_DisbandUnit::SetUnit(CBasicGameObject* unit)
{
    m_Unit.Reset(unit);
}

// The list order sets the field indexes the getters use: 0 data, 1 unit id, 2 owner.
CEventData_UnitLeveledUp::CEventData_UnitLeveledUp(int32_t data, int32_t unitId, int32_t owner)
    : CEventData_IntFields(EVENT_NAME, {data, unitId, owner})
{
}
