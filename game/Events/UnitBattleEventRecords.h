#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Events/EventCityRef.h"
#include "game/Events/EventData_IntFields.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CCity;
class CEventRecordReader;
class CEventRecordWriter;
class IEventEmbeddedObject;

// The records of the unit events about battles, disbanding and levels. Wire
// orders are in the class comments (ints 4 bytes, a unit reference as its id
// and its owner's player index, a city as its id, -1 for none). Reading is
// all or nothing except for the trailing fields named below: bytes that do
// not read back whole give 0 and leave the record as it was. References the
// world does not resolve read as null; the record is still delivered.
//
// Threads: one thread at a time, like every record.

// What the two attack records share after their first fields: results flag
// and, when 1, the length and bytes of a "BattleResults" archive; int
// results-handled flag; int attack mode; int value. Data that ends exactly
// before the handled flag, the mode or the value reads them as 0, 8 and 0.
class CEventData_AttackBase : public COrvaneEventData
{
public:
    static constexpr int32_t DEFAULT_ATTACK_MODE = 8;

    ~CEventData_AttackBase() override;

    // Borrowed: the record keeps its reference.
    CBasicGameObject* GetAttacker() const { return m_Attacker.Get(); }
    // Borrowed; null without results.
    IEventEmbeddedObject* GetResults() const { return m_Results.Get(); }
    // Takes a reference.
    void SetResults(IEventEmbeddedObject* results);
    int32_t GetResultsHandled() const { return m_ResultsHandled; }
    void SetResultsHandled(int32_t handled) { m_ResultsHandled = handled; }
    int32_t GetAttackMode() const { return m_AttackMode; }
    // The unit's requests carry the attacker's movement cost of the target
    // tile here; the deciding machine writes its own figure.
    void SetAttackMode(int32_t mode) { m_AttackMode = mode; }
    int32_t GetValue() const { return m_Value; }

protected:
    CEventData_AttackBase(const char* eventName, CBasicGameObject* attacker, int32_t attackMode, int32_t value);

    // 1 when the block was written.
    int WriteTail(CEventRecordWriter& writer) const;
    // 1 when the tail was read into the outputs; the record itself keeps
    // nothing (SetTail stores them).
    static int ReadTail(CEventRecordReader& reader, SmartPtr<IEventEmbeddedObject>& results,
                        int32_t& handled, int32_t& mode, int32_t& value);
    void SetTail(const SmartPtr<IEventEmbeddedObject>& results, int32_t handled, int32_t mode, int32_t value);

    SmartPtr<CBasicGameObject> m_Attacker;

private:
    SmartPtr<IEventEmbeddedObject> m_Results;
    int32_t m_ResultsHandled = 0;
    int32_t m_AttackMode = DEFAULT_ATTACK_MODE;
    int32_t m_Value = 0;
};

// "Event_AttackUnit": attacker unit reference; defender unit reference; then
// the attack tail.
class CEventData_AttackUnit : public CEventData_AttackBase
{
public:
    static constexpr const char* EVENT_NAME = "Event_AttackUnit";

    // No units, mode 8, value 0.
    CEventData_AttackUnit();
    CEventData_AttackUnit(CBasicGameObject* attacker, CBasicGameObject* defender, int32_t attackMode,
                          int32_t value);
    ~CEventData_AttackUnit() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CBasicGameObject* GetDefender() const { return m_Defender.Get(); }

private:
    SmartPtr<CBasicGameObject> m_Defender;
};

// "Event_AttackCity": attacker unit id; attacker owner; city id; then the
// attack tail.
class CEventData_AttackCity : public CEventData_AttackBase
{
public:
    static constexpr const char* EVENT_NAME = "Event_AttackCity";

    CEventData_AttackCity();
    CEventData_AttackCity(CBasicGameObject* attacker, CCity* city, int32_t attackMode, int32_t value);
    ~CEventData_AttackCity() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CCity* GetCity() const { return m_City.Get(); }

private:
    CEventCityRef m_City;
};

// "Event_UnitInitiateBattle": attacker unit id and owner; defender unit id
// (-1 when the defender is a city) and owner (the city's owner for a city,
// -1 without defender); defending city id (-1 none); two option ints; a
// third int; one more int; a name; an int value. Data that ends exactly
// after the second option int reads the third int as -1 and the rest as
// 0 and empty.
class CEventData_InitiateBattle : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitInitiateBattle";

    // No objects, options -1, -1, third int -1, later int 0, empty name, value 0.
    CEventData_InitiateBattle();
    CEventData_InitiateBattle(CBasicGameObject* attacker, CBasicGameObject* defender, CCity* city,
                              int32_t optionA, int32_t optionB, int32_t laterInt, const std::string& name,
                              int32_t value);
    ~CEventData_InitiateBattle() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its references.
    CBasicGameObject* GetAttacker() const { return m_Attacker.Get(); }
    CBasicGameObject* GetDefender() const { return m_Defender.Get(); }
    CCity* GetCity() const { return m_City.Get(); }
    int32_t GetOptionA() const { return m_OptionA; }
    int32_t GetOptionB() const { return m_OptionB; }
    int32_t GetThirdInt() const { return m_ThirdInt; }
    void SetThirdInt(int32_t value) { m_ThirdInt = value; }
    int32_t GetLaterInt() const { return m_LaterInt; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetValue() const { return m_Value; }

private:
    SmartPtr<CBasicGameObject> m_Attacker;
    SmartPtr<CBasicGameObject> m_Defender;
    CEventCityRef m_City;
    int32_t m_OptionA = -1;
    int32_t m_OptionB = -1;
    int32_t m_ThirdInt = -1;
    int32_t m_LaterInt = 0;
    std::string m_Name;
    int32_t m_Value = 0;
};

// "Event_UnitCancelAttack": int battle id; int player index (the unit's owner).
class CEventData_CancelAttack : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitCancelAttack";

    CEventData_CancelAttack(int32_t battleId = -1, int32_t player = -1);

    int32_t GetBattleID() const { return GetField(0); }
    int32_t GetPlayer() const { return GetField(1); }
};

// "Event_UnitUpdateBattle": int battle id; int update mode.
class CEventData_UpdateBattle : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitUpdateBattle";

    CEventData_UpdateBattle(int32_t battleId = 0, int32_t mode = 0);

    int32_t GetBattleID() const { return GetField(0); }
    int32_t GetMode() const { return GetField(1); }
};

// "Event_DisbandUnit" and "Event_UnitDesertion": two ints passed by the
// poster, the first the reason handed to the disband. The unit to disband is
// held on this machine only: when the record goes, that unit is disbanded
// (CUnit::DisbandUnit with the two ints as disbandArmy and reportDesertion).
class CEventData_DisbandUnit : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_DisbandUnit";
    static constexpr const char* DESERTION_EVENT_NAME = "Event_UnitDesertion";

    explicit CEventData_DisbandUnit(const char* eventName = EVENT_NAME, int32_t reason = 0, int32_t second = 0);
    ~CEventData_DisbandUnit() override;

    int32_t GetReason() const { return GetField(0); }
    int32_t GetSecond() const { return GetField(1); }
    // Borrowed; null until set.
    CBasicGameObject* GetUnit() const { return m_Unit.Get(); }
    // Takes a reference.
    void SetUnit(CBasicGameObject* unit);

private:
    SmartPtr<CBasicGameObject> m_Unit;
};

// "Event_UnitLeveledUp": int of the unit's data; int unit id; int owner.
class CEventData_UnitLeveledUp : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitLeveledUp";

    CEventData_UnitLeveledUp(int32_t data = 0, int32_t unitId = -1, int32_t owner = -1);

    int32_t GetData() const { return GetField(0); }
    int32_t GetUnitID() const { return GetField(1); }
    int32_t GetOwner() const { return GetField(2); }
};
