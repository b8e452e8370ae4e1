#pragma once

#include "game/Triggers/TriggerResultModifierPlayer.h"

#include <string>

// Kind 11: applies its game modifiers to a unit: the first living unit of
// UnitType (of ReqUnitOwner unless that is -1), or without a type the unit
// that fired the trigger.
//
// Threads: the game thread only.
class CGameTriggerResult_ApplyGameModifierToUnit : public CGameTriggerResult_ApplyGameModifierToPlayer
{
public:
    CGameTriggerResult_ApplyGameModifierToUnit();

    // For the map editor.
    void Init(int32_t playerID, const char* unitType);

    // UnitType, LogText, PlayerID, ReqUnitOwner, NotifierTileX,
    // NotifierTileY, the modifiers.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world, or without a type and a unit given. A type with no
    // living unit applies nothing but still logs. 1 otherwise.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 11; }
    const char* GetElementTag() const override { return "TriggerResultApplyGameModifierToUnit"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetUnitType() const { return m_UnitType; }
    int32_t GetReqUnitOwner() const { return m_ReqUnitOwner; }

private:
    std::string m_UnitType;
    int32_t m_ReqUnitOwner = -1;
};
