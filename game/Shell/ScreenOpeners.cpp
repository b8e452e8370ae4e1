/*
 * Turns requests from game code into popup records on the game's popup queue, each with a kind
 * that tells the queue which window it is for. A queued opener does not promise that the window is
 * up when it returns. The card editor, the text notice, the map focus and the city build mode
 * bypass the queue and act on their window directly. The notify and refresh functions open
 * nothing: they pass a change on to a window that exists, and some also require it to be shown. No
 * state is kept here; windows and the popup manager are looked up on each call and may be null.
 */
#include "game/Shell/ScreenOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/Game/ReportItem.h"
#include "game/OrvanePopupManager.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Screens/CityLevelUpWndMessageData.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/OutpostUpgradeWndMessageData.h"
#include "game/Screens/ResearchLevelUpWndMessageData.h"
#include "game/Screens/SpellBook/SpellBookPopupWnd.h"
#include "game/Screens/SpellBook/SpellBookWndMessagePopUpData.h"
#include "game/Screens/TrophyWndMessageData.h"
#include "game/Screens/UnitScreens/LevelUpWndMessageData.h"
#include "game/Screens/UnitScreens/RecruitNPCChoicePopupWndMessageData.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "game/Shell/GameContext.h"

#include <string>

namespace
{
// A new record starts without a reference: the holder keeps it while the
// queue takes its own.
void QueueScreenPopup(int32_t kind, CMessageData* data, bool front)
{
    // The holder drops its reference on return, so a record the queue did not keep ends here.
    // Callers pass a fresh record and must not touch it afterwards.
    SmartPtr<CMessageData> held(data);
    QueueGamePopup(kind, data, front);
}

// Shared by the tab openers. The -1 stands where OpenKingdomAction passes a player index, so these
// openers name no particular player. The manager is tested first, so no record is made when there
// is nothing to queue it on.
void OpenKingdomWindow(int32_t context, int32_t subPage, bool front)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_KINGDOM, new CKingdomWndMessageData(context, -1, subPage), front);
}

// Matches all-lower or all-upper endings only: "icon.png" and "icon.PNG" pass, "icon.Png" does
// not. The name must be longer than the ending, so a bare ".png" is refused.
bool EndsInPictureExtension(const std::string& name)
{
    for (const char* extension : {".png", ".dds", ".jpg", ".tga", ".PNG", ".DDS", ".JPG", ".TGA"}) {
        const std::string ending(extension);
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

void OpenKingdomAction(int32_t action, int32_t playerIndex)
{
    // The window's tab for each action; 3 (spells) has its own book.
    constexpr int32_t CONTEXTS[] = {-1, 1, 0, -1, 3, 4, 5, 6};
    // The range test has to come before the table lookup. Only negative entries are refused,
    // because 0 is a real tab: action 2 opens tab 0 and action 4 opens tab 3, while actions 0 and
    // 3 do nothing.
    if (action < 0 || action >= int32_t(sizeof(CONTEXTS) / sizeof(CONTEXTS[0])) || CONTEXTS[action] < 0) {
        return;
    }
    // Held here because OpenKingdomWnd may return without queueing; the record is then released
    // with this pointer.
    SmartPtr<CKingdomWndMessageData> payload(new CKingdomWndMessageData(CONTEXTS[action], playerIndex, 0));
    OpenKingdomWnd(payload.Get());
}

// The record belongs to the caller, who keeps a reference for the length of the call; none is
// taken here.
void OpenKingdomWnd(CKingdomWndMessageData* payload)
{
    if (payload == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueGamePopup(POPUP_KIND_KINGDOM, payload, false);
}

void OpenKingdomTab0()
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_UNIT_DESIGN, 0, false);
}

void OpenKingdomTab1(bool front)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_RESEARCH, 0, front);
}

void OpenKingdomWindowPage(int32_t subPage)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_REPORT, subPage, false);
}

void OpenKingdomEconomyPage(int32_t subPage)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_LEDGER, subPage, false);
}

void OpenLoreBookIndex(bool front)
{
    // The help window on the index (chapter 0).
    QueueScreenPopup(POPUP_KIND_LORE_BOOK, new CLoreBookWndMessageData_IndexMode(0), front);
}

void OpenTutorialPopup(const char* tutorialName)
{
    if (tutorialName == nullptr || tutorialName[0] == '\0') {
        return;
    }
    QueueScreenPopup(POPUP_KIND_TUTORIAL_POPUP, new CLoreBookWndMessageData_Tutorial(tutorialName), false);
}

// A null page opens the book with a default record made here. A given page is the caller's and
// goes to the queue as it is, without the holder that new records get.
void OpenSpellBookPopup(CMessageData* page, bool front)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    if (page == nullptr) {
        QueueScreenPopup(POPUP_KIND_SPELL_BOOK, new CSpellBookWndMessagePopUpData(), front);
        return;
    }
    QueueGamePopup(POPUP_KIND_SPELL_BOOK, page, front);
}

// A null unit opens nothing; it does not fall back to the general book as a null page does in
// OpenSpellBookPopup.
void OpenSpellBookForTacticalUnit(CTacticalUnit* unit, bool front)
{
    if (unit == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_SPELL_BOOK, new CSpellBookWndMessagePopUpData(unit), front);
}

// Acts on the window only: a spell book record still waiting in the queue is not removed.
void HideSpellBookPopup()
{
    if (CSpellBookPopupWnd* popup = GetSpellBookPopupWnd()) {
        popup->Hide(true);
    }
}

// A nonzero flag puts the record at the front of the queue.
void OpenCityDetails(CCity* city, int32_t flag)
{
    if (city == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_CITY_DETAILS, new CCityDetailsWndMessageData(city), flag != 0);
}

void NotifyCityDetailsChanged(const CCity* city)
{
    if (CCityDetailsWnd* screen = GetCityDetailsWnd()) {
        screen->NotifyCityChanged(city);
    }
}

// The test is for the window's existence, not its visibility, so a hidden window is marked as
// well.
void RefreshCityDetailsIfShown()
{
    if (CCityDetailsWnd* screen = GetCityDetailsWnd()) {
        screen->MarkRefreshPending();
    }
}

void OpenUnitDetails(CUnit* unit, int32_t detailsMode, int32_t readOnly)
{
    if (GetOrvanePopupManager() == nullptr || GetUnitDetailsWnd() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_UNIT_DETAILS, new CUnitDetailsWndMessageData(unit, detailsMode, readOnly), false);
}

// Still goes through the queue; what sets it apart from OpenUnitDetails is that the record is put
// at the front.
void OpenUnitDetailsImmediate(CUnit* unit, int32_t detailsMode, int32_t readOnly)
{
    if (unit == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_UNIT_DETAILS, new CUnitDetailsWndMessageData(unit, detailsMode, readOnly), true);
}

void RefreshUnitDetailsIfShown(int32_t rebuild)
{
    CUnitDetailsWnd* screen = GetUnitDetailsWnd();
    if (screen != nullptr && !screen->IsHidden(false)) {
        screen->RefreshAfterEquipmentChange(rebuild);
    }
}

void OpenRecruitWnd(CNPCChamp* champion, CPlayer* player)
{
    if (champion == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_RECRUIT, new CRecruitNPCChoicePopupWndMessageData(champion, player), false);
}

void OpenTradeEquipmentWnd(CUnit* unit, const std::vector<CUnit*>& units, CCity* city, int32_t shopMode,
                           int32_t equipOnlyMode)
{
    if (unit == nullptr || GetOrvanePopupManager() == nullptr || GetTradeEquipmentWnd() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_TRADE_EQUIPMENT,
                     new CTradeEquipmentWndMessageData(unit, units, city, shopMode, equipOnlyMode), false);
}

namespace
{
// The shown trade window, or null.
CTradeEquipmentWnd* ShownTradeEquipmentWnd()
{
    CTradeEquipmentWnd* window = GetTradeEquipmentWnd();
    return window != nullptr && !window->IsHidden(false) ? window : nullptr;
}
} // namespace

// The window gets the unit's object ID, not its pointer. A null unit or a hidden window drops the
// notice.
void NotifyTradeWndUnitItemsChanged(const CUnit* unit, int32_t refill, int32_t clearPanel)
{
    if (CTradeEquipmentWnd* window = ShownTradeEquipmentWnd(); window != nullptr && unit != nullptr) {
        window->OnUnitItemsChanged(unit->GetObjectID(), refill, clearPanel);
    }
}

void NotifyTradeWndUnitStatsChanged(const CUnit* unit)
{
    if (CTradeEquipmentWnd* window = ShownTradeEquipmentWnd(); window != nullptr && unit != nullptr) {
        window->OnUnitStatsChanged(unit->GetObjectID());
    }
}

void NotifyTradeWndUnitAppearanceChanged(const CUnit* unit)
{
    if (CTradeEquipmentWnd* window = ShownTradeEquipmentWnd(); window != nullptr && unit != nullptr) {
        window->OnUnitAppearanceChanged(unit->GetObjectID());
    }
}

void OpenCardEditorForUnit(CPlayer* player, CUnit* unit)
{
    CInfoCardSaveWnd* editor = GetInfoCardSaveWnd();
    if (editor == nullptr || unit == nullptr) {
        return;
    }
    SmartPtr<CInfoCardSaveWndMessageData> payload(new CInfoCardSaveWndMessageData(player, nullptr, unit));
    // The record is set before the window is raised and shown, so the editor does not appear with
    // the unit of an earlier call.
    editor->SetMessageData(payload.Get());
    editor->BringToFront(true);
    editor->Show();
}

void OpenOutpostUpgrade(CImprovement* outpost)
{
    if (outpost == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_OUTPOST_UPGRADE, new COutpostUpgradeWndMessageData(outpost), false);
}

// The answer tells the caller whether a popup was queued: 1 for queued, 0 when the trophy or the
// popup manager is null. It says nothing about the player having seen it.
int32_t OpenMonsterTrophy(CAbilityBonusOption* trophy, const char* sourceName)
{
    if (trophy == nullptr || GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    QueueScreenPopup(POPUP_KIND_TROPHY, new CTrophyWndMessageData_Monster(trophy, sourceName), false);
    return 1;
}

int32_t OpenQuestTrophy(CAbilityBonusOption* trophy, const char* sourceName)
{
    if (trophy == nullptr || GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    QueueScreenPopup(POPUP_KIND_TROPHY, new CTrophyWndMessageData_Quest(trophy, sourceName), false);
    return 1;
}

void OpenCityLevelUp(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_CITY_LEVEL_UP, new CCityLevelUpWndMessageData(city), false);
}

void OpenResearchLevelUp(int32_t playerIndex, const CTechData* tech)
{
    if (tech == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_RESEARCH_LEVEL_UP, new CResearchLevelUpWndMessageData_LearnedTech(playerIndex, tech),
                     false);
}

void OpenLevelUpWnd(CUnit* unit, int32_t level)
{
    if (unit == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_UNIT_LEVEL_UP, new CLevelUpWndMessageData(unit, level), false);
}

// Posts only while a game is in progress and the main window exists; empty text is dropped.
void PostTextNotice(const char* text, const char* picture, int32_t rebuild, int32_t expanded)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || text == nullptr || text[0] == '\0' || !GetShellGameContext().IsGameInProgress()) {
        return;
    }
    SmartPtr<CReportItem> item(new CReportItem());
    item->SetText(text);
    item->SetExpanded(expanded);
    // The null test must come first, since the call builds a std::string from the pointer. A
    // picture with an unrecognised ending costs only the icon; the text is still posted.
    if (picture != nullptr && EndsInPictureExtension(picture)) {
        item->SetIconImage(picture);
    }
    window->AddNotice(item.Get(), rebuild);
}

void FocusMapOnObject(CBasicGameObject* object)
{
    if (object != nullptr && CurrentMainMapView != nullptr) {
        CurrentMainMapView->CenterOnObject(object, 0);
    }
}

// The city is selected before build mode is entered, unless its hub is already the selected
// object. A city without a hub skips the selection but still enters build mode.
void OpenCityBuildMode(CCity* city)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (city == nullptr || window == nullptr) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (hub && !window->IsSelectedObject(hub.Get())) {
        window->SelectCity(city, 0, 0);
    }
    window->EnterCityBuildMode(city);
}

// A missing or hidden list is left alone, so no work is done for a list that is not on screen.
void RefreshBuildListIfShown()
{
    CBuildListWnd* buildList = GetBuildListWnd();
    if (buildList != nullptr && !buildList->IsHidden(true)) {
        buildList->Refresh();
    }
}
