#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One player taking part in a game: sovereign, faction, difficulty, team,
// player slot and start tile. The game settings hold one for the human
// player and one per computer player; a campaign lists its computer players
// with them (element "AIPlayerSettings"). The world's game set-up reads them
// when it creates the players and stores the start tile it chose.
//
// Reference counted like every definition (count 0 when made).
//
// Threads: the game thread.
class CPlayerSettings : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIPlayerSettings";
    static constexpr int32_t TYPE_ID = 75;
    static constexpr int32_t NO_PLAYER_ID = -1;
    static constexpr int32_t NO_TILE = -1;

    // Empty texts, team 0, player id and start tile -1.
    CPlayerSettings();
    // Sets the four fields and the sovereign's hash.
    CPlayerSettings(const char* sovereign, const char* faction, const char* difficulty, int32_t team);

    // Back to the plain constructor's values.
    void Clear();
    // Stores the name and HashName of it; returns the hash.
    int32_t SetSovereign(const char* name);
    const std::string& GetSovereign() const { return m_Sovereign; }
    int32_t GetSovereignHash() const { return m_SovereignHash; }
    void SetFaction(const char* name) { m_Faction = name ? name : ""; }
    const std::string& GetFaction() const { return m_Faction; }
    void SetDifficulty(const char* name) { m_Difficulty = name ? name : ""; }
    const std::string& GetDifficulty() const { return m_Difficulty; }
    void SetTeam(int32_t team) { m_Team = team; }
    int32_t GetTeam() const { return m_Team; }
    void SetPlayerID(int32_t id) { m_PlayerID = id; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    void SetStartTile(int32_t x, int32_t y);
    int32_t GetStartTileX() const { return m_StartTileX; }
    int32_t GetStartTileY() const { return m_StartTileY; }

    // The base record, the sovereign, the faction, the difficulty, then
    // int32 team, player id, start tile x and y. Load clears first; 1 when
    // the whole record was read, 0 for a null archive or a short record.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName", "Sovereign", "Faction", "AIDifficulty", "TeamID",
    // "PlayerID" without regard to case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override { Clear(); }

private:
    std::string m_Sovereign;
    int32_t m_SovereignHash = 0;
    std::string m_Faction;
    std::string m_Difficulty;
    int32_t m_Team = 0;
    int32_t m_PlayerID = NO_PLAYER_ID;
    int32_t m_StartTileX = NO_TILE;
    int32_t m_StartTileY = NO_TILE;
};
