#pragma once

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerResultBehaviorSlot.h"

#include <string>

// Kind 8: brings a unit, a champion or a non-player creature with its party
// onto a tile, names it for the battle-finished trigger (BattleIdentifier)
// and gives it an AI unit behaviour.
//
// Threads: the game thread only.
class CGameTriggerResult_SpawnUnit : public CGameTriggerResult
{
public:
    // Saved games carry BattleIdentifier after this version, and Champion
    // after the next.
    static constexpr int32_t LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER = 111;
    static constexpr int32_t LAST_VERSION_WITHOUT_CHAMPION = 112;

    CGameTriggerResult_SpawnUnit();

    // UnitType, UnitName, LogText, BattleIdentifier, PlayerID, TileX, TileY,
    // WanderRadius, Level, NotifierTileX, NotifierTileY, Champion (a byte),
    // the behaviour. Load answers 0 for a stream cut short or a behaviour it
    // cannot read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world; 1 and nothing made for an unknown unit type. An NPC
    // type (its "NPCSpawnLikelihood" above 0) comes as the world's NPC with
    // its party; any other as a champion or unit whose party joins its army
    // (in a campaign a type hidden there leads no party: its first member
    // does). The leader carries the battle identifier and the behaviour.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 8; }
    const char* GetElementTag() const override { return "TriggerResultSpawnUnit"; }
    // Every field, then the behaviour's element.
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    CAIUnitBehavior* GetBehavior() const { return m_Behavior.Get(); }

private:
    CUnit* SpawnLeader(class CUnitType& type);
    void SpawnParty(class CUnitType& type, CUnit*& leader);

    std::string m_UnitType;
    std::string m_UnitName;
    std::string m_BattleIdentifier;
    int32_t m_PlayerID = -1;
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    int32_t m_WanderRadius = -1;
    int32_t m_Level = 1;
    uint8_t m_Champion = 0;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
    CTriggerResultBehaviorSlot m_Behavior;
};
