#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 0: lifts the fog of war of a circle of tiles for the trigger's
// player, so a story can show the player where to go next.
//
// Threads: the game thread only.
class CGameTriggerResult_LiftFOW : public CGameTriggerResult
{
public:
    CGameTriggerResult_LiftFOW();

    // For the map editor: the circle's centre tile and radius.
    void Init(int32_t tileX, int32_t tileY, int32_t radius);

    // LogText, TileX, TileY, Radius, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a player. Logs, then reveals the circle; only a human
    // player's view changes (a computer player sees all it needs).
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 0; }
    const char* GetElementTag() const override { return "TriggerResultLiftFOW"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t GetRadius() const { return m_Radius; }

private:
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    int32_t m_Radius = 0;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
