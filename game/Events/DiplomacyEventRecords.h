#pragma once

#include "game/Events/WorldIntRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The records of the players' diplomacy that travel between machines.

// "Event_PlayerDeclareWarOnPlayer": the declaring player, the target and the
// mutual option of the declaration.
class CEventData_OnDeclareWarOnPlayer : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerDeclareWarOnPlayer";

    CEventData_OnDeclareWarOnPlayer(int32_t declaring = -1, int32_t target = -1, int32_t option = 0);

    int32_t GetDeclaringPlayer() const { return GetValue(0); }
    int32_t GetTargetPlayer() const { return GetValue(1); }
    int32_t GetOption() const { return GetValue(2); }
};

// "Event_PlayerSetAIRelations": a computer player's relation weights as the
// machine running it sends them to the others, by the index of the player
// they apply to. On the wire: the personality's internal name ("" for none),
// the entry count, per entry the player index, the value count and each
// value's internal name; read back into the same map. Reading bounds every
// count by the bytes left and a cap; the receiver resolves the names.
class CEventData_SetAIRelations : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerSetAIRelations";
    static constexpr uint32_t MAX_ENTRIES = 64;
    static constexpr uint32_t MAX_VALUES = 256;

    using RelationMap = std::map<int32_t, std::vector<std::string>>;

    CEventData_SetAIRelations() : COrvaneEventData(EVENT_NAME) {}
    CEventData_SetAIRelations(const std::string& personality, const RelationMap& relations);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetPersonality() const { return m_Personality; }
    const RelationMap& GetRelations() const { return m_Relations; }

private:
    std::string m_Personality;
    RelationMap m_Relations;
};

// "Event_PlayerAIOfferSpecificTreaty": a computer player offers a treaty to
// another player. On the wire: the target player, the treaty type's id (its
// position in the treaty type list), the offer's two terms (floats).
// Posted to the offering player's own listener.
class CEventData_AIOfferSpecificTreaty : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerAIOfferSpecificTreaty";

    CEventData_AIOfferSpecificTreaty(int32_t target = -1, int32_t treatyId = -1, float firstTerm = 0.0f,
                                     float secondTerm = 0.0f);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetTargetPlayer() const { return m_Target; }
    int32_t GetTreatyID() const { return m_TreatyId; }
    float GetFirstTerm() const { return m_FirstTerm; }
    float GetSecondTerm() const { return m_SecondTerm; }

private:
    int32_t m_Target = -1;
    int32_t m_TreatyId = -1;
    float m_FirstTerm = 0.0f;
    float m_SecondTerm = 0.0f;
};

// "Event_PlayerEnsureRelation": the acting player meets the other player
// where either has no relation record towards the other, at the turn
// given: each record at the faction's starting level (else neutral), with
// no first-contact conversation. Posted to the acting player's listener.
class CEventData_PlayerEnsureRelation : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerEnsureRelation";

    CEventData_PlayerEnsureRelation(int32_t acting = -1, int32_t other = -1, int32_t turn = 0);

    int32_t GetActingPlayer() const { return GetValue(0); }
    int32_t GetOtherPlayer() const { return GetValue(1); }
    int32_t GetTurn() const { return GetValue(2); }
};

// "Event_PlayerRecordContactTurn": the acting player and the other player
// both note the current turn as their last diplomatic contact. Posted to
// the acting player's listener.
class CEventData_PlayerRecordContactTurn : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerRecordContactTurn";

    CEventData_PlayerRecordContactTurn(int32_t acting = -1, int32_t other = -1);

    int32_t GetActingPlayer() const { return GetValue(0); }
    int32_t GetOtherPlayer() const { return GetValue(1); }
};

// "Event_PlayerRequestWithdrawUnits": the acting player asks the other
// player, a computer player, to take its units out of the acting player's
// territory. Posted to the acting player's listener.
class CEventData_PlayerRequestWithdrawUnits : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerRequestWithdrawUnits";

    CEventData_PlayerRequestWithdrawUnits(int32_t acting = -1, int32_t withdrawing = -1);

    int32_t GetActingPlayer() const { return GetValue(0); }
    int32_t GetWithdrawingPlayer() const { return GetValue(1); }
};

// Gives the diplomacy records their factories in the registration table.
void RegisterDiplomacyEventRecordFactories();
