/*
 * Routes game events and unit, city and improvement action codes to the function that opens the
 * matching window, box or map mode. The three action screen methods share one pattern: they drop a
 * null object, switch on the code, and do nothing for a code they do not list. Cases that need
 * more than the object itself, such as trading and the AI notice, gather it first in the helpers
 * of the unnamed namespaces. Nothing is remembered here between calls, so each call works from the
 * world as it stands at that moment.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/CityMessageBoxes.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MarriageMessageBoxes.h"
#include "game/Screens/NameMessageBoxes.h"
#include "game/Screens/UnitMessageBoxes.h"
#include "game/Shell/AIMessageOpeners.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/StealSpiritChoice.h"
#include "game/World/World.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr const char* ACTION_AI_DEBUG_TITLE = "Debug AI Info";

// The developer's notice on a computer player's city or unit: who owns it
// and what it is. Nothing for anything of a human player.
void ShowAIDebugInfo(int32_t ownerIndex, const char* kind, const std::string& name, int32_t id)
{
    const CWorld* world = GetWorld();
    // A missing world also ends up as a null owner, so the one test below covers no world, no such
    // player and a human player.
    const CPlayer* owner = world != nullptr ? world->GetPlayer(ownerIndex) : nullptr;
    if (owner == nullptr || !owner->IsAI()) {
        return;
    }
    // For kind "City", name "Arden", id 7 and owner 2 the text reads "City Arden (id 7) of player
    // 2, " followed by the owner's faction short name.
    const std::string text = std::string(kind) + " " + name + " (id " + std::to_string(id) + ") of player " +
                             std::to_string(ownerIndex) + ", " + owner->GetFactionShortName();
    ::ShowAIMessage(ACTION_AI_DEBUG_TITLE, text.c_str(), nullptr);
}
} // namespace

int32_t CShellPresentation::OpenTrophyWindow(CAbilityBonusOption* trophy, const char* sourceName,
                                             int32_t questTrophy)
{
    // Any nonzero flag selects the quest trophy window, not just 1. The chosen opener's result
    // goes back to the caller unchanged.
    return questTrophy != 0 ? OpenQuestTrophy(trophy, sourceName) : OpenMonsterTrophy(trophy, sourceName);
}

void CShellPresentation::ShowStealSpiritChoice(CUnit* caster, CUnit* target)
{
    OpenStealSpiritChoice(caster, target);
}

void CShellPresentation::ShowCityLevelUp(CCity* city)
{
    OpenCityLevelUp(city);
}

void CShellPresentation::QueueUnitLevelUp(CUnit* unit, int32_t level)
{
    OpenLevelUpWnd(unit, level);
}

void CShellPresentation::ShowRecruitNPCChoicePopup(CUnit* champion, int32_t playerIndex)
{
    // The cast gives null when the unit is not a CNPCChamp, so the opener can be handed a null
    // champion.
    OpenRecruitWnd(dynamic_cast<CNPCChamp*>(champion), PeekWorldPlayer(playerIndex));
}

void CShellPresentation::ShowResearchLearnedPopup(int32_t playerIndex, CTechData* tech)
{
    // The order of the tests matters: the index reaches the local player query only once it is
    // known not to be negative. Research learned by a player who is not local opens nothing.
    if (tech == nullptr || playerIndex < 0 || !GetGameObjectPlayerQueries().IsLocalPlayer(playerIndex)) {
        return;
    }
    OpenResearchLevelUp(playerIndex, tech);
}

namespace
{
// The trade window for a unit's shop (shop 1) or trade action: the unit,
// its owner's champions within one tile (the unit first) and the city it
// may shop at.
void OpenTradeFromUnitAction(CUnit* unit, int32_t shop)
{
    // The unit is put in before the search, which keeps it at the front and leaves it in the list
    // even when there is no sector mapper to search with.
    std::vector<CUnit*> champions{unit};
    std::vector<CBasicGameObject*> objects;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->CollectObjectsInRadius(unit->GetTileX(), unit->GetTileY(), 1, GAME_OBJECT_KIND_UNIT, objects,
                                       unit->GetOwner());
    }
    for (CBasicGameObject* object : objects) {
        // The search can return the unit itself, which is already listed, so it is skipped here.
        // If unit A's search finds A, a champion B and a plain unit C of the same owner, the list
        // becomes A, B.
        auto* other = dynamic_cast<CUnit*>(object);
        if (other != nullptr && other != unit && other->GetOwner() == unit->GetOwner() && other->IsChampion()) {
            champions.push_back(other);
        }
    }
    SmartPtr<CCity> city;
    CCity* shopCity = nullptr;
    // A city can come back with either answer, and it carries a reference that this function must
    // let go. On a yes the smart pointer takes that reference over and drops it on return. On a no
    // it is released by hand, and the window gets a null city.
    if (unit->CanShopHere(nullptr, &shopCity) != 0) {
        city.Attach(shopCity);
    } else if (shopCity != nullptr) {
        shopCity->Release();
    }
    // The window holds its own references before these are let go.
    OpenTradeEquipmentWnd(unit, champions, city.Get(), shop, 0);
    ReleaseAllAndClear(objects);
}
} // namespace

// Only recruiting and proposing use playerIndex. Negotiating and the AI notice go by the unit's
// owner instead, so the two players must not be mixed up when a case is added.
void CShellPresentation::OpenUnitActionScreen(CUnit* unit, int32_t action, int32_t playerIndex)
{
    if (unit == nullptr) {
        return;
    }
    switch (action) {
    case CUnit::ACTION_VISIT_SHOP:
    case CUnit::ACTION_TRADE_ITEMS:
        // Both actions share one window, and the last argument tells them apart: 1 for visiting a
        // shop, 0 for trading items.
        OpenTradeFromUnitAction(unit, action == CUnit::ACTION_VISIT_SHOP ? 1 : 0);
        break;
    case CUnit::ACTION_RECRUIT_CHAMPION:
        // The unit is the wandering champion; the player the one recruiting.
        OpenRecruitWnd(dynamic_cast<CNPCChamp*>(unit), PeekWorldPlayer(playerIndex));
        break;
    case CUnit::ACTION_ATTACK:
        // The next click on the map names the target.
        if (CMainMapViewWindow* view = CurrentMainMapView) {
            view->SetOrderMode();
        }
        break;
    case CUnit::ACTION_NEGOTIATE:
        // The unit's owner is the one talked to.
        OpenDiplomacyIfContactAllowed(unit->GetOwner());
        break;
    case CUnit::ACTION_INFO:
        // The unit's card: read-only, over whatever shows.
        ::OpenUnitDetailsImmediate(unit, 1, 1);
        break;
    case CUnit::ACTION_EQUIPMENT_WINDOW:
        OpenUnitDetails(unit, 0, 0);
        break;
    case CUnit::ACTION_AI_INFO:
        ShowAIDebugInfo(unit->GetOwner(), "Unit", unit->GetName(), unit->GetObjectID());
        break;
    case CUnit::ACTION_PROPOSE:
        // The unit is the champion courted; the player the one proposing.
        AskProposeToNPC(unit, PeekWorldPlayer(playerIndex));
        break;
    case CUnit::ACTION_RENAME:
        AskRenameUnit(unit);
        break;
    case CUnit::ACTION_DISBAND:
        AskDisbandUnit(unit);
        break;
    default:
        break;
    }
}

// No player index is passed in: talking and the AI notice both take the player from the city's
// owner.
void CShellPresentation::OpenCityActionScreen(CCity* city, int32_t action)
{
    if (city == nullptr) {
        return;
    }
    switch (action) {
    case CCity::CITY_ACTION_BUILD:
        OpenCityBuildMode(city);
        break;
    case CCity::CITY_ACTION_TRAIN:
        OpenTrainUnitWindow(city);
        break;
    case CCity::CITY_ACTION_DETAILS:
        OpenCityDetails(city, 0);
        break;
    case CCity::CITY_ACTION_TALK:
        OpenDiplomacyIfContactAllowed(city->GetOwnerPlayerId());
        break;
    case CCity::CITY_ACTION_AI_DEBUG:
        ShowAIDebugInfo(city->GetOwnerPlayerId(), "City", city->GetCityName(), city->GetCityID());
        break;
    case CCity::CITY_ACTION_RENAME:
        AskRenameCity(city);
        break;
    case CCity::CITY_ACTION_RAZE:
        AskRazeCity(city);
        break;
    default:
        break;
    }
}

void CShellPresentation::OpenImprovementActionScreen(CBasicGameObject* improvement, int32_t action)
{
    if (improvement == nullptr) {
        return;
    }
    switch (action) {
    case int32_t(CImprovement::ACTION_UPGRADE_OUTPOST):
        // The object arrives as its base type, and the cast gives null if it is some other kind of
        // object.
        OpenOutpostUpgrade(dynamic_cast<CImprovement*>(improvement));
        break;
    case int32_t(CImprovement::ACTION_RENAME):
        AskRenameImprovement(dynamic_cast<CImprovement*>(improvement));
        break;
    default:
        break;
    }
}
