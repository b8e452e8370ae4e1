#pragma once

#include <cstdint>

class CBasicGameObject;
class CCity;
class CMessageData;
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
constexpr int32_t POPUP_KIND_KINGDOM = 50;
constexpr int32_t POPUP_KIND_LORE_BOOK = 56;
constexpr int32_t POPUP_KIND_SPELL_BOOK = 57;
constexpr int32_t POPUP_KIND_UNIT_DETAILS = 77;

// The kingdom window for a kingdom action (1 research, 2 overview, 4 to 7
// the tabs after them) of the player (an index; -1 the local one); action 3
// and any other number open nothing.
void OpenKingdomAction(int32_t action, int32_t playerIndex);
// The kingdom window on its overview.
void OpenKingdomTab0();
// The kingdom window on research.
void OpenKingdomTab1(bool front);
// The kingdom window on one of its pages.
void OpenKingdomWindowPage(int32_t subPage);
// The kingdom window on its economy ledger (0 the whole, 1 mana, 2 gold).
void OpenKingdomEconomyPage(int32_t subPage);
void OpenLoreBookIndex(bool front);
// page: what the book opens on (null: where it was left); a reference is
// taken.
void OpenSpellBookPopup(CMessageData* page);
void OpenCityDetails(CCity* city, int32_t flag);
void OpenUnitDetails(CUnit* unit, int32_t flag, int32_t secondFlag);
// A plain notice of the text on the main game screen (nothing for an empty
// text, without the screen or without a current game). picture: the notice's
// picture when it names one.
void PostTextNotice(const char* text, const char* picture, int32_t rebuild, int32_t expanded);
// The world map centred on the object (game thread).
void FocusMapOnObject(CBasicGameObject* object);
