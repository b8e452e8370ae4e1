#pragma once

#include "game/World/IGameContext.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CCampaignDef;
class CGameSettings;
class CMapSettings;
class CSaveArchive;

// The one record of the game being played (or edited): whether a game is in
// progress and whether its world runs, what kind of game it is, its game
// settings, the current and the pending map settings, its campaign scenario,
// the tutorial flag, the networked game's name, password and number, the
// campaign progression carried from the last scenario into the next one and
// the next scenario asked for at a campaign's victory. It lives for the whole run
// and is reused for every game: Reset switches games, EndGame empties it.
// It is the game context the game reads unless another one is installed
// (SetGameContext).
//
// The settings and the campaign are held with one reference each and handed
// out borrowed: a caller that keeps one past the next Reset adds its own.
//
// Threads: written on the game thread; the game type, the campaign and the
// running flags may be read from the computer-player thread while the game
// thread waits for it.
class CGameContext : public IGameContext
{
public:
    static constexpr const char* DEFAULT_GAME_NAME = "test";

    CGameContext() = default;
    // Releases the settings; the campaign list lets go of the campaign
    // before it destroys the defs (UnloadCampaignDefs).
    ~CGameContext() override;
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    // ---- Life cycle ----
    // Makes the settings that are missing (in a networked game the new map
    // settings start without their player set-up value) and marks a game in
    // progress.
    void BeginGame();
    // Nothing unless a game is in progress. Clears the game and running
    // flags, clears the world's game when a world exists, releases the
    // campaign; with keepMapSettings the current map settings lose their map
    // file and keep the world's start time, without it the game settings
    // and both map settings are reset.
    void EndGame(int keepMapSettings);
    // Ends the game when its world or editor has run (or force is set), then
    // begins one when none is in progress. Every switch of games goes
    // through it: quick start, campaign start, the editor, a saved game.
    void Reset(int keepMapSettings, int force);
    bool IsGameInProgress() const { return m_InProgress.load(); }
    // The game update runs while either is set; a non-zero value also marks
    // the game started. A running world delivers its events a few per tick
    // so that frames keep their pace; outside one every queued event goes at
    // once.
    void SetWorldRunning(int running);
    bool IsWorldRunning() const { return m_WorldRunning.load(); }
    void SetEditorRunning(int running);
    bool IsEditorRunning() const { return m_EditorRunning.load(); }
    bool HasStarted() const { return m_Started.load(); }
    // Releases the settings and clears every flag; the game type, the
    // campaign state and the texts stay (the developer programs' end of a
    // game, after their world is gone).
    void ClearCurrentGame();

    // ---- Game kind ----
    int32_t GetGameType() const override { return m_GameType.load(); }
    void SetGameType(int32_t gameType) { m_GameType = gameType; }
    bool IsHost() const override { return m_MultiplayerHost.load(); }
    void SetMultiplayerHost(bool host) { m_MultiplayerHost = host; }

    // ---- Owned objects (borrowed; null when none) ----
    CGameSettings* GetGameSettings() const override { return m_GameSettings; }
    CMapSettings* GetMapSettings() const { return m_MapSettings; }
    CMapSettings* GetPendingMapSettings() const { return m_PendingMapSettings; }
    // Each takes a reference on the new object (null allowed) and releases
    // the old one: the set-up, the tools and a loaded game fill them.
    void SetGameSettings(CGameSettings* settings);
    void SetMapSettings(CMapSettings* settings);
    void SetPendingMapSettings(CMapSettings* settings);

    // ---- Campaign ----
    // Borrowed: the context holds a reference until another campaign is set
    // or the game ends.
    CCampaignDef* GetCampaign() const override;
    // Takes a reference on the def (null allowed) and releases the old one.
    void SetCampaign(CCampaignDef* campaign);
    bool HasCampaign() const { return GetCampaign() != nullptr; }
    // The map settings name the tutorial's map, or the tutorial scenario was
    // started.
    bool IsTutorialCampaign() const override;
    void SetTutorialFlag(bool tutorial) { m_Tutorial = tutorial; }
    // Releases the campaign and clears the tutorial flag and the next
    // scenario asked for. The game type and the campaign progression stay:
    // a campaign's next scenario starts with a reset and reads the
    // progression afterwards.
    void ClearCampaignState();
    // ClearCampaignState, the campaign progression dropped and the game
    // type standard again.
    void ResetAll();

    // When the campaign names a next scenario and a world exists, a new
    // in-memory archive "CampaignProgressionInfo" replaces the last one and
    // the world writes what its local player carries into it
    // (CWorld::SaveCampaignProgression). 1 when written.
    int SaveCampaignProgression();
    bool HasCampaignProgression() const { return m_CampaignProgression != nullptr; }
    // Borrowed; null when none is kept. The next chapter's start rewinds it
    // (ResetForLoad) and reads it.
    CSaveArchive* GetCampaignProgression() const { return m_CampaignProgression.get(); }
    // The archive handed over, for a caller that tears the ended game down
    // and gives it back (SetCampaignProgression) for the next chapter.
    std::unique_ptr<CSaveArchive> TakeCampaignProgression();
    void SetCampaignProgression(std::unique_ptr<CSaveArchive> progression);
    void ClearCampaignProgression();

    // The scenario the shell starts once the ended game's frame is over.
    // 0 (with an "ERROR: " line) for a name no campaign def has.
    int RequestNextScenario(const char* name);
    // The name asked for, emptied; empty when none was.
    std::string TakeNextScenario();
    bool HasNextScenario() const { return !m_NextScenario.empty(); }

    // ---- The networked game ----
    // No password until one is set: a built-in one would let anyone who
    // knows it into every game hosted without one.
    void SetGamePassword(const char* password) { m_GamePassword = password != nullptr ? password : ""; }
    const std::string& GetGamePassword() const { return m_GamePassword; }
    bool HasGamePassword() const { return !m_GamePassword.empty(); }
    void SetGameName(const char* name) { m_GameName = name != nullptr ? name : ""; }
    const std::string& GetGameName() const { return m_GameName; }
    // The number every game message header carries.
    int32_t GetMultiplayerGameNumber() const { return m_GameNumber; }
    void SetMultiplayerGameNumber(int32_t number) { m_GameNumber = number; }

    // ---- Forwarders to the current map settings ----
    // Empty without map settings.
    std::string GetMapFileName() const;
    // Nothing without map settings.
    void SetMapFile(const char* file, int32_t flag);

private:
    std::atomic<bool> m_InProgress{false};
    std::atomic<bool> m_MultiplayerHost{false};
    std::atomic<bool> m_WorldRunning{false};
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_EditorRunning{false};
    std::atomic<int32_t> m_GameType{GAME_STANDARD};
    CGameSettings* m_GameSettings = nullptr;        // one reference
    CMapSettings* m_MapSettings = nullptr;          // one reference
    CMapSettings* m_PendingMapSettings = nullptr;   // one reference
    // Read on every campaign rule the game asks (tile yields among them).
    std::atomic<CCampaignDef*> m_Campaign{nullptr};
    bool m_Tutorial = false;
    std::string m_GamePassword;
    std::string m_GameName = DEFAULT_GAME_NAME;
    int32_t m_GameNumber = 0;
    std::string m_NextScenario;
    std::unique_ptr<CSaveArchive> m_CampaignProgression;
};

// The shell's game context: never null, lives for the whole run.
CGameContext& GetShellGameContext();

// What a saved game carries of the game being played. A loaded game's type
// becomes the shell context's; a type other than campaign drops the
// context's campaign.
void ApplyLoadedGameType(int32_t gameType);
// The internal name of the installed context's campaign; empty without one.
std::string GetCurrentCampaignName();
// Makes the named campaign the shell context's; false when it does not
// exist.
bool SelectCurrentCampaign(const std::string& name);
