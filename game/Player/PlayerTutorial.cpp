// First-time events, the tutorial's hooks in the player's actions and the
// local player's start-of-turn prompts (research path, city level-ups).
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Player/TechManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* FIRST_RESEARCH_TRACK = "FirstResearchTrack";
// The research prompt waits for the player's first turns to pass.
constexpr int32_t FIRST_RESEARCH_TURN = 2;
constexpr int32_t FIRST_RESEARCH_TURN_CAMPAIGN = 4;
// The tutorial map's tile of the champion's goodie hut.
constexpr int32_t TUTORIAL_HUT_COLUMN = 35;
constexpr int32_t TUTORIAL_HUT_ROW = 31;
constexpr int32_t TUTORIAL_HUT_CREATION_VALUE = 9;
}

void CPlayer::RecordFirstTimeEvent(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    const auto at = std::lower_bound(m_FirstTimeEventsSeen.begin(), m_FirstTimeEventsSeen.end(), name,
                                     [](const std::string& entry, const char* key) {
                                         return std::strcmp(entry.c_str(), key) < 0;
                                     });
    m_FirstTimeEventsSeen.insert(at, name);
}

void CPlayer::TriggerFirstTimeEvent(const CMiniCutSceneData* scene, CPlayer* otherPlayer, CUnit* unit,
                                    const char* extra)
{
    if (scene == nullptr) {
        return;
    }
    const std::string& eventName = scene->GetTextTag();
    const std::string& titleName = scene->GetTitleTag();
    // Each side has its own cut-scene; a player without a faction takes the
    // kingdom's.
    const std::string& cutScene = IsEmpire() ? scene->GetFallenCutScene() : scene->GetKingdomCutScene();
    const std::string key = "FirstTimeEvent_" + eventName + "_" + cutScene;
    if (HasSeenFirstTimeEvent(key.c_str())) {
        return;
    }
    ShowTaggedCutSceneMessage(cutScene.c_str(), titleName.c_str(), eventName.c_str(), otherPlayer, unit, extra);
    RecordFirstTimeEvent(key.c_str());
}

void CPlayer::CheckFirstResearchTrack()
{
    if (HasSeenFirstTimeEvent(FIRST_RESEARCH_TRACK)) {
        return;
    }
    if (m_TechManager != nullptr && !m_TechManager->GetResearchQueue().empty()) {
        // The player chose a path without being asked.
        RecordFirstTimeEvent(FIRST_RESEARCH_TRACK);
        return;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || world->IsAutoTurnEnabled() != 0) {
        return;
    }
    const int32_t firstTurn = GetGameContext().IsCampaign() ? FIRST_RESEARCH_TURN_CAMPAIGN : FIRST_RESEARCH_TURN;
    if (world->TurnNumber < firstTurn || GetResearchPerTurn(0, nullptr) <= 0.0f) {
        return;
    }
    RecordFirstTimeEvent(FIRST_RESEARCH_TRACK);
    GetGamePresentation().ShowSetResearchPathMessage(m_PlayerIndex);
}

void CPlayer::ShowPendingCityLevelUps()
{
    std::vector<CCity*> pending;
    {
        CRecursiveLockGuard hold(m_CityLock);
        for (CCity* city : m_Cities) {
            if (city != nullptr && city->HasPendingLevelUp() != 0 && city->IsLevelUpShown() == 0) {
                city->AddRef();
                pending.push_back(city);
            }
        }
    }
    IGamePresentation& presentation = GetGamePresentation();
    for (CCity* city : pending) {
        // The flag stays until the bonus is applied: a game saved before the
        // choice offers it again when loaded. Shown once a session.
        presentation.ShowCityLevelUp(city);
        city->SetLevelUpShown(1);
        OpenTutorialPage("FIRST_CITY_LEVEL_UP", m_PlayerIndex, nullptr);
        city->Release();
    }
}

void CPlayer::ReportIronMineToTutorial(const CImprovement* improvement) const
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->IsLoadingGame != 0 || !IsLocalPlayer() || !GetGameEndShell().IsTutorial()) {
        return;
    }
    const char* typeName = improvement != nullptr ? improvement->GetTypeInternalName() : nullptr;
    if (typeName == nullptr || !platform::EqualsNoCase(typeName, "IronMine")) {
        return;
    }
    // The mine brings iron into the territory and is the mine itself: the
    // first step is reached, the second completed.
    world->OnTutorialPhase("TutorialPhase_IronInTerritory", 0);
    world->OnTutorialPhase("TutorialPhase_BuiltIronMine", 1);
    SmartPtr<CGoodieHutType> hut;
    hut.Attach(FindGoodieHutType("Champion_Kingdom1"));
    if (hut.Get() != nullptr) {
        const char* hutName = GetGameText("Tutorial", "ChampionGoodieHut");
        world->PostSpawnGoodieHut(hutName != nullptr ? hutName : "", TUTORIAL_HUT_COLUMN, TUTORIAL_HUT_ROW,
                                  hut->GetInternalName(), TUTORIAL_HUT_CREATION_VALUE, 0, -1);
    }
}

void CPlayer::ReportResearchToTutorial(const char* techName) const
{
    CWorld* world = GetWorld();
    if (techName == nullptr || world == nullptr || !IsLocalPlayer() || !GetGameEndShell().IsTutorial()) {
        return;
    }
    // Both names raise the same phase: the tutorial's tree names its mining
    // research apart.
    if (platform::EqualsNoCase(techName, "Mining") || platform::EqualsNoCase(techName, "Refined_Production_Tutorial")) {
        world->OnTutorialPhase("TutorialPhase_SetMiningToResearch", 1);
    }
}
