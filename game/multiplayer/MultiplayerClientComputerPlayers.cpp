#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/multiplayer/MultiplayerMessages.h"

#include <algorithm>

// The computer players of an online game: the host seats them from the
// definitions, every player keeps the same records and the service lists them.

namespace
{
constexpr const char* AI_RECORD_ARCHIVE = "AIPlayer";
} // namespace

int CMultiplayerClient::MakeAIPlayerRecord(SMPAddAIPlayerBody& body) const
{
    SmartPtr<CAIPlayerData> definition;
    definition.Attach(FindAIPlayerDataByID(int32_t(body.servicePlayerId)));
    if (!definition) {
        EchoDebugMessage("ERROR: CMultiplayerClient: no computer player of id %lu to seat",
                         static_cast<unsigned long>(body.servicePlayerId));
        return 0;
    }
    // A copy: the definition's kept values belong to no one game.
    CAIPlayerData seated;
    seated.SetKeepAlive(0);
    seated.SetField("DisplayName", definition->GetDisplayName().c_str());
    seated.SetField("ID", std::to_string(definition->GetID()).c_str());
    seated.SetField("Level", std::to_string(definition->GetLevel()).c_str());
    seated.SetField("Faction", definition->GetFaction().c_str());
    seated.SetTeamValue(int32_t(body.allyId));
    seated.SetFurtherValue(int32_t(body.championId));
    CSaveArchive archive(AI_RECORD_ARCHIVE, GetSaveVersion(), GAME_BUILD_NUMBER, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (seated.Save(&archive) == 0 || archive.GetBuffer(&bytes, &length) == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: computer player %lu could not be written",
                         static_cast<unsigned long>(body.servicePlayerId));
        return 0;
    }
    body.record.assign(bytes, bytes + length);
    return 1;
}

int CMultiplayerClient::OnAddAIPlayer(const SMPAddAIPlayerBody& body)
{
    // 1.
    if (body.record.empty()) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a computer player message without its record; ignored");
        return 0;
    }
    CSaveArchive archive(AI_RECORD_ARCHIVE, GetSaveVersion(), GAME_BUILD_NUMBER, 0);
    SmartPtr<CAIPlayerData> computer(new CAIPlayerData());
    computer->SetKeepAlive(0);
    if (!archive.OpenFromMemory(body.record.data(), body.record.size(), 0, 1) || computer->Load(&archive) == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the record of computer player %lu does not read; nothing "
                         "added",
                         static_cast<unsigned long>(body.servicePlayerId));
        return 0;
    }
    // 2. The service's player record, with the allegiance rule of the
    // computer player's faction.
    const std::string name = computer->GetDisplayName();
    int32_t team = 0;
    int32_t entity = 0;
    if (CFactionConfig* faction = FindFactionByName(computer->GetFaction().c_str())) {
        GetFactionMatchIdentity(faction, team, entity);
        faction->Release();
    }
    SQLNPlayerData record;
    record.name = name.c_str();
    record.playerId = uint32_t(computer->GetID());
    record.teamId = uint32_t(team);
    record.reserved = -1;
    record.factionId = uint32_t(entity);
    record.league = uint32_t(computer->GetLevel());
    record.allyId = uint32_t(computer->GetTeamValue());
    record.champion = uint32_t(computer->GetFurtherValue());

    // 3. The game settings are the game thread's; a guest hears on the
    // engine thread.
    RunOnGameThread([faction = computer->GetFaction(), team = computer->GetTeamValue()]() {
        if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
            settings->RemoveComputerPlayerByFaction(faction.c_str());
            settings->AddComputerPlayer(faction.c_str(), "", "", team);
        }
    });

    // 4.
    {
        CRecursiveLockGuard hold(m_ComputerPlayersLock);
        auto same = std::find_if(m_ComputerPlayers.begin(), m_ComputerPlayers.end(),
                                 [&computer](const CAIPlayerData* listed) {
                                     return listed != nullptr && listed->GetID() == computer->GetID();
                                 });
        if (same != m_ComputerPlayers.end()) {
            {
                CRecursiveLockGuard service(m_ServiceLock);
                QLNRemoveAIPlayerA((*same)->GetDisplayName().c_str());
            }
            (*same)->Release();
            m_ComputerPlayers.erase(same);
        }
        computer->AddRef();
        m_ComputerPlayers.push_back(computer.Get());
        CRecursiveLockGuard service(m_ServiceLock);
        QLNAddAIPlayerExA(&record);
    }

    // 5.
    if (IsLocalHost() != 0) {
        PokeGameUpdate();
    }
    MarkLobbyPlayerListForRefresh();
    UpdateStartButton();
    return 1;
}
