#pragma once

#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameEndShell.h"

// The program's own answers to what the game model asks of the screens, the
// sound and the shell (IGamePresentation) and at the start and end of a
// game (IGameEndShell). What needs no window acts now: the main screen's
// refresh mark, the interface sounds' choice of sound, the game-in-progress
// flag, the end-of-game achievements and the local player's turn button.
// Message boxes, mini cut-scenes, the game's popups and full-screen movies
// are requests to the game's popup manager (OrvanePopupManager.h).
// Sounds and music play on the sound system (ShellSound.h). What a window
// or the movie player must show waits for that class; until then it shows
// nothing, as the null presentation does.
// The developer programs and the tests keep the recording presentation
// (RecordingPresentation.h).
//
// Threads: the game thread, as both interfaces.
class CShellPresentation final : public IGamePresentation
{
public:
    void ShowMessageBox(const char* title, const char* text, const char* picture, int32_t showNext) override;
    // The computer-player message window (AIMessageOpeners.h): a notice,
    // the tutorial campaign adviser's notice with its help page (Watch and
    // Skip, over the popup showing), a computer player's message and the
    // notice of a caravan turned away at war.
    void ShowAIMessage(const char* title, const char* text, const char* picture) override;
    void ShowNamedAIMessage(const char* title, const char* text, const char* picture, const char* helpPage) override;
    void ShowPlayerMessageWindow(int32_t playerIndex, const char* text, CUnit* unit) override;
    void ShowCaravanRejectedAtWar(CCity* city) override;
    // Sets the main game window's rebuild mark (InterfaceFlags.h); on the
    // game thread while the battle screen shows, its active unit's card and
    // actions are refreshed too (CTacticalWnd::RefreshActiveState).
    void RequestMainScreenRefresh() override;
    void RequestTaxRateScreensRefresh() override;
    // The ledger's RefreshEnchantments or RefreshEconomy, while it shows.
    void RequestKingdomLedgerRefresh(int32_t what) override;
    void ResetMainScreenPanels() override;
    // The kingdom report's victory page, when it shows.
    void RefreshSpellVictoryDisplay() override;
    void RequestMapViewRefresh() override;
    // Both mark the city details screen for a refresh at its next update
    // when it shows (that very city, for the second); any thread.
    void RequestCityViewRefresh() override;
    void NotifyCityDetailsChanged(const CCity* city) override;
    // Any thread: the main game window's mark for its terrain window.
    void OnTileChanged(int32_t x, int32_t y) override;
    // The side panels of the main game screen (ShellPresentationSidePanels.cpp);
    // from any thread, run on the game thread.
    void OnPlayerTurnStateChanged(int32_t playerIndex) override;
    void OnPlayerTurnRequested(int32_t playerIndex) override;
    void OnPlayerLeftGame(int32_t playerIndex) override;
    void OnPlayerKilled(int32_t playerIndex) override;
    void OnPlayerPowerRatingChanged(int32_t playerIndex) override;
    void OnPlayerRelationsChanged(int32_t playerIndex) override;
    // The tutorial popup (popup kind 78) queues the tutorial (OpenTutorialPopup).
    void OpenLoreBookTutorialPage(const char* tutorialName) override;
    // The lore-book popup on the map object (OpenLoreBookForObject,
    // ShellPresentationLoreBook.cpp).
    void OpenLoreBookEntry(CBasicGameObject* subject) override;
    // RefreshLoreBookPopup.
    void RefreshLoreBook() override;
    // The help window's article on the local player's technology, the
    // improvement type or the spell, right behind the screen asking
    // (OpenHelpOnTech and its kin, ShellPresentationLoreBook.cpp).
    void OpenLoreBookForTech(const char* techName) override;
    void OpenLoreBookForImprovementType(const char* typeName) override;
    void OpenLoreBookForSpell(const char* spellName) override;
    // The sound system's Play with the loop count flagA and the cross-fade
    // flag flagB; from another thread it is queued for the game thread's
    // frame. Nothing without a sound system.
    void PlaySound(const char* name, int32_t flagA, int32_t flagB) override;
    // One of "Click_Paper_1".."5" (InterfaceSounds.h).
    void PlayPaperClickSound() override;
    // The sound system's layered music: the cue's group with the loop count
    // flag (0 endless), and its layers' close-when-silent flag. From another
    // thread both are queued for the game thread's frame, and the play
    // answers 0 as its outcome is not known yet.
    int32_t PlayLayeredMusicGroup(const char* cueName, int32_t flag) override;
    void FlagMusicGroupLayers(const char* cueName, int32_t value) override;
    void ShakeCamera(float durationSeconds, float strength, float delaySeconds, int32_t worldMap) override;
    void SetWorldLightOverride(const SWorldLightOverride& light) override;
    // The mini cut-scene popup (kind 45, ShellPresentationCutScenes.cpp): a
    // first-time scene's texts tagged for its player (the fallen side's
    // movie for a fallen faction), and a cut-scene message as it is given.
    void ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene, CBasicGameObject* unit) override;
    void ShowCutSceneMessage(const char* cutScene, const char* title, const char* body, const char* extra) override;
    // The book windows (ShellPresentationBooks.cpp, ChooseCampaignBookPopup).
    void ShowCampaignBook(CGameTriggerResult_OpenCampaignBook* book, int32_t journal) override;
    // ---- The conversation popup (popup kind 43, ConversationPopupWnd.h;
    // ShellPresentationConversations.cpp): each queues its payload; nothing
    // without the window or the popup manager ----
    void OpenConversationPopup(const char* topic, int32_t speakerIndex, int32_t listenerIndex) override;
    void OpenConversationPopupAboutUnit(const char* topic, int32_t speakerIndex, int32_t listenerIndex,
                                        CUnit* unit) override;
    void OpenRequestAttackConversation(int32_t speakerIndex, int32_t listenerIndex, int32_t targetIndex,
                                       int32_t gold) override;
    void ShowSimpleConversation(int32_t playerIndex, const char* text, const char* answer, const char* background,
                                CUnit* unit, const char* music) override;
    // The quest's choice; closed unchosen, the quest hears -1.
    void ShowQuestChoicePopup(const SQuestChoicePopup& popup) override;
    // The HUD badges (HUDManager.h).
    bool AreCityBannersHidden() const override;
    int32_t UpdateHUDTextureForCity(int32_t cityId) override;
    void RemoveCityHUD(int32_t cityId) override;
    void InitializeHUD() override;
    int32_t UpdateHPHUDTextureForUnit(int32_t objectId) override;
    // ---- The tactical battle screen and its map view (TacticalWnd.h,
    // TacticalMapViewWindow.h; ShellPresentationTactical.cpp) ----
    // The battle screen's combat texts take the text (ForwardTacticalCombatText,
    // TacticalBattleView.h); 0 when no battle has them. From another thread
    // the text is queued for the game thread's frame (1).
    int32_t SpawnCombatText(const SCombatTextRecord& text) override;
    // The tactical map view's scene, where the texts' quads hang; null
    // without a view.
    IScene* GetTacticalMapViewScene() const override;
    // Popup kind 70 with the running battle's entry: 1 when the screen
    // exists (it starts the battle once it has its data). 0 without a
    // screen and with instant battles: the battle is fought unshown.
    int32_t OpenTacticalBattleScreen(CUnit* attacker, CUnit* defender) override;
    void FrameTacticalBattle() override;
    // The screen exists and neither it nor a window holding it is hidden.
    bool IsTacticalScreenShown() const override;
    // The screen's strip and active card while it is shown; the battle
    // screen's processes (TacticalBattleScreenProcesses.h) either way.
    void RefreshTacticalScreen() override;
    // The processes let go, and the map view lets go of the battlefield
    // (its graphics, the effect set and the world's fog) while the battle
    // map's mapper still stands.
    void ClearTacticalScreen() override;
    // The screen's battle Hide, then the main game window (popup kind 59);
    // the battle's hit-point badges and combat texts go with the screen.
    void CloseTacticalBattleScreen() override;
    bool GetTacticalPlaybackSpeed(float& speed) const override;
    // 0 while the shown screen's battlefield is not built, which holds the
    // battle; then the units' marked states count as drawn (the view's own
    // update tick draws them).
    int32_t UpdateTacticalScreen(float seconds) override;
    // The screen's turn-card capacity once its controls are made.
    int32_t GetTacticalTurnCardCount() const override;
    void FocusTacticalCameraOnUnit(CBasicGameObject* object, int32_t flag) override;
    void OnTacticalUnitsChanged() override;
    void RefreshTacticalView() override;
    void RefreshTacticalViewAfterExchange(CBasicGameObject* attacker, CBasicGameObject* defender) override;
    void RefreshTacticalHoverInfo() override;
    void RefreshTacticalUnitDisplay(CBasicGameObject* unit) override;
    int32_t BeginTacticalSpellCast(CBasicGameObject* unit, const char* spellName) override;
    void EndTacticalSpellTargeting(CBasicGameObject* unit) override;
    void OnTacticalUnitFinishedMoving(CBasicGameObject* unit) override;
    void SetTacticalViewMode(int32_t mode) override;
    void OpenUnitDetailsImmediate(CUnit* unit) override;
    void OpenTacticalSpellBook(CBasicGameObject* unit) override;
    MWin* GetTacticalMapView() const override;
    MWin* GetTacticalTurnOrderList() const override;
    int32_t GetTacticalTurnOrderEntryHeight() const override;
    void ShowTacticalTurnUnit(CBasicGameObject* unit) override;
    void HandleTacticalInitiativeEvent(InitiativeEvent* event) override;
    void SetTacticalMapGraphics(const SMapGraphicInitData& record) override;
    // The tactical processes: the exchange of blows plays as a chain of
    // processes (TacticalExchange.h), on the game thread.
    bool StartMeleeAttackAnimation(CBasicGameObject* attacker, CBasicGameObject* defender) override;
    // ---- The world map view (MainMapViewWindow.h) ----
    bool HasWorldMapView() const override;
    // The world view's or the tactical view's "camera_shake" at the
    // strength; nothing without that view.
    void SetMapViewCameraShake(int32_t worldMap, int32_t on, float strength) override;
    // The tile centred at once, a running camera tour stopped.
    void CentreMainMapView(int32_t x, int32_t y) override;
    bool IsMainMapViewShown() const override;
    // The battle initiation window (popup kind 37, BattleInitiationWnd.h)
    // for the entry, after the "To Arms!" box when the local player
    // defends; 1 once queued, 0 without the window or the popup manager.
    int32_t OpenBattleInitiation(CBattleEntry* entry) override;
    // The popup manager's battle hold (COrvanePopupManager::SetBattleHold).
    void SetBattlePopupFlag(int32_t on) override;
    // Any thread: the view's ground as its last move left it.
    bool IsObjectOnScreen(const CBasicGameObject* object) const override;
    int32_t FinishInitMapGfx(int32_t view) override;
    // ---- The map editor window (MapEditorWnd.h): its loading text, its
    // world released, a map file it was asked for loaded (pending work, so
    // the start waits a frame), shown, and its world built; the map-ready
    // flag. Nothing (not shown) without the window.
    void PrepareMapEditorWindow() override;
    void PrepareMapEditorNewMap() override;
    bool IsMapEditorWorkPending() const override;
    bool IsMapEditorWindowShown() const override;
    void StartMapEditorMap() override;
    void SetMapEditorGraphicsReady(int32_t ready) override;
    // ---- The tile editor window (TileEditorWnd.h): there (shown or not);
    // its start ends with the loading text hidden and the view shown.
    bool HasTileEditorWindow() const override;
    void StartTileEditor() override;
    // On the world map: the view's selection, with keepSelection as its
    // skip of the selection sound. While the tactical screen shows, the
    // tactical view's, once its graphics are built.
    void SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection) override;
    int32_t DeselectObjectOnMap(CBasicGameObject* unit, int32_t removeFromList) override;
    // ---- The main game window's selection (MainGameWnd.h); nothing
    // without the window ----
    // While the tactical screen shows, the battle screen forgets its action
    // unit (CTacticalWnd::ClearActionUnit) instead.
    void ClearSelection() override;
    // The unit's row of the unit list selected.
    void MarkUnitListEntry(CBasicGameObject* unit) override;
    // Its row leaves the unit list; the selected unit leaves the selection.
    void OnLocalUnitGoing(CBasicGameObject* unit, int32_t selected) override;
    // A city leaving the local player leaves the selection too.
    void OnLocalCityGoing(CCity* city) override;
    // The unit list built again (it may be the selected city's or army's).
    void OnLocalUnitAdded(CBasicGameObject* unit) override;
    // ---- The main game window's empire tree (EmpireTreeNotifications.h);
    // nothing without the window or for another player than the local one ----
    // The object of that kind and id (a quest by its instance, an area by
    // its key) gets its entry; an id that finds nothing is warned about.
    void AddEmpireTreeEntry(int32_t playerIndex, int32_t kind, int32_t objectId, const char* text) override;
    // The quest's card shows it anew, or leaves once the quest is over.
    void UpdateQuestInEmpireTree(int32_t playerIndex, int32_t instance) override;
    void OnWildlandsAreaCleared(int32_t areaID) override;
    void AddCityToLocalScreens(CCity* city) override;
    void OnLocalUnitJoined(CUnit* unit, CUnit* armyLeader, CCity* city) override;
    void RebuildEmpireTree() override;
    // Recorded as a deferred panel change of that kind (DeferredPanelUpdates.h),
    // which the main game window applies at its next update.
    void RequestObjectPanelRefresh(CBasicGameObject* object, int32_t section) override;
    // RefreshTrainUnitWindowIfShown on the game thread.
    void RequestTrainUnitWindowRefresh() override;
    // On the game thread: a change recorded on another thread waits for it.
    void ApplyObjectPanelChanges(CBasicGameObject* object, const std::vector<int32_t>& kinds) override;
    // The selection's panels for its current context kind.
    void RefreshSelectionPanels() override;
    void RefreshBuildListIfShown() override;
    float GetMainMapZoomFraction() const override;
    void RevealResourceHoards(CDataDefObject* resourceType) override;
    void RefreshFactionPowerWnd() override;
    // ---- The main game window's notice list (CMainGameWnd::AddNotice and
    // the rest); nothing without the window. The notices may come from a
    // computer player's thread; what reads the list waits for the game thread.
    // With a game in progress only.
    void ShowReportItem(CReportItem* item, int32_t showNow) override;
    void RemoveTileReports(int32_t x, int32_t y, int32_t category) override;
    // A plain notice (PostTextNotice); the subject is its picture when it
    // names one.
    void ShowTextReportItem(const char* text, const char* subject) override;
    // "ExplorationEnded" of the table "ReportItem" with the unit's name.
    void ShowExplorationEndedNotice(CBasicGameObject* unit) override;
    void FinishNoticesList() override;
    // The battle report (popup kind 38, BattleResolutionWnd.h) next in the
    // queue, over the tactical screen after a tactical battle; its Done
    // ends that battle. Without the window or the popup manager a tactical
    // battle closes itself once its units are idle
    // (CTacticalBattle::CloseOnceIdle), which brings the world map back.
    void OpenBattleResolution(CBattleResults* results, int32_t tactical) override;
    // The battle is acted out by the chain of quick battle processes
    // (QuickBattleAnimation.h), started on the game thread; completed at
    // once when the chain cannot be added, or with instant battles set.
    void StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results) override;
    // The portrait generator's (PortraitGenerator.h).
    int GeneratePortraitIfNeeded(CUnit* unit, std::string& name, int force) override;
    int GeneratePortraitForUnitType(CUnitType* type, int32_t owner, int champion, std::string& name) override;
    void PreparePortraitGenerator() override;
    // ---- The action screens (ShellPresentationActions.cpp): each action
    // to its screen's opener, a confirmation or name box to its kind's
    // raiser (the proposal, the renames, the disband and the raze). ----
    // The caster's choice of the target's spirits (OpenStealSpiritChoice).
    void ShowStealSpiritChoice(CUnit* caster, CUnit* target) override;
    // The city's level-up window (OpenCityLevelUp).
    void ShowCityLevelUp(CCity* city) override;
    // The unit's level-up window at the level reached (OpenLevelUpWnd).
    void QueueUnitLevelUp(CUnit* unit, int32_t level) override;
    // The research level-up popup for the local player's learned technology
    // (OpenResearchLevelUp); another player's is left out.
    void ShowResearchLearnedPopup(int32_t playerIndex, CTechData* tech) override;
    // The recruit window for the champion offered to the player.
    void ShowRecruitNPCChoicePopup(CUnit* champion, int32_t playerIndex) override;
    void OpenUnitActionScreen(CUnit* unit, int32_t action, int32_t playerIndex) override;
    void OpenCityActionScreen(CCity* city, int32_t action) override;
    void OpenImprovementActionScreen(CBasicGameObject* improvement, int32_t action) override;
    // The trophy window queued (OpenMonsterTrophy, OpenQuestTrophy); 1 once
    // queued.
    int32_t OpenTrophyWindow(CAbilityBonusOption* trophy, const char* sourceName, int32_t questTrophy) override;
    // ---- The message boxes the game model raises (ShellPresentationBoxes.cpp):
    // each its kind's raiser, which queues the record behind the popups
    // waiting ----
    // The conquered city's box (ShowConqueredCity).
    void ShowConqueredCityMessage(CCity* city, int32_t newOwner) override;
    // The research reminder (ShowSetResearchPath), for the local player only.
    void ShowSetResearchPathMessage(int32_t playerIndex) override;
    // The newborn's name box (AskNameChild, popup kind 63).
    void ShowNameChildPopup(CDynastyMember* child, int32_t female) override;
    // The offered marriage (ShowQuestMarriageProposal); nothing without a text.
    void ShowMarriageProposalPopup(int32_t playerIndex, const char* text) override;
    // The received item's box (OfferReceivedItem); nothing for an object
    // that is not a unit.
    void ShowReceivedItemPopup(CGameItem* item, CBasicGameObject* unit) override;
    // The injury report (ShowInjuryReport, popup kind 64), also for a
    // notice without an injury (0): it then shows no injury part.
    void ShowUnitNotice(int32_t objectId, const char* title, const char* text, int32_t injuryId) override;
    // ---- Quest reports and treaty proposals (ShellPresentationQuests.cpp) ----
    // The treaty proposal popup (kind 73, OpenTradeProposal): the first
    // term the gold offered, the second the gold asked.
    void ShowTreatyProposal(const char* topic, const char* treatyName, int32_t offeringPlayer, int32_t targetPlayer,
                            int32_t treatyId, float firstTerm, float secondTerm) override;
    // The quest cut-scene popup (kind 44) for the long form, the quest
    // popup (kind 68) for the short one unless its text is over 80
    // characters (OpenQuestReport); valueB is the show-text flag.
    void ShowQuestPopup(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                        int32_t valueB) override;
    void ShowQuestNotice(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                         int32_t valueB) override;
    // The campaign objectives popup (kind 80, ShellPresentationCampaign.cpp,
    // OpenCampaignObjectives) for the local player's quest of that name:
    // the map centred on the target tile as it opens, and on the quest
    // unit's tile on Done, when the target tile is set.
    void ShowQuestConditionPopup(const char* questName, const char* objectiveText, int32_t targetX, int32_t targetY,
                                 int32_t unitX, int32_t unitY) override;
};

// Developer programs compare a game against the same game with its quick
// battles completed at once, as without a screen. Off by default.
// With it set, tactical battles are fought unshown too (no battle screen
// opens; both sides are played by the tactical AI).
void SetInstantQuickBattles(bool instant);
bool AreQuickBattlesInstant();

class CShellGameEndShell final : public IGameEndShell
{
public:
    // Whether the world runs (the shell context's flag).
    bool IsGameInProgress() const override;
    // Setting it wakes the computer-player thread, which waits for it.
    void SetGameInProgress(int32_t inProgress) override;
    void PlayFullScreenMovie(const char* path) override;
    void ShowGameOverWindow(int32_t outcome, int32_t localPlayerIndex) override;
    // The world's local player earns the achievements of the result
    // (Achievements.h).
    void AwardGameResultAchievements(int32_t resultCode) override;
    // The turn button's press without the button: unless the local player
    // has lost or already ended its turn, the sound "click_equip" and the
    // request of its new turn (its units with orders move first).
    void EndLocalTurnFromMainWindow() override;
    // The draw manager's cursor of that image in "Gfx\\Cursors\\Default",
    // made again only when the image differs from the one shown.
    void SetMapCursor(const char* imageName) override;
    void QueuePopup(int32_t popupId) override;
    void RefreshMainGameWindowForTurn() override;
    // The loading screen's bar (CLoadingWnd::AdvanceProgress): one frame.
    void AdvanceLoadingScreen(int32_t steps) override;
    // The shell's pump: a frame and one window message.
    void PumpMessages() override;
};

// Installs both for the program's game; Remove puts the defaults back.
void InstallShellPresentation();
void RemoveShellPresentation();
