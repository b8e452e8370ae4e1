#pragma once

#include "game/Triggers/TriggerResultModifierPlayer.h"

// Kind 12: applies its game modifiers to a map tile on behalf of the player
// at PlayerID, whose sovereign (if any) stands as the modifiers' caster.
//
// Threads: the game thread only.
class CGameTriggerResult_ApplyGameModifierToTile : public CGameTriggerResult_ApplyGameModifierToPlayer
{
public:
    CGameTriggerResult_ApplyGameModifierToTile();

    // LogText, PlayerID, TileX, TileY, NotifierTileX, NotifierTileY, the
    // modifiers.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world or a player at PlayerID; else 1 after applying
    // each modifier at the tile and logging.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 12; }
    const char* GetElementTag() const override { return "TriggerResultApplyGameModifierToTile"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }

private:
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
};
