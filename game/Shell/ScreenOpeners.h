#pragma once

#include <cstdint>
#include <vector>

class CAbilityBonusOption;
class CBasicGameObject;
class CCity;
class CImprovement;
class CMessageData;
class CNPCChamp;
class CPlayer;
class CTechData;
class CUnit;

// The in-game screens' openers: each queues its popup through the popup
// manager (QueueGamePopup), which drops a kind without a registered window
// with its once-per-kind warning. front: the popup opens right after the one
// showing instead of at the end of the queue.
//
// Threads: any thread (the popup requests are queued on the game thread).

// Popup kinds these open.
constexpr int32_t POPUP_KIND_GAME_MENU = 11;
constexpr int32_t POPUP_KIND_TUTORIAL = 35;
constexpr int32_t POPUP_KIND_CITY_DETAILS = 41;
constexpr int32_t POPUP_KIND_CITY_LEVEL_UP = 42;
constexpr int32_t POPUP_KIND_KINGDOM = 50;
constexpr int32_t POPUP_KIND_UNIT_LEVEL_UP = 51;
constexpr int32_t POPUP_KIND_LORE_BOOK = 56;
constexpr int32_t POPUP_KIND_SPELL_BOOK = 57;
constexpr int32_t POPUP_KIND_UNIT_DETAILS = 77;
constexpr int32_t POPUP_KIND_TRADE_EQUIPMENT = 72;
constexpr int32_t POPUP_KIND_OUTPOST_UPGRADE = 67;
constexpr int32_t POPUP_KIND_TROPHY = 75;
constexpr int32_t POPUP_KIND_RESEARCH_LEVEL_UP = 66;
constexpr int32_t POPUP_KIND_TUTORIAL_POPUP = 78;
constexpr int32_t POPUP_KIND_RECRUIT = 69;

// The kingdom window for a kingdom action (1 research, 2 unit designs,
// 4 relations, 5 report, 6 dynasty, 7 ledger) of the player (an index; -1
// the local one), sub-page 0, through OpenKingdomWnd; action 3 (spells have
// their own book) and any other number open nothing.
void OpenKingdomAction(int32_t action, int32_t playerIndex);
// Queues the payload as popup kind 50 at the end of the queue (the request
// takes its own reference); nothing without a payload or a popup manager.
class CKingdomWndMessageData;
void OpenKingdomWnd(CKingdomWndMessageData* payload);
// The kingdom window on its unit designs (local player, sub-page 0).
void OpenKingdomTab0();
// The kingdom window on research; front puts the request right after the
// popup on screen instead of at the end of the queue.
void OpenKingdomTab1(bool front);
// The kingdom window on its report (0 main, 1 quests, 2 campaign).
void OpenKingdomWindowPage(int32_t subPage);
// The kingdom window on its ledger (0 city list, 1 enchantments, 2 economy).
void OpenKingdomEconomyPage(int32_t subPage);
// The help window (popup kind 56) with an index request for chapter 0.
void OpenLoreBookIndex(bool front);
// The tutorial popup (popup kind 78) with the tutorial of that internal name
// at the end of the queue; the popup keeps its own queue of them. Nothing
// for a null or empty name.
void OpenTutorialPopup(const char* tutorialName);
// The spell book (popup kind 57) on the world map: page is the payload
// handed to the book (null: a new one without a tactical unit, strategic
// spells); a reference is taken. front: right after the popup showing,
// else at the end of the queue. Nothing without a popup manager.
void OpenSpellBookPopup(CMessageData* page, bool front = false);
// The spell book for the tactical unit's own spells; nothing for a null
// unit or without a popup manager.
class CTacticalUnit;
void OpenSpellBookForTacticalUnit(CTacticalUnit* unit, bool front);
// The spell-book popup hidden (after a cast, by its close button); the book
// lets go of its tactical unit. Nothing without the popup.
void HideSpellBookPopup();
// The city details screen (popup kind 41) for the city; flag non-zero opens
// it right after the popup showing. Nothing for a null city or without a
// popup manager.
void OpenCityDetails(CCity* city, int32_t flag);
// The city details screen refreshes at its next update tick when it shows
// that very city (NotifyCityDetailsChanged), or whatever city it shows
// (RefreshCityDetailsIfShown); nothing while it is hidden. Any thread:
// only a flag is set.
void NotifyCityDetailsChanged(const CCity* city);
void RefreshCityDetailsIfShown();
// The city selected in the main game window and its build mode entered:
// the world map's city build mode with the build list shown for the city.
// Nothing for a null city or without the main game window. Game thread.
void OpenCityBuildMode(CCity* city);
// The build list rebuilt from the model unless it is hidden (itself or the
// main game window); the city, player and world listeners call it after
// they apply an event. Nothing without the build list. Game thread.
void RefreshBuildListIfShown();
// The train unit window for the city (popup kind 74), queued only while
// the window is hidden; nothing for a null city. Game thread.
void OpenTrainUnitWindow(CCity* city);
// The train unit window's list and population refreshed when it is made and
// shown; nothing otherwise. Game thread.
void RefreshTrainUnitWindowIfShown();
// The city level-up window for the city (popup kind 42) at the end of the
// popup queue; nothing for a null city. Game thread.
void OpenCityLevelUp(CCity* city);
// The research level-up popup (popup kind 66) at the end of the queue for
// the technology the player (an index) learned; nothing for a null tech.
// Game thread.
void OpenResearchLevelUp(int32_t playerIndex, const CTechData* tech);
// The unit level-up window (popup kind 51) at the end of the queue for the
// unit at the level it reached; nothing for a null unit or without a popup
// manager. Game thread.
void OpenLevelUpWnd(CUnit* unit, int32_t level);
// The recruit window (popup kind 69) at the end of the queue: the wandering
// champion offered to the player. Nothing for a null champion or without a
// popup manager. Game thread.
void OpenRecruitWnd(CNPCChamp* champion, CPlayer* player);
// The unit details screen (popup kind 77) on the unit: detailsMode 1 the
// Details tab, 0 the Equipment tab; readOnly 1 without the tab and trade
// buttons. Queued at the end; nothing without a popup manager or the
// screen.
void OpenUnitDetails(CUnit* unit, int32_t detailsMode, int32_t readOnly);
// The same, shown right after the popup showing; nothing for a null unit.
void OpenUnitDetailsImmediate(CUnit* unit, int32_t detailsMode, int32_t readOnly);
// The unit details screen, when made and shown, takes in a change of its
// unit's items (rebuild: the Equipment tab's list made again). Game thread.
void RefreshUnitDetailsIfShown(int32_t rebuild);
// The trade equipment window (popup kind 72) at the end of the queue: side
// one the unit, the champions taking part, the city whose shop may be
// visited (may be null), shop mode and equip-only mode. Nothing for a null
// unit or without a popup manager or the window. Game thread.
void OpenTradeEquipmentWnd(CUnit* unit, const std::vector<CUnit*>& units, CCity* city, int32_t shopMode,
                           int32_t equipOnlyMode);
// The trade equipment window, when made and shown, takes in a change of the
// unit's items (refill: its list made again; clearPanel: the item panel
// emptied), stats or figure. Nothing for a unit neither side shows. Game
// thread.
void NotifyTradeWndUnitItemsChanged(const CUnit* unit, int32_t refill, int32_t clearPanel);
void NotifyTradeWndUnitStatsChanged(const CUnit* unit);
void NotifyTradeWndUnitAppearanceChanged(const CUnit* unit);
// The unit card editor on the unit for the player, brought to the front and
// shown; nothing without the editor or a unit. Game thread.
class CPlayer;
void OpenCardEditorForUnit(CPlayer* player, CUnit* unit);
// The outpost upgrade window for the outpost (popup kind 67) at the end of
// the queue; nothing for null.
void OpenOutpostUpgrade(CImprovement* outpost);
// The trophy window (popup kind 75) at the end of the queue for a slain
// monster's or a finished quest's trophy; sourceName names the monster or
// quest. 1 when queued; 0 for a null trophy or without a popup manager.
int32_t OpenMonsterTrophy(CAbilityBonusOption* trophy, const char* sourceName);
int32_t OpenQuestTrophy(CAbilityBonusOption* trophy, const char* sourceName);
// A plain notice of the text on the main game screen (nothing for an empty
// text, without the screen or without a current game). picture: the notice's
// picture when it names one.
void PostTextNotice(const char* text, const char* picture, int32_t rebuild, int32_t expanded);
// The world map centred on the object (game thread).
void FocusMapOnObject(CBasicGameObject* object);
