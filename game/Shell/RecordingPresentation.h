#pragma once

#include "engine/RecordingEffectManager.h"
#include "game/Shell/IGamePresentation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A game presentation that shows nothing and writes down every call, for
// the tests and the developer programs that report what a game would have
// shown. Its effect manager (m_Effects) records into the same list, so that
// one list holds every presentation call in order. Each call is one line: its name, a blank, then
// its arguments joined by '|' ("ShowAIMessage Title|Text|Gold.png",
// "ShakeCamera 2|0.5|0|1", "StartEffect Burst|1,0,2").
//
// Threads: the game thread.
class CRecordingPresentation : public IGamePresentation
{
public:
    void ShowMessageBox(const char* title, const char* text, const char* picture, int32_t showNext) override;
    void ShowAIMessage(const char* title, const char* text, const char* picture) override;
    void RequestMainScreenRefresh() override;
    void RequestTaxRateScreensRefresh() override;
    // "RequestKingdomLedgerRefresh <what>".
    void RequestKingdomLedgerRefresh(int32_t what) override;
    void RequestMapViewRefresh() override;
    void OnPlayerTurnStateChanged(int32_t playerIndex) override;
    // "OpenLoreBookTutorialPage <tutorial name>".
    void OpenLoreBookTutorialPage(const char* tutorialName) override;
    // "OpenLoreBookForTech <name>", "OpenLoreBookForImprovementType <name>",
    // "OpenLoreBookForSpell <name>".
    void OpenLoreBookForTech(const char* techName) override;
    void OpenLoreBookForImprovementType(const char* typeName) override;
    void OpenLoreBookForSpell(const char* spellName) override;
    // "RefreshSpellVictoryDisplay".
    void RefreshSpellVictoryDisplay() override;
    void PlaySound(const char* name, int32_t flagA, int32_t flagB) override;
    // "PlayPaperClickSound".
    void PlayPaperClickSound() override;
    void ShakeCamera(float durationSeconds, float strength, float delaySeconds, int32_t worldMap) override;
    void CentreMainMapView(int32_t x, int32_t y) override;
    void SetWorldLightOverride(const SWorldLightOverride& light) override;
    void ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene, CBasicGameObject* unit) override;
    // "OnLocalUnitGoing <object id>|<selected>".
    void OnLocalUnitGoing(CBasicGameObject* unit, int32_t selected) override;
    void ClearSelection() override;
    // "ShowReportItem <text>|<category>|<medallion>|<showNow>".
    void ShowReportItem(CReportItem* item, int32_t showNow) override;
    void OnPlayerLeftGame(int32_t playerIndex) override;
    void OnPlayerKilled(int32_t playerIndex) override;
    void RemoveTileReports(int32_t x, int32_t y, int32_t category) override;
    // "PlaceTileReportMarker <image>|<x>|<y>".
    void PlaceTileReportMarker(CReportItem* item, const char* image, int32_t x, int32_t y) override;
    // "ShowStatusMessage <text>", "HideStatusMessage",
    // "ShowNamedAIMessage <title>|<text>|<picture>|<help page>".
    void ShowStatusMessage(const char* text) override;
    void HideStatusMessage() override;
    void ShowNamedAIMessage(const char* title, const char* text, const char* picture, const char* helpPage) override;
    // "ShowResearchLearnedPopup <player>|<tech internal name or empty>".
    void ShowResearchLearnedPopup(int32_t playerIndex, CTechData* tech) override;
    void RevealResourceHoards(CDataDefObject* resourceType) override;
    // "ApplyObjectPanelChanges <object id>|<kind,kind,...>",
    // "RefreshSelectionPanels", "FinishNoticesList".
    void ApplyObjectPanelChanges(CBasicGameObject* object, const std::vector<int32_t>& kinds) override;
    void RefreshSelectionPanels() override;
    void FinishNoticesList() override;

    // "ShowSetResearchPathMessage <player>".
    void ShowSetResearchPathMessage(int32_t playerIndex) override;
    // "ShowCutSceneMessage <cut-scene>|<title>|<body>|<extra>".
    void ShowCutSceneMessage(const char* cutScene, const char* title, const char* body, const char* extra) override;
    // "ShowSimpleConversation <player>|<text>|<answer>|<background>|<unit id or -1>|<music>".
    void ShowSimpleConversation(int32_t playerIndex, const char* text, const char* answer, const char* background,
                                CUnit* unit, const char* music) override;
    // "ShowCampaignBook <book internal name>|<journal>".
    void ShowCampaignBook(CGameTriggerResult_OpenCampaignBook* book, int32_t journal) override;

    // Player identity and cities: the text and subject.
    // "ShowConqueredCityMessage <city name>|<new owner>".
    void ShowConqueredCityMessage(CCity* city, int32_t newOwner) override;
    void ShowTextReportItem(const char* text, const char* subject) override;
    // Answers m_MusicAnswer.
    int32_t PlayLayeredMusicGroup(const char* cueName, int32_t flag) override;
    void FlagMusicGroupLayers(const char* cueName, int32_t value) override;
    // "SelectObjectOnMap <object id>|<centre>|<force>|<keep>"; the view's
    // selection (m_SelectedObjectID) becomes that id.
    void SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection) override;
    // "MarkUnitListEntry <object id>".
    void MarkUnitListEntry(CBasicGameObject* unit) override;

    // Player events: "AddEmpireTreeEntry <player>|<kind>|<id>|<text>",
    // "OnPlayerPowerRatingChanged <player>", "ShowPioneerImprovementMessage
    // <improvement id>|<unit id>", "RequestCityViewRefresh".
    void AddEmpireTreeEntry(int32_t playerIndex, int32_t kind, int32_t objectId, const char* text) override;
    void OnPlayerPowerRatingChanged(int32_t playerIndex) override;
    void ShowPioneerImprovementMessage(CBasicGameObject* improvement, CBasicGameObject* unit) override;
    void RequestCityViewRefresh() override;
    // "AddCityToLocalScreens <city id>".
    void AddCityToLocalScreens(CCity* city) override;

    // Diplomacy: "ShowPlayerMessageWindow <player>|<text>|<unit id or -1>",
    // "ShowTreatyProposal <topic>|<treaty>|<offering>|<target>|<id>|<a>|<b>".
    void ShowPlayerMessageWindow(int32_t playerIndex, const char* text, CUnit* unit) override;
    // "ShowCaravanRejectedAtWar <city id or -1>".
    void ShowCaravanRejectedAtWar(CCity* city) override;
    // "OpenConversationPopup <topic>|<speaker>|<listener>",
    // "OpenRequestAttackConversation <speaker>|<listener>|<target>|<gold>".
    void OpenConversationPopup(const char* topic, int32_t speakerIndex, int32_t listenerIndex) override;
    // "ShowRecruitNPCChoicePopup <unit id>|<player>".
    void ShowRecruitNPCChoicePopup(CUnit* champion, int32_t playerIndex) override;
    void OpenRequestAttackConversation(int32_t speakerIndex, int32_t listenerIndex, int32_t targetIndex,
                                       int32_t gold) override;
    void ShowTreatyProposal(const char* topic, const char* treatyName, int32_t offeringPlayer, int32_t targetPlayer,
                            int32_t treatyId, float firstTerm, float secondTerm) override;
    // Dynasty: "ShowNameChildPopup <child name>|<female>",
    // "ShowMarriageProposalPopup <player>|<text>".
    void ShowNameChildPopup(CDynastyMember* child, int32_t female) override;
    void ShowMarriageProposalPopup(int32_t playerIndex, const char* text) override;
    // Unit actions: "OpenUnitActionScreen <unit id or -1>|<action>|<player>".
    void OpenUnitActionScreen(CUnit* unit, int32_t action, int32_t playerIndex) override;
    // City actions: "OpenCityActionScreen <city name>|<action>".
    void OpenCityActionScreen(CCity* city, int32_t action) override;
    // "OpenTrophyWindow <trophy internal name>|<source>|<quest trophy>",
    // answering m_TrophyWindowAnswer.
    int32_t OpenTrophyWindow(CAbilityBonusOption* trophy, const char* sourceName, int32_t questTrophy) override;
    // Battles: "OpenBattleInitiation <battle id>" answering
    // m_BattleInitiationAnswer; "SetBattlePopupFlag <on>"; the map view
    // answers m_MainMapViewShown, not recorded.
    int32_t OpenBattleInitiation(CBattleEntry* entry) override;
    bool IsMainMapViewShown() const override { return m_MainMapViewShown; }
    void SetBattlePopupFlag(int32_t on) override;
    // Quests: "ShowQuestPopup <player>|<instance>|<text>|<a>|<b>", the same
    // for "ShowQuestNotice", "ShowQuestConditionPopup <quest>|<objective>|
    // <target x>|<target y>|<unit x>|<unit y>", "ShowQuestChoicePopup
    // <title>|<instance>|<choice>:<available>|...", "UpdateQuestInEmpireTree
    // <player>|<instance>".
    void ShowQuestPopup(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                        int32_t valueB) override;
    void ShowQuestNotice(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                         int32_t valueB) override;
    void ShowQuestConditionPopup(const char* questName, const char* objectiveText, int32_t targetX, int32_t targetY,
                                 int32_t unitX, int32_t unitY) override;
    void ShowQuestChoicePopup(const SQuestChoicePopup& popup) override;
    void UpdateQuestInEmpireTree(int32_t playerIndex, int32_t instance) override;
    // Battles: "OpenBattleResolution <outcome>|<tactical>";
    // "StartQuickBattleAnimation <attacker id>|<defender id>|<outcome>",
    // then the battle completes at once as without a screen;
    // IsTacticalScreenShown answers m_TacticalScreenShown, not recorded.
    void OpenBattleResolution(CBattleResults* results, int32_t tactical) override;
    void StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results) override;
    bool IsTacticalScreenShown() const override { return m_TacticalScreenShown; }
    // Quick battle processes: the zoom answers m_MainMapZoomFraction, not recorded.
    float GetMainMapZoomFraction() const override { return m_MainMapZoomFraction; }
    // The tactical screen: "OpenTacticalBattleScreen <attacker id>|<defender
    // id>", "RefreshTacticalScreen", "ClearTacticalScreen",
    // "CloseTacticalBattleScreen"; the speed answers m_TacticalSpeed when
    // m_TacticalScreenShown, not recorded. A shown screen starts the battle
    // itself: the open answers m_TacticalScreenShown.
    int32_t OpenTacticalBattleScreen(CUnit* attacker, CUnit* defender) override;
    void RefreshTacticalScreen() override;
    void ClearTacticalScreen() override;
    void CloseTacticalBattleScreen() override;
    bool GetTacticalPlaybackSpeed(float& speed) const override;
    // "UpdateHPHUDTextureForUnit <object id>"; 1.
    int32_t UpdateHPHUDTextureForUnit(int32_t objectId) override;

    // "SpawnCombatText <object id>|<text>|<r,g,b>|<r,g,b>|<style>"; 1.
    int32_t SpawnCombatText(const SCombatTextRecord& text) override;
    // m_TacticalMapViewScene, not recorded.
    IScene* GetTacticalMapViewScene() const override { return m_TacticalMapViewScene; }
    // "FocusTacticalCameraOnUnit <object id>|<flag>".
    void FocusTacticalCameraOnUnit(CBasicGameObject* object, int32_t flag) override;
    // "OnTacticalUnitsChanged".
    void OnTacticalUnitsChanged() override { Record("OnTacticalUnitsChanged", {}); }
    // "BeginTacticalSpellCast <object id>|<spell>"; answers 0 (no view to
    // pick a target on). "EndTacticalSpellTargeting <object id>",
    // "OnTacticalUnitFinishedMoving <object id>".
    int32_t BeginTacticalSpellCast(CBasicGameObject* unit, const char* spellName) override;
    void EndTacticalSpellTargeting(CBasicGameObject* unit) override;
    void OnTacticalUnitFinishedMoving(CBasicGameObject* unit) override;

    // Camera shake, interface and editor start-up processes:
    // "SetMapViewCameraShake <world map>|<on>|<strength>",
    // "RefreshFactionPowerWnd", "PrepareMapEditorWindow",
    // "PrepareMapEditorNewMap", "StartMapEditorMap", "StartTileEditor"; the
    // queries answer the fields below, not recorded.
    bool HasWorldMapView() const override { return m_WorldMapViewExists; }
    void SetMapViewCameraShake(int32_t worldMap, int32_t on, float strength) override;
    void RefreshFactionPowerWnd() override { Record("RefreshFactionPowerWnd", {}); }
    void PrepareMapEditorWindow() override { Record("PrepareMapEditorWindow", {}); }
    void PrepareMapEditorNewMap() override { Record("PrepareMapEditorNewMap", {}); }
    bool IsMapEditorWorkPending() const override { return m_MapEditorWorkPending; }
    bool IsMapEditorWindowShown() const override { return m_MapEditorWindowShown; }
    void StartMapEditorMap() override { Record("StartMapEditorMap", {}); }
    bool HasTileEditorWindow() const override { return m_TileEditorWindowExists; }
    void StartTileEditor() override { Record("StartTileEditor", {}); }

    // Tactical battle processes: "RefreshTacticalViewAfterExchange
    // <attacker id>|<defender id>", "RefreshTacticalHoverInfo",
    // "ShowTacticalTurnUnit <object id>", "HandleTacticalInitiativeEvent
    // <kind>|<turn>" (-1 for none, each); the windows and the entry height
    // answer the fields below, not recorded.
    MWin* GetTacticalMapView() const override { return m_TacticalMapView; }
    MWin* GetTacticalTurnOrderList() const override { return m_TacticalTurnOrderList; }
    int32_t GetTacticalTurnOrderEntryHeight() const override { return m_TacticalTurnOrderEntryHeight; }
    void RefreshTacticalViewAfterExchange(CBasicGameObject* attacker, CBasicGameObject* defender) override;
    void RefreshTacticalHoverInfo() override { Record("RefreshTacticalHoverInfo", {}); }
    void ShowTacticalTurnUnit(CBasicGameObject* unit) override;
    void HandleTacticalInitiativeEvent(InitiativeEvent* event) override;

    // How many calls of that name were recorded.
    size_t Count(const std::string& name) const;

    std::vector<std::string> m_Calls;
    // The effect manager's calls join m_Calls ("StartEffect Burst|1,0,2").
    CRecordingEffectManager m_Effects{&m_Calls};
    int32_t m_MusicAnswer = 1;
    int32_t m_SelectedObjectID = -1;
    int32_t m_BattleInitiationAnswer = 1;
    int32_t m_TrophyWindowAnswer = 1;
    // Spell effect processes: "RefreshTacticalUnitDisplay <object id>".
    void RefreshTacticalUnitDisplay(CBasicGameObject* unit) override;

    bool m_MainMapViewShown = false;
    bool m_TacticalScreenShown = false;
    float m_TacticalSpeed = 1.0f;
    // The combat texts' scene: borrowed, null (no tactical map view) by default.
    IScene* m_TacticalMapViewScene = nullptr;
    // The battle screen's windows: borrowed, null (none) by default.
    MWin* m_TacticalMapView = nullptr;
    MWin* m_TacticalTurnOrderList = nullptr;
    int32_t m_TacticalTurnOrderEntryHeight = 0;
    // The editor start-up and camera shake queries' answers.
    bool m_WorldMapViewExists = true;
    bool m_MapEditorWorkPending = false;
    bool m_MapEditorWindowShown = false;
    bool m_TileEditorWindowExists = false;
    float m_MainMapZoomFraction = 0.0f;

private:
    void Record(const char* name, const std::vector<std::string>& arguments);
};

// Installs a recording presentation (and effect manager) for one scope and
// puts the defaults back.
class CScopedRecordingPresentation
{
public:
    CScopedRecordingPresentation();
    ~CScopedRecordingPresentation();
    CScopedRecordingPresentation(const CScopedRecordingPresentation&) = delete;
    CScopedRecordingPresentation& operator=(const CScopedRecordingPresentation&) = delete;

    CRecordingPresentation m_Presentation;
};
