#pragma once

#include "game/Events/WorldIntRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CBasicGameObject;
class CCity;
class CImprovement;
class CPlayer;
class CWildlandsInstance;

// The player events whose records carry only int32 values; they share the
// world's int record encoding (values on the wire in their order).

// "Event_PlayerKilled": the defeated player's index.
class CEventData_PlayerKilled : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerKilled";

    explicit CEventData_PlayerKilled(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_PlayerFirstContact": the world's local player when posted, the
// other player, an int value (the turn of the meeting).
class CEventData_PlayerFirstContact : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerFirstContact";

    CEventData_PlayerFirstContact(int32_t sender = -1, int32_t otherPlayer = -1, int32_t value = -1);

    int32_t GetSender() const { return GetValue(0); }
    int32_t GetOtherPlayer() const { return GetValue(1); }
    int32_t GetIntValue() const { return GetValue(2); }
};

// "Event_PlayerRequestNewTurn": the player asking for the next turn.
class CEventData_PlayerRequestNewTurn : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerRequestNewTurn";

    explicit CEventData_PlayerRequestNewTurn(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_DestroyPioneerImprovement": improvement object id (-1 none), unit
// object id (-1 none), the keep-linked mark.
class CEventData_DestroyPioneerImprovement : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_DestroyPioneerImprovement";

    CEventData_DestroyPioneerImprovement(int32_t improvementId = -1, int32_t unitId = -1, int32_t keepLinked = 0);

    int32_t GetImprovementID() const { return GetValue(0); }
    int32_t GetUnitID() const { return GetValue(1); }
    int32_t GetKeepLinked() const { return GetValue(2); }
};

// "Event_FlipPioneerImprovement": an improvement built by a pioneer passes
// to the player whose listener it is posted to. On the wire: the
// improvement's object id, the index of its owner when posted, the list
// flag (1: still under construction, so filed among the owner's secondary
// improvements; 0: among the finished ones). Reading finds the improvement
// in that list of that owner (none found: the record holds none). The
// update-territory flag stays with the poster's machine.
//
// Ownership: the record holds one reference on its improvement.
class CEventData_FlipPioneerImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_FlipPioneerImprovement";

    CEventData_FlipPioneerImprovement();
    // improvement may be null; a reference is taken.
    CEventData_FlipPioneerImprovement(CImprovement* improvement, int32_t owner, int32_t updateTerritory);
    ~CEventData_FlipPioneerImprovement() override;
    CEventData_FlipPioneerImprovement(const CEventData_FlipPioneerImprovement&) = delete;
    CEventData_FlipPioneerImprovement& operator=(const CEventData_FlipPioneerImprovement&) = delete;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // The owner it was posted for takes the improvement off its lists, the
    // new owner files it as its own and, with the update-territory flag,
    // the world redraws territory ownership. 0 without an improvement or a
    // new owner.
    int Apply(CPlayer* newOwner);

    int32_t GetImprovementID() const;
    int32_t GetOwner() const { return m_Owner; }
    int32_t GetListFlag() const;
    int32_t GetUpdateTerritory() const { return m_UpdateTerritory; }
    CImprovement* GetImprovement() const { return m_Improvement; }

private:
    CImprovement* m_Improvement = nullptr;   // one reference, or null
    int32_t m_ImprovementId = -1;             // as read, when unresolved
    int32_t m_Owner = -1;
    int32_t m_ListFlag = 0;                   // as read
    int32_t m_UpdateTerritory = 0;            // not sent
};

// "Event_PlayerReadyForAutoTurn": the ready value.
class CEventData_ReadyForAutoTurn : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerReadyForAutoTurn";

    explicit CEventData_ReadyForAutoTurn(int32_t ready = 0);

    int32_t GetReady() const { return GetValue(0); }
};

// "Event_PlayerSelectNextUnit": the unit's object id.
class CEventData_SelectNextUnit : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerSelectNextUnit";

    explicit CEventData_SelectNextUnit(int32_t unitId = -1);

    int32_t GetUnitID() const { return GetValue(0); }
};

// "Event_CancelEnchantment": the 0-based position in the player's list of
// active enchantments.
class CEventData_CancelEnchantment : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_CancelEnchantment";

    explicit CEventData_CancelEnchantment(int32_t position = -1);

    int32_t GetPosition() const { return GetValue(0); }
};

// "Event_PlayerRequestTaxRate": the rate the player chose, by its place in
// the list of tax rates. The host applies it and tells the others, so a
// guest's choice is not overwritten by the host's next turn state.
class CEventData_PlayerRequestTaxRate : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerRequestTaxRate";

    explicit CEventData_PlayerRequestTaxRate(int32_t rateIndex = -1);

    int32_t GetRateIndex() const { return GetValue(0); }
};

// "Event_PlayerPowerRatingChanged": the player whose rating changed.
class CEventData_PlayerPowerRatingChanged : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerPowerRatingChanged";

    explicit CEventData_PlayerPowerRatingChanged(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_PlayerRelationsChanged": the player whose relations changed.
class CEventData_PlayerRelationsChanged : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerRelationsChanged";

    explicit CEventData_PlayerRelationsChanged(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_GenericPlayerMsg": string command, string text, int32 value,
// position x, y, z, float value. The acting player is held, not sent: the
// listener's player is the actor.
class CEventData_GenericPlayerMsg : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_GenericPlayerMsg";

    CEventData_GenericPlayerMsg();
    CEventData_GenericPlayerMsg(int32_t player, const std::string& command, const std::string& text,
                                int32_t intValue, float x, float y, float z, float floatValue);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetPlayer() const { return m_Player; }
    const std::string& GetCommand() const { return m_Command; }
    const std::string& GetText() const { return m_Text; }
    int32_t GetIntValue() const { return m_IntValue; }
    float GetX() const { return m_Position[0]; }
    float GetY() const { return m_Position[1]; }
    float GetZ() const { return m_Position[2]; }
    float GetFloatValue() const { return m_FloatValue; }

private:
    int32_t m_Player = -1;
    std::string m_Command;
    std::string m_Text;
    int32_t m_IntValue = -1;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_FloatValue = -1.0f;
};

// "Event_PlayerTechnologyUnlocked": int32 player, string technology name.
class CEventData_PlayerTechnologyUnlocked : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerTechnologyUnlocked";

    CEventData_PlayerTechnologyUnlocked(int32_t player = -1, const std::string& techName = std::string());

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetPlayer() const { return m_Player; }
    const std::string& GetTechName() const { return m_TechName; }

private:
    int32_t m_Player;
    std::string m_TechName;
};

// "Event_PlayerResourceLevelChanged": int32 player, int32 entry count, then
// per entry the resource name and two floats (the new amount, the old
// one), in name order. Reading bounds the count by the bytes left and
// MAX_ENTRIES, and replaces the entries only when the whole record read.
class CEventData_PlayerResourceLevelChanged : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerResourceLevelChanged";
    static constexpr uint32_t MAX_ENTRIES = 1024;
    using LevelMap = std::map<std::string, std::pair<float, float>>;

    explicit CEventData_PlayerResourceLevelChanged(int32_t player = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Nothing for a null or empty name.
    void SetResource(const char* name, float first, float second);
    // Exact comparison of the name; false (0 values) for null or unknown.
    bool HasResource(const char* name) const;
    float GetFirstValue(const char* name) const;
    float GetSecondValue(const char* name) const;
    int32_t GetPlayer() const { return m_Player; }
    const LevelMap& GetLevels() const { return m_Levels; }

private:
    int32_t m_Player;
    LevelMap m_Levels;
};

// "Event_AddEmpireTreeNode": unit id, city id, quest id, wildlands area key
// (each -1 for none), text, player index. Reading finds the unit and the
// city among that player's own and the area in the world; one not found
// leaves its place empty (its id is kept for the wire). Quests keep only
// their id: players hold no quest tracker to find them in.
//
// Ownership: one reference on each object held.
class CEventData_AddEmpireTreeNode : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_AddEmpireTreeNode";

    CEventData_AddEmpireTreeNode();
    // Each object may be null; a reference is taken on each.
    CEventData_AddEmpireTreeNode(CBasicGameObject* unit, CCity* city, int32_t questId, CWildlandsInstance* area,
                                 const std::string& text, int32_t player);
    ~CEventData_AddEmpireTreeNode() override;
    CEventData_AddEmpireTreeNode(const CEventData_AddEmpireTreeNode&) = delete;
    CEventData_AddEmpireTreeNode& operator=(const CEventData_AddEmpireTreeNode&) = delete;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // One empire-tree entry of the record's player for each object held
    // (unit, city, wildlands area), through the game presentation.
    void Apply() const;

    int32_t GetUnitID() const;
    int32_t GetCityID() const;
    int32_t GetQuestID() const { return m_QuestId; }
    int32_t GetWildlandsKey() const;
    const std::string& GetText() const { return m_Text; }
    int32_t GetPlayer() const { return m_Player; }
    CBasicGameObject* GetUnit() const { return m_Unit; }
    CCity* GetCity() const { return m_City; }
    CWildlandsInstance* GetWildlandsArea() const { return m_Area; }

private:
    void ReleaseObjects();

    CBasicGameObject* m_Unit = nullptr;   // one reference each, or null
    CCity* m_City = nullptr;
    CWildlandsInstance* m_Area = nullptr;
    // The ids as read (kept for an object not found).
    int32_t m_UnitId = -1;
    int32_t m_CityId = -1;
    int32_t m_QuestId = -1;
    int32_t m_WildlandsKey = -1;
    std::string m_Text;
    int32_t m_Player = -1;
};

// Gives the player rows their record factories (RegisterEventRecordFactories).
void RegisterPlayerEventRecordFactories();
