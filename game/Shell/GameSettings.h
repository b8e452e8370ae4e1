#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlayerSettings;
class CResourceQuantity;

// The settings of the game being set up or played that do not belong to the
// map: the turn timer, the starting resources, the human player's choices
// and the computer players with theirs. The current game holds one
// (GameContext.h); the set-up fills it, the world reads it when it creates
// the players, and it travels inside saved games.
//
// Reference counted like every definition (count 0 when made). Holds one
// reference on every player settings object it lists.
//
// Threads: the game thread.
class CGameSettings : public CDataDefObject
{
public:
    static constexpr int32_t DEFAULT_TURN_TIMER_MS = 10000;
    // No turn limit of the settings' own: the game's pacing decides.
    static constexpr int32_t NO_TURN_LIMIT = 0;

    // Turn timer 10000 ms and on, then from the preferences; an empty local
    // player settings object.
    CGameSettings();
    ~CGameSettings() override;
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    // Re-reads the turn timer preferences, empties the resources, clears the
    // local player settings and drops every computer player. The turn limit
    // goes back to none.
    void Reset();

    // "GameOptions": timer = "TurnTimer" (default 10) x 1000 + 10000 ms,
    // on = "EnableTurnTimer" (default 1); unchanged without preferences.
    void ReadTurnTimerPreferences();
    int32_t GetTurnTimer() const { return m_TurnTimer; }
    int32_t IsTurnTimerOn() const { return m_TurnTimerOn; }
    void SetTurnTimer(int32_t ms, int32_t on);

    // An existing quantity of that resource (any letter case) takes the
    // amount (clamped) and, with a non-zero cap flag, the cap; otherwise a
    // new one is added when the resource type exists. Nothing for an
    // unknown resource.
    void SetResourceQuantity(const char* resourceName, float amount, int32_t capped, float cap);
    int32_t GetResourceQuantityCount() const { return int32_t(m_ResourceQuantities.size()); }
    // Null outside the list; no reference (the settings own it).
    const CResourceQuantity* GetResourceQuantity(int32_t index) const;
    // Copies of the quantities, in order, as the world's player creation
    // takes them.
    std::vector<CResourceQuantity> GetStartingResources() const;

    // With a reference added; null when there are none.
    CPlayerSettings* GetLocalPlayerSettings() const;
    // Drops the local player settings: the game then has no human player
    // (a game of computer players only).
    void RemoveLocalPlayerSettings();
    void SetLocalPlayerFactionName(const char* name);
    void SetLocalPlayerFaction(const CDataDefObject* faction);
    // Empty when none.
    std::string GetLocalPlayerFactionName() const;
    std::string GetLocalPlayerSovereignName() const;
    // Sets the local settings' internal name; returns its hash (0 without
    // local settings).
    int32_t SetLocalPlayerSettingsName(const char* name);
    // -1 without local settings.
    int32_t GetLocalPlayerSettingsNameHash() const;

    int32_t GetComputerPlayerCount() const { return int32_t(m_ComputerPlayers.size()); }
    // With a reference added; null outside the list.
    CPlayerSettings* GetComputerPlayerSettings(int32_t index) const;
    // 1 when a computer player of those choices was appended.
    int AddComputerPlayer(const char* faction, const char* sovereign, const char* difficulty, int32_t team);
    // Adds a reference; 0 for null.
    int AddComputerPlayerSettings(CPlayerSettings* settings);
    void RemoveComputerPlayer(int32_t index);
    // The first entry of that faction, any letter case.
    void RemoveComputerPlayerByFaction(const char* faction);
    void ClearComputerPlayers();

    // The last turn of the game when above 0: the game ends after it. Not
    // part of the saved record.
    void SetTurnLimit(int32_t turns) { m_TurnLimit = turns < 0 ? NO_TURN_LIMIT : turns; }
    int32_t GetTurnLimit() const { return m_TurnLimit; }

    // Writes "- Current Game Settings - " and the players.
    void LogSettings() const;

    // The base record, int32 turn timer, int32 timer on, the resource
    // quantities (count, then per entry a present flag and the record), the
    // local player settings (present flag and record), the computer players
    // (count, then present flag and record each). Load reads that into these
    // settings (the computer players appended); 1 when the whole record was
    // read, 0 for a null archive or a short or damaged record.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char* /*tag*/, const char* /*name*/) override { return nullptr; }
    int AddChild(CDataDefObject* /*child*/) override { return 0; }
    int SetField(const char* /*name*/, const char* /*value*/) override { return 0; }
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;

private:
    void ClearResourceQuantities();

    std::vector<CResourceQuantity*> m_ResourceQuantities;   // owned
    CPlayerSettings* m_LocalPlayer = nullptr;               // one reference
    std::vector<CPlayerSettings*> m_ComputerPlayers;        // one reference each
    int32_t m_TurnTimer = DEFAULT_TURN_TIMER_MS;
    int32_t m_TurnTimerOn = 1;
    int32_t m_TurnLimit = NO_TURN_LIMIT;
};
