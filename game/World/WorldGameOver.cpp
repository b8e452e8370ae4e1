/*
 * Decides when the game is over, records each major faction's result and shows the ending.
 * GameEndState carries the decision: CheckGameOver or one of the win, lose and retire methods sets
 * it, RecordGameResult turns an outcome into score codes, and ShowGameOver reads the state to pick
 * the log line, movie, next campaign scenario or game-over window. The state must be set before
 * ShowGameOver is called, or it runs CheckGameOver itself and returns 0 if nothing is decided. The
 * turn-limit methods at the end pick the strongest player and supply the limit.
 */
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"

#include <vector>

namespace
{
// Game type of the quick-battle and scenario runs that end at their first test.
constexpr int32_t GAME_TYPE_ENDS_AT_ONCE = 8;
// Victory conditions ContinueAfterTurnLimit switches off.
constexpr int32_t LAST_VICTORY_CONDITION = 8;
// These number the map settings' victory options and are separate from the OUTCOME_ values. They
// lie within 0 to LAST_VICTORY_CONDITION, so ContinueAfterTurnLimit switches them all off.
constexpr int32_t VICTORY_ID_CONQUEST = 1;
constexpr int32_t VICTORY_ID_QUEST = 3;
constexpr int32_t VICTORY_ID_SPELL = 4;
constexpr int32_t VICTORY_ID_DIPLOMACY = 5;
constexpr const char* DEFAULT_CAMPAIGN_OUTRO = "Movies/Campaign_Book1_Outro.mkv";

struct SOutcomeShow
{
    int32_t outcome;
    const char* logLine;
    // Null when the outcome has no fixed movie; ShowGameOver chooses the campaign's itself.
    const char* movie;
};

const SOutcomeShow OUTCOME_SHOWS[] = {
    {CWorld::OUTCOME_DEFEAT, "GAME OVER CONDITION LOSS", "movies/K_Defeat.mkv"},
    {CWorld::OUTCOME_CONQUEST, "GAME OVER VICTORY CONQUEST", "movies/K_MilitaryVictory.mkv"},
    {CWorld::OUTCOME_CAMPAIGN, "GAME OVER VICTORY CAMPAIGN", nullptr},
    {CWorld::OUTCOME_QUEST, "GAME OVER VICTORY QUEST", "movies/K_QuestVictory.mkv"},
    {CWorld::OUTCOME_SPELL, "GAME OVER VICTORY SPELL", "movies/K_MagicVictory.mkv"},
    {CWorld::OUTCOME_DIPLOMACY, "GAME OVER VICTORY DIPLOMACY", "movies/K_DiplomacyVictory.mkv"},
    {CWorld::OUTCOME_TURN_LIMIT, "GAME OVER VICTORY TURNLIMIT", "movies/K_TurnLimitVictory.mkv"},
};

// Null for an outcome without a row, such as OUTCOME_RETIRED: ShowGameOver then logs and plays
// nothing but still goes on to its window.
const SOutcomeShow* FindOutcomeShow(int32_t outcome)
{
    for (const SOutcomeShow& show : OUTCOME_SHOWS) {
        if (show.outcome == outcome) {
            return &show;
        }
    }
    return nullptr;
}

bool IsCampaignGame()
{
    return GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN;
}

bool HasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}
}

// A null player counts as not living, so callers may pass an empty slot or a missing local player
// untested.
bool CWorld::IsPlayerLiving(const CPlayer* player)
{
    return player != nullptr && player->IsDead() == 0;
}

// Without map settings every condition counts as enabled.
int32_t CWorld::IsVictoryConditionEnabled(int32_t conditionId) const
{
    if (MapSettings == nullptr) {
        return 1;
    }
    return MapSettings->GetVictoryOption(conditionId) != 0 ? 1 : 0;
}

// Returns 1 once the game is decided. A networked game is judged on the host across the teams;
// other games are judged from the local player's side, with defeat tested before the victories.
int CWorld::CheckGameOver()
{
    const IGameContext& context = GetGameContext();
    const int32_t gameType = context.GetGameType();

    if (gameType == IGameContext::GAME_NETWORKED) {
        if (GameEndState != OUTCOME_RUNNING) {
            return 1;
        }
        // A client does not judge the game: it answers 1 only after its GameEndState has left
        // OUTCOME_RUNNING.
        if (!context.IsHost()) {
            return 0;
        }
        std::vector<const CPlayer*> living;
        int32_t humans = 0;
        for (const CPlayer* player : Players) {
            if (IsPlayerLiving(player) && IsMajorFactionPlayer(player)) {
                living.push_back(player);
                humans += player->IsHuman() != 0 ? 1 : 0;
            }
        }
        int32_t winningTeam = -1;
        bool decided = false;
        // Also takes the case of nobody living, since humans is then 0; the else branch can
        // therefore rely on living.front(). With several computer players left and no human, no
        // team is named and the survivors win by being alive.
        if (living.size() == 1 || humans == 0) {
            winningTeam = living.size() == 1 ? living.front()->GetTeam() : -1;
            decided = true;
        } else {
            const int32_t team = living.front()->GetTeam();
            // Team -1 means no team, so players who share it are not allies. Living teams 2, 2, 2
            // decide the game for team 2; 2, 2, 3 or -1, -1 let it go on.
            decided = team != -1;
            for (const CPlayer* player : living) {
                decided = decided && player->GetTeam() == team;
            }
            winningTeam = team;
        }
        if (!decided) {
            return 0;
        }
        RecordGameResult(OUTCOME_CONQUEST, winningTeam);
        // Leaving OUTCOME_RUNNING makes the next call return early, so the result is recorded and
        // the event posted once.
        GameEndState = OUTCOME_NETWORK_DECIDED;
        PostEndOfGame();
        return 1;
    }

    if (gameType == GAME_TYPE_ENDS_AT_ONCE) {
        RecordGameResult(OUTCOME_CONQUEST, -1);
        return 1;
    }

    const CPlayer* local = GetLocalPlayer();
    if (!IsPlayerLiving(local)) {
        GameEndState = OUTCOME_DEFEAT;
        // OUTCOME_CONQUEST has no fixed code in RecordGameResult, so each player is scored by its
        // own survival and the dead local player gets 0.
        RecordGameResult(OUTCOME_CONQUEST, -1);
        return 1;
    }
    const IGameEndShell& shell = GetGameEndShell();
    // Such a campaign skips the conquest and diplomacy tests below, but the defeat test above has
    // already been applied.
    if (gameType == IGameContext::GAME_CAMPAIGN && shell.HasCampaignDefinition() &&
        !shell.AllowsNormalVictories()) {
        return 0;
    }
    int32_t others = 0;
    int32_t allied = 0;
    for (const CPlayer* player : Players) {
        if (player == local || !IsPlayerLiving(player) || !IsMajorFactionPlayer(player)) {
            continue;
        }
        ++others;
        allied += player->IsAlliedWith(local->GetPlayerIndex()) ? 1 : 0;
    }
    if (others == 0 && IsVictoryConditionEnabled(VICTORY_ID_CONQUEST)) {
        GameEndState = OUTCOME_CONQUEST;
        RecordGameResult(OUTCOME_CONQUEST, -1);
        return 1;
    }
    // Without others > 0, a lone survivor in a game with conquest switched off would pass as 0
    // allied of 0 others and win by diplomacy.
    if (others > 0 && allied == others && IsVictoryConditionEnabled(VICTORY_ID_DIPLOMACY)) {
        GameEndState = OUTCOME_DIPLOMACY;
        RecordGameResult(OUTCOME_DIPLOMACY, -1);
        return 1;
    }
    return 0;
}

int CWorld::ShowGameOver()
{
    IGameEndShell& shell = GetGameEndShell();
    shell.SetMapCursor("Arrow.png");
    if (GameEndState == OUTCOME_RUNNING && CheckGameOver() == 0) {
        return 0;
    }
    // The toggle flips the flag, so calling it with auto turn off would switch it on and end the
    // local turn.
    if (AutoTurn != 0) {
        ToggleAutoTurn();
    }
    shell.SetGameInProgress(0);

    // Read only now because the CheckGameOver call above may have just set it.
    const int32_t outcome = GameEndState;
    if (const SOutcomeShow* show = FindOutcomeShow(outcome)) {
        EchoDebugMessage("%s", show->logLine);
        const char* movie = show->movie;
        if (outcome == OUTCOME_CAMPAIGN) {
            movie = nullptr;
            if (IsCampaignGame() && shell.HasCampaignDefinition()) {
                const char* outro = shell.GetCampaignText("OutroMovie");
                movie = HasText(outro) ? outro : DEFAULT_CAMPAIGN_OUTRO;
            }
        }
        if (movie != nullptr) {
            shell.PlayFullScreenMovie(movie);
        }
    }

    if (outcome != OUTCOME_DEFEAT && outcome != OUTCOME_RETIRED && shell.HasCampaignDefinition()) {
        const char* next = shell.GetCampaignText("NextCampaignScenario");
        // A next scenario that cannot start ends the campaign here: the
        // game-over window rather than nothing at all.
        if (HasText(next) && shell.StartNextCampaignScenario(next) != 0) {
            return 1;
        }
    }
    shell.ShowGameOverWindow(outcome, LocalPlayerIndex);
    return 1;
}

// Works in two ways. An outcome with a code gives that code to the local player and 0 to the other
// major factions; for the rest code stays -1 and each player gets 1 or 0 by survival or team.
// winningTeam matters only in the second way.
void CWorld::RecordGameResult(int32_t outcome, int32_t winningTeam)
{
    IGameEndShell& shell = GetGameEndShell();
    const CPlayer* local = GetLocalPlayer();

    int32_t code = -1;
    switch (outcome) {
    case OUTCOME_CAMPAIGN:
    case OUTCOME_QUEST:
    case OUTCOME_SPELL:
    case OUTCOME_DIPLOMACY:
        code = outcome;
        break;
    case OUTCOME_TURN_LIMIT:
        code = 8;
        break;
    case OUTCOME_RETIRED:
        code = 7;
        break;
    default:
        break;
    }

    for (CPlayer* player : Players) {
        if (player == nullptr || !IsMajorFactionPlayer(player)) {
            continue;
        }
        if (code != -1) {
            if (player == local) {
                ComputeFinalScore(player, code);
                shell.AwardGameResultAchievements(code);
            } else {
                ComputeFinalScore(player, 0);
            }
            continue;
        }
        const int32_t team = player->GetTeam();
        // With winningTeam 2, a dead player of team 2 still wins. The test for -1 keeps dead
        // players without a team from matching a winningTeam of -1.
        const bool won = IsPlayerLiving(player) || (team != -1 && team == winningTeam);
        const int32_t playerCode = won ? 1 : 0;
        ComputeFinalScore(player, playerCode);
        if (player == local) {
            shell.AwardGameResultAchievements(playerCode);
        }
    }
}

// A dead local player turns the win into a loss, and the call still returns 1 because the campaign
// has ended either way.
int CWorld::WinCampaign()
{
    if (!IsCampaignGame() || GameEndState != OUTCOME_RUNNING || !GetGameEndShell().IsGameInProgress()) {
        return 0;
    }
    if (!IsPlayerLiving(GetLocalPlayer())) {
        LoseCampaign();
        return 1;
    }
    GameEndState = OUTCOME_CAMPAIGN;
    RecordGameResult(OUTCOME_CAMPAIGN, -1);
    GetGameEndShell().UpdateCampaignProgression();
    return 1;
}

int CWorld::LoseCampaign()
{
    if (!IsCampaignGame()) {
        return 0;
    }
    GameEndState = OUTCOME_DEFEAT;
    RecordGameResult(OUTCOME_CONQUEST, -1);
    return 1;
}

// Sets and records the outcome without showing it; a later ShowGameOver finds the state decided
// and skips its own check.
int CWorld::WinByQuest()
{
    if (!IsVictoryConditionEnabled(VICTORY_ID_QUEST)) {
        return 0;
    }
    if (IsPlayerLiving(GetLocalPlayer())) {
        GameEndState = OUTCOME_QUEST;
        RecordGameResult(OUTCOME_QUEST, -1);
    } else {
        GameEndState = OUTCOME_DEFEAT;
        RecordGameResult(OUTCOME_CONQUEST, -1);
    }
    return 1;
}

int CWorld::WinBySpell(int32_t playerIndex)
{
    if (!IsVictoryConditionEnabled(VICTORY_ID_SPELL)) {
        return 0;
    }
    // Another player's spell is the local player's defeat. The test for a negative index keeps -1
    // from matching a LocalPlayerIndex of -1 when there is no local player.
    if (playerIndex >= 0 && playerIndex == LocalPlayerIndex && IsPlayerLiving(GetLocalPlayer())) {
        GameEndState = OUTCOME_SPELL;
        RecordGameResult(OUTCOME_SPELL, -1);
    } else {
        GameEndState = OUTCOME_DEFEAT;
        RecordGameResult(OUTCOME_DEFEAT, -1);
    }
    return 1;
}

int CWorld::Retire()
{
    GameEndState = OUTCOME_RETIRED;
    RecordGameResult(OUTCOME_TURN_LIMIT, -1);
    return ShowGameOver();
}

// With the options off, CheckGameOver finds no conquest or diplomacy victory and the quest and
// spell wins return 0, but the local player's death still ends the game.
void CWorld::ContinueAfterTurnLimit()
{
    if (MapSettings != nullptr) {
        for (int32_t condition = 0; condition <= LAST_VICTORY_CONDITION; ++condition) {
            MapSettings->SetVictoryOption(condition, 0);
        }
    }
    EndTurnState = 2;
}

int CWorld::EndGameAtTurnLimit()
{
    // Without a local player both indexes would be -1 and compare equal:
    // nobody is there to win.
    const bool localStrongest = GetLocalPlayer() != nullptr && LocalPlayerIndex == GetStrongestPlayerIndex();
    GameEndState = localStrongest ? OUTCOME_TURN_LIMIT : OUTCOME_DEFEAT;
    RecordGameResult(OUTCOME_TURN_LIMIT, -1);
    return ShowGameOver();
}

// Returns a position in Players, or -1 when no living major faction rates above 0. A tie goes to
// the earlier player: ratings 40, 55, 55 give 1.
int32_t CWorld::GetStrongestPlayerIndex() const
{
    float best = 0.0f;
    int32_t bestIndex = -1;
    for (size_t i = 0; i < Players.size(); ++i) {
        const CPlayer* player = Players[i];
        if (!IsPlayerLiving(player) || !IsMajorFactionPlayer(player)) {
            continue;
        }
        const float rating = float(player->GetPowerRating());
        if (rating > best) {
            best = rating;
            bestIndex = int32_t(i);
        }
    }
    return bestIndex;
}

// An override above 0 wins even in a campaign or the tutorial, which otherwise get -1, as does a
// game without global definitions.
int32_t CWorld::GetGamePacingValue() const
{
    if (TurnLimitOverride > 0) {
        return TurnLimitOverride;
    }
    if (IsCampaignGame() || GetGameEndShell().IsTutorial()) {
        return -1;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return -1;
    }
    const int32_t pacing = MapSettings != nullptr ? MapSettings->GetGamePacing() : COrvaneDefs::PACING_NORMAL;
    return defs->GetPacedTurnLimit(pacing);
}

// Returns the new state, 1 for on and 0 for off.
int CWorld::ToggleAutoTurn()
{
    AutoTurn = AutoTurn != 0 ? 0 : 1;
    // Switching on only ends the local turn; the sovereign stays where it
    // stands (moving it to a fixed tile was a test aid, not a rule).
    if (AutoTurn != 0) {
        GetGameEndShell().EndLocalTurnFromMainWindow();
    }
    return AutoTurn;
}
