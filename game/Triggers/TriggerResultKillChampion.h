#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 19: takes the first living unit of a type (any owner) out of play,
// so a story can end a champion's part in it.
//
// Threads: the game thread only.
class CGameTriggerResult_KillChampion : public CGameTriggerResult
{
public:
    CGameTriggerResult_KillChampion();

    // UnitType, LogText, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world or a living unit of the type (no log entry). Else
    // the unit of the lowest id is destroyed and the log entry written.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 19; }
    const char* GetElementTag() const override { return "TriggerResultKillChampion"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetUnitType() const { return m_UnitType; }

private:
    std::string m_UnitType;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
