#pragma once

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerResultBehaviorSlot.h"

#include <string>

// Kind 18: gives every living unit of a player one AI unit behaviour (or
// none, clearing theirs).
//
// Threads: the game thread only.
class CGameTriggerResult_AIOverrideAllUnitBehavior : public CGameTriggerResult
{
public:
    CGameTriggerResult_AIOverrideAllUnitBehavior();

    // LogText, PlayerID, NotifierTileX, NotifierTileY, the behaviour. Load
    // answers 0 for a stream cut short or a behaviour it cannot read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world or a player at PlayerID. Each living unit of the
    // player has its destination cancelled and takes the behaviour. The log
    // fields are carried but no entry is written.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 18; }
    const char* GetElementTag() const override { return "TriggerResultAIOverrideAllUnitBehavior"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    CAIUnitBehavior* GetBehavior() const { return m_Behavior.Get(); }

private:
    int32_t m_PlayerID = -1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
    CTriggerResultBehaviorSlot m_Behavior;
};
