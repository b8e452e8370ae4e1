#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CBasicGameObject;
class CBattleEntry;
class CBattleResults;
class CGameItem;
class CDataDefObject;
class CCity;
class CMiniCutSceneData;
class CReportItem;
class CDynastyMember;
class CGameTriggerResult_OpenCampaignBook;
class CTechData;
class CUnit;
class CUnitType;
class InitiativeEvent;
class MWin;
class IScene;
struct SMapGraphicInitData;
struct SModifierResult;

// The choice popup of a quest objective: the quest's title, the
// objective's choice text and pictures, the instance it answers for, and per
// choice its text and whether it can be taken.
struct SQuestChoicePopup
{
    const char* title = nullptr;
    const char* choiceText = nullptr;
    const char* medallion = nullptr;
    const char* frame = nullptr;
    const char* background = nullptr;
    int32_t playerIndex = -1;
    int32_t instance = -1;
    std::vector<std::string> choices;
    std::vector<int32_t> available;
};

// An RGBA colour of the world light, each channel 0..1.
struct SPresentationColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// A temporary world light, as a spell sets it for its cast: each colour
// takes effect only where its present flag is set, the rest of the light
// stays as it is.
struct SWorldLightOverride
{
    float timeSeconds = 0.0f;
    SPresentationColor ambient;
    SPresentationColor diffuse;
    SPresentationColor rim0;
    SPresentationColor rim1;
    int32_t hasAmbient = 0;
    int32_t hasDiffuse = 0;
    int32_t hasRim0 = 0;
    int32_t hasRim1 = 0;
};

// A short text floating over a battle object in the tactical view, as the
// battle screen's combat text manager queues it: the object's id, the text
// as shown, its start and end colours (red, green, blue, each 0..1) and its
// style, the motion kind of its text process (0 to 11: 0 plain, 2 damage,
// 6 evaded, 9 critical melee hit; CombatTextProcess.h).
struct SCombatTextRecord
{
    static constexpr int32_t STYLE_PLAIN = 0;
    static constexpr int32_t STYLE_DAMAGE = 2;
    static constexpr int32_t STYLE_EVADED = 6;
    static constexpr int32_t STYLE_CRITICAL = 9;

    int32_t objectId = -1;
    std::string text;
    float first[3] = {1.0f, 1.0f, 1.0f};
    float second[3] = {1.0f, 1.0f, 1.0f};
    int32_t style = STYLE_PLAIN;
};

// Everything the game model asks of the screens, the sound and the camera:
// messages and notices, refreshes of the main screens, tutorial pages,
// sounds, camera shakes, the world light and mini cut-scenes. The model
// never reaches a window itself; it calls this interface, which the screens
// and the renderer implement. Effects go through IEffectManager
// (engine/IEffectManager.h) and scene nodes through ISceneSink
// (engine/ISceneSink.h); those two are not repeated here.
//
// Texts are passed as they are shown: the caller takes them from the string
// tables (GetGameText, game/World/GameText.h).
//
// Without an installed implementation the null presentation answers: it
// shows and plays nothing. Autoplay and the
// developer tools run on it; tests install a recording double.
//
// Threads: the game thread calls; the installer installs before and
// uninstalls after every caller runs.
class IGamePresentation
{
public:
    virtual ~IGamePresentation() = default;

    // --- messages and notices ---
    // A message box with a title, a text and a picture file (null for none).
    // With showNext it opens over the popup showing now, else it waits its
    // turn. Nothing without a text.
    virtual void ShowMessageBox(const char* title, const char* text, const char* picture, int32_t showNext) = 0;
    // The computer-player message window.
    virtual void ShowAIMessage(const char* title, const char* text, const char* picture) = 0;
    // The main game screen rebuilds its panels at its next update.
    virtual void RequestMainScreenRefresh() = 0;
    // The screens that show a tax rate, besides the main game screen.
    virtual void RequestTaxRateScreensRefresh() = 0;
    virtual void RequestMapViewRefresh() = 0;
    // The main game screen's view of a player's end-of-turn state in a
    // multiplayer game.
    virtual void OnPlayerTurnStateChanged(int32_t playerIndex) = 0;
    // A guest hears that the player asked to end its turn (the host marks
    // the turn ended; the guest's copy of the flag waits for the next turn).
    virtual void OnPlayerTurnRequested(int32_t playerIndex) { OnPlayerTurnStateChanged(playerIndex); }

    // --- tutorial pages ---
    // The tutorial popup (popup kind 78) shows the hint of the tutorial of
    // that internal name; its Watch button opens the lore book's page. The
    // model has already decided that the page is due and marked it seen
    // (OpenTutorialPage, game/Triggers/TutorialPages.h).
    // Nothing by default.
    virtual void OpenLoreBookTutorialPage(const char* /*tutorialName*/) {}

    // --- sounds ---
    // A named sound effect without position; the flags are the sound
    // system's (1, 1 for game sounds).
    virtual void PlaySound(const char* name, int32_t flagA, int32_t flagB) = 0;
    // The interface's own paper click (a unit clicked that has no sound of
    // its own). Nothing by default.
    virtual void PlayPaperClickSound() {}

    // --- camera and light ---
    // Shakes the world-map view (worldMap 1) or the tactical view (0) for
    // durationSeconds at strength, starting after delaySeconds.
    virtual void ShakeCamera(float durationSeconds, float strength, float delaySeconds, int32_t worldMap) = 0;
    // Centres the main map view on the tile (the local player's start).
    // Nothing by default.
    virtual void CentreMainMapView(int32_t /*x*/, int32_t /*y*/) {}
    virtual void SetWorldLightOverride(const SWorldLightOverride& light) = 0;

    // --- cut-scenes ---
    // The first-encounter cut-scene of a definition (a spell, an improvement)
    // for the player, about the unit when one is given. The scene is
    // borrowed for the call.
    virtual void ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene, CBasicGameObject* unit) = 0;

    // --- main screen lists ---
    // A wildlands area was conquered: the main screen's empire list drops
    // its entry. Nothing by default.
    virtual void OnWildlandsAreaCleared(int32_t areaID) {}

    // --- lore book ---
    // Opens the lore-book entry of a map object (a hoard, a hut) for the
    // local player. Nothing by default.
    virtual void OpenLoreBookEntry(CBasicGameObject* subject) {}
    // A map object or a city was renamed: the lore book's page on display
    // shows the new name. Nothing by default.
    virtual void RefreshLoreBook() {}
    // Opens the lore-book page of a technology, an improvement type or a
    // spell, by internal name (the research tab's Help button and details
    // rows). Nothing by default.
    virtual void OpenLoreBookForTech(const char* /*techName*/) {}
    // A channelled spell that wins the game ended or was called off: the
    // screens showing the spell victory's state read it again. Nothing by
    // default.
    virtual void RefreshSpellVictoryDisplay() {}
    virtual void OpenLoreBookForImprovementType(const char* /*typeName*/) {}
    virtual void OpenLoreBookForSpell(const char* /*spellName*/) {}

    // --- the local player's units ---
    // A unit of the local player is taken out of play: the main game screen
    // drops it from its lists; selected 1 when it was the selected unit (the
    // selection portrait is refreshed). Nothing by default.
    virtual void OnLocalUnitGoing(CBasicGameObject* /*unit*/, int32_t /*selected*/) {}
    // --- players leaving ---
    // The main game screen's selection is cleared. Nothing by default.
    virtual void ClearSelection() {}
    // A game starts afresh: the main game screen empties its lists, its
    // notices and its selection. Nothing by default.
    virtual void ResetMainScreenPanels() {}
    // A turn report entry for the main game screen's notice list, shown at
    // once with showNow; the screen takes its own reference. Nothing by
    // default.
    virtual void ShowReportItem(CReportItem* item, int32_t showNow) {}
    // A player left a multiplayer game. Nothing by default.
    virtual void OnPlayerLeftGame(int32_t playerIndex) {}
    // A player was removed from the game (killed): the screens forget what
    // they keep of it (the kingdom report's lore book its players).
    // Nothing by default.
    virtual void OnPlayerKilled(int32_t /*playerIndex*/) {}
    // The notice list drops its entries of the category about the tile.
    // Nothing by default.
    virtual void RemoveTileReports(int32_t x, int32_t y, int32_t category) {}
    // What stands on the tile changed (a building cleared its forest): the
    // main game screen describes the tile anew. Any thread; the caller may
    // be mid-change, so the screen only marks it. Nothing by default.
    virtual void OnTileChanged(int32_t /*x*/, int32_t /*y*/) {}

    // --- status line and tutorial campaign steps ---
    // The main game screen's status line shows the text (a tutorial step's
    // objective), or is hidden. Nothing by default.
    virtual void ShowStatusMessage(const char* /*text*/) {}
    virtual void HideStatusMessage() {}
    // The computer-player message window, queued after the popups waiting
    // and shown over the one up now, whose link opens the help page of that
    // name. Nothing by default.
    virtual void ShowNamedAIMessage(const char* /*title*/, const char* /*text*/, const char* /*picture*/,
                                    const char* /*helpPage*/) {}

    // --- music ---
    // Starts the layered music group of the cue; 1 when the group exists.
    // 0 by default (no music).
    virtual int32_t PlayLayeredMusicGroup(const char* /*cueName*/, int32_t /*flag*/) { return 0; }
    // Every layer of the cue's music group takes the value (1 lets the
    // group fade out under the next cue). Nothing by default.
    virtual void FlagMusicGroupLayers(const char* /*cueName*/, int32_t /*value*/) {}

    // --- selection on the map on screen ---
    // The model keeps the selection on the sector mapper and tells the
    // screens through these (game/Shell/MapSelection.h); the model itself
    // calls those functions, never these.
    // The map view shows the object as selected (it is on the mapper's
    // selection already): centre, force and keep-selection as given to the
    // selection. Nothing by default.
    virtual void SelectObjectOnMap(CBasicGameObject* /*object*/, int32_t /*centre*/, int32_t /*force*/,
                                   int32_t /*keepSelection*/) {}
    // The main game screen marks the unit's entry in its unit list (a unit
    // in a city or an army, whose city hub or leader is selected). Nothing
    // by default.
    virtual void MarkUnitListEntry(CBasicGameObject* /*unit*/) {}

    // An explorer of the local player found nothing left to explore and its
    // directive ended: the notice list says so. Nothing by default.
    virtual void ShowExplorationEndedNotice(CBasicGameObject* /*unit*/) {}

    // --- tile reports ---
    // The main map view marks the world-map tile of a turn report entry with
    // the image, 100 units above the ground, and drops the marker with the
    // entry. Nothing by default.
    virtual void PlaceTileReportMarker(CReportItem* /*item*/, const char* /*image*/, int32_t /*x*/,
                                       int32_t /*y*/) {}

    // --- research ---
    // Queues the research-complete popup of the player for the technology
    // learned (borrowed; a popup that keeps it takes its own reference).
    // When it closes, the player's carried research points go on to the next
    // research. Nothing by default.
    virtual void ShowResearchLearnedPopup(int32_t /*playerIndex*/, CTechData* /*tech*/) {}

    // --- Player unlocks ---
    // The local player has unlocked a resource that must be unlocked to be
    // seen: the world map shows the hoards of that resource (borrowed).
    // Nothing by default.
    virtual void RevealResourceHoards(CDataDefObject* /*resourceType*/) {}

    // Enchantments, tutorial and cut-scene messages
    // The kingdom ledger refreshes the page the change concerns, when the
    // ledger is shown: LEDGER_REFRESH_ENCHANTMENTS (one of the local
    // player's enchantments ended: the enchantment totals) or
    // LEDGER_REFRESH_ECONOMY (a city razed, a unit disbanded: the economy
    // page). Nothing by default.
    static constexpr int32_t LEDGER_REFRESH_ENCHANTMENTS = 0;
    static constexpr int32_t LEDGER_REFRESH_ECONOMY = 1;
    virtual void RequestKingdomLedgerRefresh(int32_t /*what*/) {}
    // A map object's panel refreshes one section at once (section 7: the
    // building and training queues of a city's hub). Nothing by default.
    virtual void RequestObjectPanelRefresh(CBasicGameObject* /*object*/, int32_t /*section*/) {}
    // A city's training queue changed: the train unit window, when shown,
    // lists its designs again. Nothing by default.
    virtual void RequestTrainUnitWindowRefresh() {}
    // The main game window's selection panel takes in changes of the object
    // (borrowed), of the kinds of DeferredPanelUpdates.h, in one pass; an
    // empty list only marks the object. Nothing by default.
    virtual void ApplyObjectPanelChanges(CBasicGameObject* /*object*/, const std::vector<int32_t>& /*kinds*/) {}
    // The main game window refreshes its selection and its panels. Nothing
    // by default.
    virtual void RefreshSelectionPanels() {}
    // The city build list rebuilds from the model when it is shown; the
    // city, player and world listeners ask after applying an event. Nothing
    // by default.
    virtual void RefreshBuildListIfShown() {}
    // The main game window finishes its notices list while the world's
    // notices flag is set. Nothing by default.
    virtual void FinishNoticesList() {}
    // The city level-up window for a city of the local player (borrowed).
    // Nothing by default.
    virtual void ShowCityLevelUp(CCity* /*city*/) {}
    // The level-up window queued for a unit of the local player at its new
    // level (the unit borrowed). Nothing by default.
    virtual void QueueUnitLevelUp(CUnit* /*unit*/, int32_t /*level*/) {}
    // The prompt to choose a research path, for the local player. Nothing
    // by default.
    virtual void ShowSetResearchPathMessage(int32_t /*playerIndex*/) {}
    // Queues a cut-scene message popup: the cut-scene, its title and body
    // (tags filled) and an extra text (may be null). Nothing by default.
    virtual void ShowCutSceneMessage(const char* /*cutScene*/, const char* /*title*/, const char* /*body*/,
                                     const char* /*extra*/) {}
    // Scenario dialogs
    // The simple conversation popup for the player: the conversation and
    // answer texts over the background image, about the unit when one is
    // given (borrowed), with the music to play (may be empty). Nothing by
    // default.
    virtual void ShowSimpleConversation(int32_t /*playerIndex*/, const char* /*text*/, const char* /*answer*/,
                                        const char* /*background*/, CUnit* /*unit*/, const char* /*music*/) {}
    // The story book window opens on a campaign book's pages, as the
    // campaign journal (journal 1) or as the book (0); the window takes its
    // own reference. Nothing by default.
    virtual void ShowCampaignBook(CGameTriggerResult_OpenCampaignBook* /*book*/, int32_t /*journal*/) {}

    // Player identity and cities
    // A city of the local player is taken out of its lists: the main game
    // screen's city list drops it. Nothing by default.
    virtual void OnLocalCityGoing(CCity* /*city*/) {}
    // A city joins the local player's cities: the local screens list it.
    // Nothing by default.
    virtual void AddCityToLocalScreens(CCity* /*city*/) {}
    // A city changed hands by conquest and the local player took or lost it:
    // the conquered-city message for the city and its new owner. Nothing by
    // default.
    virtual void ShowConqueredCityMessage(CCity* /*city*/, int32_t /*newOwner*/) {}
    // A unit joins the local player: the main game screen lists it. Nothing
    // by default.
    virtual void OnLocalUnitAdded(CBasicGameObject* /*unit*/) {}
    // A unit of the local player joined the army of the leader, or was
    // stationed in the city (the other null): the main game screen's empire
    // tree gives it a row under that card. Nothing by default.
    virtual void OnLocalUnitJoined(CUnit* /*unit*/, CUnit* /*armyLeader*/, CCity* /*city*/) {}
    // A saved game is read whole (its armies joined again): the main game
    // screen's empire tree is filled anew. Nothing by default.
    virtual void RebuildEmpireTree() {}
    // A text line of the turn report about a subject (a city's name).
    // Nothing by default.
    virtual void ShowTextReportItem(const char* /*text*/, const char* /*subject*/) {}

    // Player events
    // The kinds of an empire-tree entry.
    static constexpr int32_t EMPIRE_TREE_UNIT = 0;
    static constexpr int32_t EMPIRE_TREE_CITY = 1;
    static constexpr int32_t EMPIRE_TREE_QUEST = 2;
    static constexpr int32_t EMPIRE_TREE_WILDLANDS = 3;
    // The player's empire tree gains one entry: the object of that kind
    // and id (a wildlands area by its key) with the text. Nothing by default.
    virtual void AddEmpireTreeEntry(int32_t /*playerIndex*/, int32_t /*kind*/, int32_t /*objectId*/,
                                    const char* /*text*/) {}
    // The main screen shows that the player's power rating changed.
    // Nothing by default.
    virtual void OnPlayerPowerRatingChanged(int32_t /*playerIndex*/) {}
    // The player's relations changed ("Event_PlayerRelationsChanged").
    // Nothing by default.
    virtual void OnPlayerRelationsChanged(int32_t /*playerIndex*/) {}
    // The local player's improvement built by a pioneer is given up to the
    // unit: its message (both borrowed). Nothing by default.
    virtual void ShowPioneerImprovementMessage(CBasicGameObject* /*improvement*/, CBasicGameObject* /*unit*/) {}
    // The local player's city view redraws its city when shown. Nothing by
    // default.
    virtual void RequestCityViewRefresh() {}
    // The city's values were recalculated: a screen showing that city
    // refreshes at its next update. Any thread (the readers of a city's
    // figures recalculate where they are). Nothing by default.
    virtual void NotifyCityDetailsChanged(const CCity* /*city*/) {}

    // Game modifiers on units
    // What a modifier did to a battle object (its damage or healing shown
    // over it). Nothing by default.
    virtual void ShowModifierResult(CBasicGameObject* /*object*/, const SModifierResult& /*result*/) {}
    // The local player's caster took the target's spirit: the window that
    // offers what to do with it. Nothing by default.
    virtual void ShowStealSpiritChoice(CUnit* /*caster*/, CUnit* /*target*/) {}
    // Diplomacy
    // Opens the conversation of that topic ("Talk_FirstContact",
    // "Talk_DeclareWar") with the speaking and the listening player.
    // Nothing by default.
    virtual void OpenConversationPopup(const char* /*topic*/, int32_t /*speakerIndex*/, int32_t /*listenerIndex*/) {}
    // The same, raised by the move of the listener's unit (borrowed), which
    // the answer lets go on or stops. As OpenConversationPopup by default.
    virtual void OpenConversationPopupAboutUnit(const char* topic, int32_t speakerIndex, int32_t listenerIndex,
                                                CUnit* /*unit*/)
    {
        OpenConversationPopup(topic, speakerIndex, listenerIndex);
    }
    // Offers the non-player champion to the player as its advisor (the
    // recruit choice). Nothing by default.
    virtual void ShowRecruitNPCChoicePopup(CUnit* /*champion*/, int32_t /*playerIndex*/) {}
    // The conversation in which the speaking player asks the listening one
    // to attack the target player for the gold. Nothing by default.
    virtual void OpenRequestAttackConversation(int32_t /*speakerIndex*/, int32_t /*listenerIndex*/,
                                               int32_t /*targetIndex*/, int32_t /*gold*/) {}

    // --- diplomacy: proposals and treaty offers ---
    // The computer-player message window from a player, with the text (its
    // tags filled) and the unit it is about. Nothing by default.
    virtual void ShowPlayerMessageWindow(int32_t /*playerIndex*/, const char* /*text*/, CUnit* /*unit*/) {}
    // The local player's caravan was turned away by the city, whose owner is
    // at war with it: the computer-player message window's notice. Nothing
    // by default.
    virtual void ShowCaravanRejectedAtWar(CCity* /*city*/) {}
    // A computer player offers the local player a treaty: the conversation
    // of the topic, with the treaty type's internal name, the offering and
    // the target player, the treaty id and the offer's two terms. Nothing
    // by default.
    virtual void ShowTreatyProposal(const char* /*topic*/, const char* /*treatyName*/, int32_t /*offeringPlayer*/,
                                    int32_t /*targetPlayer*/, int32_t /*treatyId*/, float /*firstTerm*/,
                                    float /*secondTerm*/) {}
    // Dynasty
    // The local player's box naming its newborn (popup kind 63), with the
    // child's sex. Nothing by default.
    virtual void ShowNameChildPopup(CDynastyMember* /*child*/, int32_t /*female*/) {}
    // The marriage proposal to the player's sovereign, with the proposal's
    // text. Nothing by default.
    virtual void ShowMarriageProposalPopup(int32_t /*playerIndex*/, const char* /*text*/) {}
    // City banners
    // The world map hides the cities' banners. Not hidden by default.
    virtual bool AreCityBannersHidden() const { return false; }
    // The banner texture of the city is drawn again; nonzero when it was.
    // 0 by default: nothing draws banners.
    virtual int32_t UpdateHUDTextureForCity(int32_t /*cityId*/) { return 0; }
    // The city left the game: its banner texture goes. Nothing by default.
    virtual void RemoveCityHUD(int32_t /*cityId*/) {}
    // A game starts: the windows that draw the map's badges are made.
    // Nothing by default.
    virtual void InitializeHUD() {}
    // City actions
    // The screen of a city action opens for the local player: the build
    // list (1), the training screen (2), the city details (4), the
    // diplomacy window with the owner (5; greeting "Talk_Greeting_Generic"),
    // the computer-player debug view (7), the rename popup (8), the raze
    // confirmation (9, whose confirmation calls CCity::RequestRazeCity).
    // Nothing by default.
    virtual void OpenCityActionScreen(CCity* /*city*/, int32_t /*action*/) {}
    // The window of an improvement action opens for the local player: the
    // outpost upgrade window (2) or the rename box (3). Nothing by default.
    virtual void OpenImprovementActionScreen(CBasicGameObject* /*improvement*/, int32_t /*action*/) {}
    // Personal items
    // The popup telling the local player that the unit received the item
    // (both borrowed). Nothing by default.
    virtual void ShowReceivedItemPopup(CGameItem* /*item*/, CBasicGameObject* /*unit*/) {}
    // Trophies
    // The trophy window (popup kind 75) for the local player: the trophy
    // (borrowed; a queued window takes its own reference), the name of the
    // monster or quest it came from, and questTrophy 1 for a quest's. 1
    // when the window was queued: it places the trophy in the city the
    // player picks. 0 by default: there is no window, so nobody can choose
    // and the trophy is not placed.
    virtual int32_t OpenTrophyWindow(CAbilityBonusOption* /*trophy*/, const char* /*sourceName*/,
                                     int32_t /*questTrophy*/)
    {
        return 0;
    }
    // Unit actions
    // The window or box of a unit action opens for the acting player: the
    // trade window (4 in a shop, 5 between champions), the recruit choice
    // (7), the attack-target selection (9), the diplomacy window with the
    // owner (10; greeting "Talk_Greeting_Generic"), the unit details (13 at
    // once, 20 queued), the computer-player debug view (15), the proposal
    // (17), the rename popup (26) and the disband confirmation (27, texts
    // "DisbandUnitTitle", "DisbandUnitMsg", "DisbandSubUnits" of
    // "UnitDialogMessages"; its confirmation calls CUnit::RequestDisband).
    // Nothing by default.
    virtual void OpenUnitActionScreen(CUnit* /*unit*/, int32_t /*action*/, int32_t /*playerIndex*/) {}
    // Portraits rendered for units and unit types without a picture of their
    // own (the portrait generator): the generated texture's name in name and
    // 1 when one exists or is being made. 0 by default: no portrait (a
    // headless game draws none).
    virtual int GeneratePortraitIfNeeded(CUnit* /*unit*/, std::string& /*name*/, int /*force*/) { return 0; }
    virtual int GeneratePortraitForUnitType(CUnitType* /*type*/, int32_t /*owner*/, int /*champion*/,
                                            std::string& /*name*/)
    {
        return 0;
    }
    // A world setting up a game: the portrait generator made (once; its
    // window and cache went with the last game's clear). Nothing by default.
    virtual void PreparePortraitGenerator() {}
    // A notice about one of the local player's units (a champion defeated,
    // injured or escaping): its object id, the title and text as shown, and
    // the injury suffered (its name hash, 0 for none).
    virtual void ShowUnitNotice(int32_t /*objectId*/, const char* /*title*/, const char* /*text*/,
                                int32_t /*injuryId*/) {}
    // Battles waiting on the world map
    // The battle initiation window for a pending battle (borrowed; a window
    // that stays open takes its own reference). 1 when a window opened: the
    // player answers through "Event_UnitUpdateBattle". 0 (the default) when
    // none can open: the player goes ahead unasked, as no one could answer.
    virtual int32_t OpenBattleInitiation(CBattleEntry* /*entry*/) { return 0; }
    // The main map view exists and neither it nor a window holding it is
    // hidden. Not shown by default.
    virtual bool IsMainMapViewShown() const { return false; }
    // Whether the object stands where the local player's map view shows it
    // now; any thread (a computer player's turn asks). False by default.
    virtual bool IsObjectOnScreen(const CBasicGameObject* /*object*/) const { return false; }

    // ---- The map views as the map graphic processes reach them
    // (CMapGraphicInitializationProcess, CTacticalMapGraphicInitializationProcess,
    // CFinishInitMapGfxProcess, CFinishInitTacticalMapGfxProcess,
    // CFinishMapEditorInitMapGfxProcess). By default no view exists; the
    // shell's presentation answers for the world map's view.
    static constexpr int32_t MAP_VIEW_WORLD = 0;
    static constexpr int32_t MAP_VIEW_TACTICAL = 1;
    static constexpr int32_t MAP_VIEW_EDITOR = 2;
    // What FinishInitMapGfx answers when the view does not exist.
    static constexpr int32_t MAP_VIEW_MISSING = 1;
    // The view's (a MAP_VIEW_ id) FinishInitMapGfx: 0 once its map graphics
    // are complete, negative while they are not (the world map view: while
    // any terrain of its grid has not finished). MAP_VIEW_MISSING by
    // default, as no view exists.
    virtual int32_t FinishInitMapGfx(int32_t /*view*/) { return MAP_VIEW_MISSING; }
    // The map editor window learns that its map's graphics are built.
    // Nothing by default.
    virtual void SetMapEditorGraphicsReady(int32_t /*ready*/) {}
    // The tactical map view takes its four grids and its fifth value back,
    // filled (borrowed for the call). Nothing by default.
    virtual void SetTacticalMapGraphics(const SMapGraphicInitData& /*record*/) {}
    // The popup manager's battle flag, set while a battle holds the popup
    // mark. Nothing by default.
    virtual void SetBattlePopupFlag(int32_t /*on*/) {}

    // Quests. The quest popup (long form) and the quest notice (short form)
    // of the player's quest instance, with the text (null: the quest's own
    // offer or success page) and two values; the condition popup pointing at
    // a condition's target tile (-1, -1 none) from the quest unit's tile; the
    // choice popup, whose answer comes back through
    // CPlayer::OnQuestChoiceMade; the empire tree's entry of a quest that
    // ended. Nothing by default.
    virtual void ShowQuestPopup(int32_t /*playerIndex*/, int32_t /*instance*/, const char* /*text*/,
                                int32_t /*valueA*/, int32_t /*valueB*/) {}
    virtual void ShowQuestNotice(int32_t /*playerIndex*/, int32_t /*instance*/, const char* /*text*/,
                                 int32_t /*valueA*/, int32_t /*valueB*/) {}
    virtual void ShowQuestConditionPopup(const char* /*questName*/, const char* /*objectiveText*/,
                                         int32_t /*targetX*/, int32_t /*targetY*/, int32_t /*unitX*/,
                                         int32_t /*unitY*/) {}
    virtual void ShowQuestChoicePopup(const SQuestChoicePopup& /*popup*/) {}
    virtual void UpdateQuestInEmpireTree(int32_t /*playerIndex*/, int32_t /*instance*/) {}

    // ---- Battles on the world map ----
    // The battle resolution window for a decided battle's results (held by
    // the window while it is open); tactical is 1 after a tactical battle.
    // Nothing by default.
    virtual void OpenBattleResolution(CBattleResults* /*results*/, int32_t /*tactical*/) {}
    // The quick-battle animation of attacker against defender, which
    // applies the results when it ends (CompleteQuickBattle,
    // game/Battle/QuickBattle.h). By default there is nothing to watch: the
    // battle completes at once.
    virtual void StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results);
    // The tactical screen is being shown; what waits for the end of a
    // battle goes on once it is not. false by default.
    virtual bool IsTacticalScreenShown() const { return false; }

    // ---- Quick battle processes (the acted-out quick battle's chain) ----
    // The world map camera's zoom fraction, 0 fully zoomed out to 1 fully
    // in; the attacker lunges further the closer the view. 0 by default:
    // without a world map view the attacker does not lunge.
    virtual float GetMainMapZoomFraction() const { return 0.0f; }

    // ---- Tactical battle texts and camera ----
    // Floats the text over its object; 1 when the battle's combat texts
    // took it. 0 by default, as without the tactical screen there is
    // nothing to float it over.
    virtual int32_t SpawnCombatText(const SCombatTextRecord& /*text*/) { return 0; }
    // ---- Combat texts (CCombatTextProcess) ----
    // The scene of the tactical map view, where the texts' quads hang;
    // borrowed. Null by default: there is no view, and a text runs its time
    // line unseen.
    virtual IScene* GetTacticalMapViewScene() const { return nullptr; }
    // The tactical camera turns to the battle object (flag 1: at once).
    // Nothing by default.
    virtual void FocusTacticalCameraOnUnit(CBasicGameObject* /*object*/, int32_t /*flag*/) {}
    // ---- The tactical battle screen ----
    // Opens the tactical battle screen for a battle just set up between the
    // two leaders. 1 when a screen opened: it starts the battle itself once
    // it has its data. 0 by default: nothing is shown, so the controller
    // starts the battle at once.
    virtual int32_t OpenTacticalBattleScreen(CUnit* /*attacker*/, CUnit* /*defender*/) { return 0; }
    // The battle has started on the screen: its camera takes in every unit
    // of both armies. Nothing by default.
    virtual void FrameTacticalBattle() {}
    // The screen's turn cards and panels show the battle anew (a cast, a
    // battle's end). Nothing by default.
    virtual void RefreshTacticalScreen() {}
    // The battle is taken down: the screen lets go of every unit it shows.
    virtual void ClearTacticalScreen() {}
    // The battle is closed: the world map comes back, the tactical screen is
    // hidden and the main screen's after-battle popup is queued.
    virtual void CloseTacticalBattleScreen() {}
    // The speed setting of the tactical screen; false when there is no
    // screen (the default), speed untouched.
    virtual bool GetTacticalPlaybackSpeed(float& /*speed*/) const { return false; }
    // The hit-point bar of the battle unit is drawn again; nonzero when it
    // was. 0 by default: nothing draws the bars.
    virtual int32_t UpdateHPHUDTextureForUnit(int32_t /*objectId*/) { return 0; }
    // The tactical battle's units changed (the armies were placed): the
    // tactical screen lists them again. Nothing by default.
    virtual void OnTacticalUnitsChanged() {}
    // ---- Melee in a tactical battle ----
    // The tactical map view draws the battle anew. Nothing by default.
    virtual void RefreshTacticalView() {}
    // The exchange of blows between two battle units: the swing, the hit
    // marks per troop and the counter-attack when the defender struck back.
    // true when the presentation plays it and its animations raise the
    // attack marks. false by default: there is nothing to watch, and the
    // melee code raises the marks itself once the results are applied.
    virtual bool StartMeleeAttackAnimation(CBasicGameObject* /*attacker*/, CBasicGameObject* /*defender*/)
    {
        return false;
    }
    // The map view lets go of an object the mapper's selection lost
    // (DeselectObject, MapSelection.h; removeFromList: out of the list too):
    // the world-map view disables the object's key sets, the tactical view
    // its tactical-unit selection. 1 when the view had it selected; 0 by
    // default.
    virtual int32_t DeselectObjectOnMap(CBasicGameObject* /*unit*/, int32_t /*removeFromList*/) { return 0; }
    // The tactical screen's per-frame update; 0 while its map view is not
    // ready for the battle to go on. 1 by default.
    virtual int32_t UpdateTacticalScreen(float /*seconds*/) { return 1; }
    // How many turn cards the tactical screen shows: the turns each unit
    // keeps queued. 1 by default.
    virtual int32_t GetTacticalTurnCardCount() const { return 1; }
    // The local player picks the target of the unit's spell on the tactical
    // map view; 1 when the view took the cast. 0 by default: nobody can
    // pick, and the battle skips the cast.
    virtual int32_t BeginTacticalSpellCast(CBasicGameObject* /*unit*/, const char* /*spellName*/) { return 0; }
    // The unit's cast went out: the tactical map view leaves the spell
    // targeting it held for that unit and takes its target marks down.
    // Nothing by default.
    virtual void EndTacticalSpellTargeting(CBasicGameObject* /*unit*/) {}
    // The tactical map view's reactions to a unit: it finished its walk,
    // its state changed (its move range and buttons are shown anew), the
    // player's interaction mode, the unit details and the spell book.
    // Nothing by default.
    virtual void OnTacticalUnitFinishedMoving(CBasicGameObject* /*unit*/) {}
    virtual void SetTacticalViewMode(int32_t /*mode*/) {}
    virtual void OpenUnitDetailsImmediate(CUnit* /*unit*/) {}
    virtual void OpenTacticalSpellBook(CBasicGameObject* /*unit*/) {}

    // ---- Tactical battle processes: the exchange chain's clean-up, the
    //      turn-order slide and the battle screen's updater ----
    // What these processes ask of the tactical battle screen and its map
    // view (game/processes/TacticalBattle*.h). Borrowed windows; null (the
    // default) when there is no such window: the slide then moves nothing
    // and the updater refreshes nothing.
    virtual MWin* GetTacticalMapView() const { return nullptr; }
    virtual MWin* GetTacticalTurnOrderList() const { return nullptr; }
    // The height in pixels of one entry of the turn-order list; 0 by default.
    virtual int32_t GetTacticalTurnOrderEntryHeight() const { return 0; }
    // The map view shows the two units anew after their exchange of blows
    // (both borrowed; the defender may be null). Nothing by default.
    virtual void RefreshTacticalViewAfterExchange(CBasicGameObject* /*attacker*/, CBasicGameObject* /*defender*/) {}
    // The map view refreshes what it shows under the cursor. Nothing by
    // default.
    virtual void RefreshTacticalHoverInfo() {}
    // Once the turn-order list has slid into place: the screen shows the unit
    // whose turn starts (null for none) and acts on the new order's first
    // entry (borrowed for the call; null for none). Nothing by default.
    virtual void ShowTacticalTurnUnit(CBasicGameObject* /*unit*/) {}
    virtual void HandleTacticalInitiativeEvent(InitiativeEvent* /*event*/) {}

    // ---- Camera shake, interface and editor start-up processes ----
    // (CMainMapCameraShakeProcess, CUIRefillFactionPowerWndProcess,
    // CCreateMapEditorWorldProcess, CStartUpTileEditorProcess)
    // The world map view exists: camera shakes start only then. false by
    // default: there is no view to shake.
    virtual bool HasWorldMapView() const { return false; }
    // Switches the camera shake of the world map view (worldMap nonzero) or
    // the tactical map view on or off at the strength; the view keeps the
    // strength given. Nothing by default, nor when that view does not exist.
    virtual void SetMapViewCameraShake(int32_t /*worldMap*/, int32_t /*on*/, float /*strength*/) {}
    // The main game window's faction power panel is filled again (when the
    // window exists and its animation node is ready). Nothing by default.
    virtual void RefreshFactionPowerWnd() {}
    // The map editor window: readied for a new map session, then for a new
    // map; still busy with work of its own; there and shown with its
    // parents; its map started. By default there is no map editor window:
    // it is never shown, so its start-up waits.
    virtual void PrepareMapEditorWindow() {}
    virtual void PrepareMapEditorNewMap() {}
    virtual bool IsMapEditorWorkPending() const { return false; }
    virtual bool IsMapEditorWindowShown() const { return false; }
    virtual void StartMapEditorMap() {}
    // The tile editor window exists (shown or not); its start. By default
    // there is none: its start-up waits.
    virtual bool HasTileEditorWindow() const { return false; }
    virtual void StartTileEditor() {}

    // ---- Spell effect processes (CApplyTacticalModifierProcess) ----
    // The tactical map view shows the unit anew after a spell landed (its
    // banner, bars and selection). Nothing by default.
    virtual void RefreshTacticalUnitDisplay(CBasicGameObject* /*unit*/) {}
};

// Borrowed: the installer keeps it alive until it installs null, which puts
// the null presentation back.
void SetGamePresentation(IGamePresentation* presentation);
// The installed presentation or the null one: never null.
IGamePresentation& GetGamePresentation();
